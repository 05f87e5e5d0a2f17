#include "boot/settings/coupon_code.h"

namespace cb {

bool CouponCode::IsAllowedChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

std::string CouponCode::Sanitize(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (out.size() >= kMaxLength) break;
        if (!IsAllowedChar(c)) continue;  // bytes of non-ASCII letters are all above 0x7f
        out.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    return out;
}

}  // namespace cb
