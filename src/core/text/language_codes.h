// The four languages the game speaks, and the device's own language among them.
#pragma once
#include <array>
#include <string_view>

namespace cb {

inline constexpr std::array<std::string_view, 4> kGameLanguages = {"ko", "en", "ja", "zh-TW"};

// Chinese (unspecified) and Traditional Chinese give "zh-TW", Japanese "ja", Korean "ko"; every
// other language, Simplified Chinese included, "en".
std::string_view LanguageCodeForSystemLanguage(std::string_view systemLanguage);
// The code of the device's language (on a desktop, of its locale: engine::SystemLocale).
std::string_view DeviceLanguageCode();
// Tests and the driver pin the device language so that a run does not depend on the machine.
void SetDeviceLanguageForTesting(std::string_view systemLanguage);

}  // namespace cb
