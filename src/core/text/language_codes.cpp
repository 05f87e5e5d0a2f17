#include "core/text/language_codes.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/values/invariant_text.h"

namespace cb {
namespace {

std::optional<std::string> s_pinnedLanguage;

}  // namespace

std::string_view LanguageCodeForSystemLanguage(std::string_view systemLanguage) {
    std::string lang = engine::AsciiLower(systemLanguage);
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
    if (s_pinnedLanguage) return LanguageCodeForSystemLanguage(*s_pinnedLanguage);
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value && *value)
            return LanguageCodeForSystemLanguage(value);
    return "en";
}

void SetDeviceLanguageForTesting(std::string_view systemLanguage) {
    s_pinnedLanguage = std::string(systemLanguage);
}

}  // namespace cb
