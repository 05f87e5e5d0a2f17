/*
 * Reduces a locale name to one of the game's languages by its first letters. For the device it
 * takes a pinned name first, then the system's locale, and "en" when there is neither.
 */
#include "core/text/language_codes.h"

#include <optional>
#include <string>

#include "engine/device/system_locale.h"
#include "engine/values/invariant_text.h"

namespace cb {
namespace {

std::optional<std::string> s_pinnedLanguage;

}  // namespace

std::string_view LanguageCodeForSystemLanguage(std::string_view systemLanguage) {
    std::string lang = engine::AsciiLower(systemLanguage);
    // Cuts an encoding suffix: "zh_CN.UTF-8" becomes "zh_cn", which the "cn" test below turns into
    // "en", while "zh_TW.UTF-8" gives "zh-TW".
    if (auto dot = lang.find('.'); dot != std::string::npos) lang.resize(dot);
    if (lang.starts_with("ko")) return "ko";
    if (lang.starts_with("ja")) return "ja";
    if (lang.starts_with("zh")) {
        // Simplified Chinese is not one of ours; unspecified and Traditional Chinese are.
        bool simplified = lang.find("cn") != std::string::npos || lang.find("sg") != std::string::npos ||
                          lang.find("hans") != std::string::npos;
        return simplified ? "en" : "zh-TW";
    }
    return "en";
}

std::string_view DeviceLanguageCode() {
    // A pinned name goes through the same reduction as a real locale, so an empty pin gives "en".
    if (s_pinnedLanguage) return LanguageCodeForSystemLanguage(*s_pinnedLanguage);
    if (const std::string_view locale = engine::SystemLocale(); !locale.empty())
        return LanguageCodeForSystemLanguage(locale);
    return "en";
}

void SetDeviceLanguageForTesting(std::string_view systemLanguage) {
    s_pinnedLanguage = std::string(systemLanguage);
}

}  // namespace cb
