/*
 * Turns raw values into display text and builds the sign-in address, with no state kept between
 * calls. Unusable input yields a fallback instead of an error: unreadable dates come back as they
 * were, and ids outside the normal stages give zero.
 */
#include "boot/account/account_text.h"

#include "boot/scenes/scene_names.h"
#include "engine/values/composite_format.h"
#include "engine/values/date_time.h"

namespace cb {

namespace {
constexpr int32_t kMillion = 1000000;
constexpr int32_t kThousand = 1000;
constexpr int32_t kStagesPerKind = 1000;
constexpr std::string_view kAppleSignInPath = "/appleAuth/start?gamerId=";
}  // namespace

// 1500 gives "1.5K" and 2500000 gives "2.5M". Negative amounts fall under the thousand test and
// are written out in full.
std::string AccountText::FormatNumber(int32_t value) {
    if (value > kMillion - 1) return engine::Compose("{0:F1}M", static_cast<float>(value) / kMillion);
    if (value < kThousand) return engine::Compose("{0}", value);
    return engine::Compose("{0:F1}K", static_cast<float>(value) / kThousand);
}

std::string AccountText::FormatDateTime(std::string_view text) {
    if (text.empty()) return "-";
    auto parsed = engine::DateTime::Parse(text);
    if (!parsed) return std::string(text);
    return parsed->Format("yy.MM.dd").value_or(std::string(text));
}

int32_t AccountText::StageNumber(int32_t highestClearedNormalStage) {
    return stages::IsNormalStage(highestClearedNormalStage) ? highestClearedNormalStage % kStagesPerKind : 0;
}

std::string AccountText::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Bytes are read as unsigned so that the shift below gives an index from 0 to 15 even for
    // bytes above 0x7F.
    for (unsigned char c : text) {
        bool unreserved = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          c == '-' || c == '_' || c == '.' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            // A slash, 0x2F, becomes "%2F"; a multi-byte UTF-8 character is escaped byte by byte.
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0xf]);
        }
    }
    return out;
}

std::string AccountText::AppleSignInAddress(std::string_view baseUrl, std::string_view gamerId) {
    std::string out(baseUrl);
    out += kAppleSignInPath;
    out += PercentEncode(gamerId);
    return out;
}

}  // namespace cb
