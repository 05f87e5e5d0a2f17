#include "engine/art/palette.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// The outline colour that shades lean toward, so that shade stays in the night palette.
constexpr Color kShadeToward = Color::Rgba8(0x0b, 0x0e, 0x1f);
constexpr float kShadeAmount = 0.32f;
constexpr float kHighlightAmount = 0.45f;

int LineOf(const std::string& text, std::string_view needle) {
    size_t at = text.find(needle);
    if (at == std::string::npos) return 0;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
}

}  // namespace

Palette Palette::Load(const std::filesystem::path& themeFile, std::string* error) {
    Palette palette;
    std::ifstream in(themeFile);
    if (!in) {
        if (error) *error = fmt::format("{}: cannot be read", themeFile.string());
        return palette;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        if (error) *error = fmt::format("{}: not a JSON object", themeFile.string());
        return palette;
    }
    for (const char* group : {"colors", "rarity"}) {
        auto it = doc.find(group);
        if (it == doc.end() || !it->is_object()) continue;
        for (auto& [name, value] : it->items()) {
            std::optional<Color> color =
                value.is_string() ? Color::Parse(value.get<std::string>()) : std::nullopt;
            if (!color) {
                if (error && error->empty())
                    *error = fmt::format("{}:{}: colour \"{}\" is not #rrggbb or #rrggbbaa",
                                         themeFile.string(), LineOf(text, "\"" + name + "\""), name);
                continue;
            }
            palette.colors_[name] = *color;
            if (std::string_view(group) == "rarity") palette.rarities_.push_back(name);
        }
    }
    return palette;
}

std::optional<Color> Palette::Resolve(std::string_view nameOrHex) const {
    if (nameOrHex.starts_with('#')) return Color::Parse(nameOrHex);
    auto it = colors_.find(nameOrHex);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

Color Palette::Shade(Color base) { return Color::Lerp(base, kShadeToward.WithAlpha(base.a), kShadeAmount); }

Color Palette::Highlight(Color base) {
    return Color::Lerp(base, Color::White().WithAlpha(base.a), kHighlightAmount);
}

std::string Palette::Hex(Color color) {
    if (color.A8() == 255) return fmt::format("#{:02x}{:02x}{:02x}", color.R8(), color.G8(), color.B8());
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", color.R8(), color.G8(), color.B8(), color.A8());
}

}  // namespace engine
