// A button that leads to a feature not built yet says so, as the tab bar's last tab does: a toast,
// "Coming soon.", where a silent button would look broken. Screens opened by name say it by
// themselves (ScreenRegistry::ShowByName): a feature's screen, once registered, opens in its place
// with no change at the button. A button that has no screen to name calls `Say` directly.
#pragma once
#include <string_view>

namespace cb::ComingSoon {

inline constexpr std::string_view kTextKey = "clear_list_not_available";
// Long enough to read the two words after the tap.
inline constexpr float kToastSeconds = 1.5f;

// Shows the toast and notes the feature once in the debug log.
void Say(std::string_view feature);

}  // namespace cb::ComingSoon
