// The named colours of the theme (assets/theme/theme.json: "colors" and "rarity"), so that art and
// layout say "act" or "Epic" and one file decides what that is. Also the shade and highlight that
// every flat toy shape takes from its base colour.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Palette {
public:
    // Reads the theme file; errors (with file and line) go to `error` and leave what was read.
    static Palette Load(const std::filesystem::path& themeFile, std::string* error);

    // A colour name, a rarity name ("Rare") or "#rrggbb[aa]"; nothing for anything else.
    std::optional<Color> Resolve(std::string_view nameOrHex) const;
    bool Has(std::string_view name) const { return colors_.contains(std::string(name)); }
    void Set(std::string name, Color color) { colors_[std::move(name)] = color; }

    // The darker and lighter companions of a base colour, as every drawn sprite uses them.
    static Color Shade(Color base);
    static Color Highlight(Color base);
    static std::string Hex(Color color);

    // The rarity names from lowest to highest, as the theme lists them.
    const std::vector<std::string>& RarityNames() const { return rarities_; }

private:
    std::map<std::string, Color, std::less<>> colors_;
    std::vector<std::string> rarities_;
};

}  // namespace engine
