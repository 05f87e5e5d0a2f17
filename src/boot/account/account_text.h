// The small texts and addresses of the account screens: compact amounts and save dates of the
// comparison popup, the stage number of the current account's summary, and the address of the
// Apple web sign-in. Numbers and dates use the invariant format on every device.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace cb {

struct AccountText {
    // "999", "1.0K", "1.0M": one decimal above a thousand.
    static std::string FormatNumber(int32_t value);
    // "-" for nothing, "yy.MM.dd" for a readable date, the text itself otherwise.
    static std::string FormatDateTime(std::string_view text);
    // The number of a normal stage (2015 gives 15), 0 for any other id.
    static int32_t StageNumber(int32_t highestClearedNormalStage);

    // base + "/appleAuth/start?gamerId=" + the gamer id, percent-encoded so that it stays one
    // query value whatever it holds.
    static std::string AppleSignInAddress(std::string_view baseUrl, std::string_view gamerId);
    static std::string PercentEncode(std::string_view text);
};

}  // namespace cb
