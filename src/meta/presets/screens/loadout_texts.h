// The loadout screens' texts and toasts: keys of the string table "LocalizationTables". Where the
// shown language has no usable text for a key, the screens show the key's words in the language
// they were written in, Korean, taken from the same tables.
#pragma once
#include <string>
#include <string_view>

namespace cb::loadout {

inline constexpr float kToastSeconds = 1.5f;
inline constexpr std::string_view kWrittenLanguage = "ko";

std::string Text(std::string_view key);
// The key's text in one language, whichever is shown; the key itself when that language has none.
std::string TextIn(std::string_view key, std::string_view language);
// The key's text, or its Korean words when the shown language gives nothing for it.
std::string TextOr(std::string_view key);
void Toast(const std::string& text);
void ToastKey(std::string_view key);

}  // namespace cb::loadout
