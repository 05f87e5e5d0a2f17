// Text lookups of the battle screens. Some of their texts are read straight from the string table,
// where a missing entry reads as empty, not as its key; the rest go through LocalizationManager.
#pragma once
#include <string>
#include <string_view>

namespace cb {

class ScreenText {
public:
    // The entry of "LocalizationTables" in the selected locale; empty when there is none.
    static std::string TableText(std::string_view key);
    // The entry, or the key itself when the entry is missing or empty.
    static std::string TableTextOrKey(std::string_view key);
    // A compact number: "{0:F1}B", "M", "K" from a billion, million, thousand; below a thousand
    // `smallFormat` ("{0:F0}" for damage totals, "{0:F1}" for rates).
    static std::string CompactNumber(float value, std::string_view smallFormat);
};

}  // namespace cb
