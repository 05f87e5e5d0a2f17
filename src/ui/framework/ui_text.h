// Text lookup for the shared screens, through the game's localization: the text of a key in the
// current language, or the key itself when it has none (so a caller with a built-in fallback
// compares the result with the key).
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace cb {

class UIText {
public:
    static std::string Get(std::string_view key);
    // The text of a key, or `fallback` when the key has none.
    static std::string GetOr(std::string_view key, std::string_view fallback);
    static bool Has(std::string_view key);
    // The text of a key with {0}, {1} ... filled in; the key itself when the text will not format.
    static std::string Format(std::string_view key, const std::vector<std::string>& args);
    // A text (not a key) with its placeholders filled; the text unchanged when it will not format.
    static std::string FormatText(const std::string& text, const std::vector<std::string>& args);
};

}  // namespace cb
