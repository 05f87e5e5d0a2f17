// The loadout screens' texts and toasts: keys of the string table "LocalizationTables", with the
// fallback shown when a key has no text.
#pragma once
#include <string>
#include <string_view>

namespace cb::loadout {

inline constexpr float kToastSeconds = 1.5f;

std::string Text(std::string_view key);
// The fallback when the table gives nothing for the key.
std::string TextOr(std::string_view key, std::string fallback);
void Toast(const std::string& text);
void ToastKey(std::string_view key);

}  // namespace cb::loadout
