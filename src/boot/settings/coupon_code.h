// What a coupon code may hold: ASCII digits and letters, upper case, at most 20 characters. The
// popup cleans the input as it is typed, so the server only ever sees codes of that form.
#pragma once
#include <string>
#include <string_view>

namespace cb {

struct CouponCode {
    static constexpr size_t kMaxLength = 20;

    static bool IsAllowedChar(char c);
    // Drops everything else, upper-cases letters without regard to the locale, and stops at the
    // longest allowed length.
    static std::string Sanitize(std::string_view text);
};

}  // namespace cb
