// The named colours of the theme (the colour <Value>s of assets/theme/*.xml, rarities as
// "rarity.Epic"), so that art and layout say "act" or "Epic" and one file decides what that is.
// Also the shade and highlight that every flat toy shape takes from its base colour.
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
    static constexpr std::string_view kRarityPrefix = "rarity.";

    // Reads every theme file of the folder; errors (with file and line) are added to `errors`.
    static Palette Load(const std::filesystem::path& themeFolder, std::vector<std::string>& errors);

    // A colour name, a rarity name ("Rare" for "rarity.Rare") or "#rrggbb[aa]"; else nothing.
    std::optional<Color> Resolve(std::string_view nameOrHex) const;
    bool Has(std::string_view name) const { return colors_.contains(std::string(name)); }
    void Set(std::string name, Color color) { colors_[std::move(name)] = color; }

    // The darker and lighter companions of a base colour, as every drawn sprite uses them.
    static Color Shade(Color base);
    static Color Highlight(Color base);
    static std::string Hex(Color color);

    // The rarity names ("Common") from lowest to highest, as the theme lists them.
    const std::vector<std::string>& RarityNames() const { return rarities_; }

private:
    void TakeThemeFile(const std::filesystem::path& file, std::vector<std::string>& errors);

    std::map<std::string, Color, std::less<>> colors_;
    std::vector<std::string> rarities_;
};

}  // namespace engine
