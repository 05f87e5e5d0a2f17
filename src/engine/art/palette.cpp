/*
 * Loads named colours from the theme XML and answers lookups by name, by rarity or by hex text.
 * Load takes the files in name order into one map, so the same colour name in a later file
 * replaces the earlier value. Problems go into the caller's error list and loading carries on with
 * the next value or file. Resolve then reads that map, while Shade, Highlight and Hex work on a
 * given colour alone.
 */
#include "engine/art/palette.h"

#include <fmt/format.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/device/atomic_file.h"

namespace engine {
namespace {

// The outline colour that shades lean toward, so that shade stays in the night palette.
constexpr Color kShadeToward = Color::Rgba8(0x0b, 0x0e, 0x1f);
constexpr float kShadeAmount = 0.32f;
constexpr float kHighlightAmount = 0.45f;

// Turns a byte offset into a line number counted from 1 by counting the newlines before it. The
// clamp keeps an offset outside the text from moving the iterator past either end.
int LineAt(const std::string& text, ptrdiff_t offset) {
    return 1 + static_cast<int>(std::count(
                   text.begin(), text.begin() + std::clamp<ptrdiff_t>(offset, 0, text.size()), '\n'));
}

// The theme's files (.xml) in the folder, by name; none is an error.
std::vector<std::filesystem::path> ThemeFiles(const std::filesystem::path& themeFolder,
                                              std::vector<std::string>& errors) {
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception, and so ends in the "holds no theme files" error below.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(themeFolder, ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes it predictable which file overrides which.
    std::sort(files.begin(), files.end());
    if (files.empty()) errors.push_back(fmt::format("{}: holds no theme files", themeFolder.string()));
    return files;
}

}  // namespace

Palette Palette::Load(const std::filesystem::path& themeFolder, std::vector<std::string>& errors) {
    Palette palette;
    for (const auto& file : ThemeFiles(themeFolder, errors)) palette.TakeThemeFile(file, errors);
    return palette;
}

// The colours of one theme file, each over what an earlier file gave: every value written with a
// '#' and every rarity's. A file that cannot be read or parsed, and a colour that is none, are
// errors.
void Palette::TakeThemeFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::optional<std::string> read = ReadWholeFile(file);
    if (!read) {
        errors.push_back(fmt::format("{}: cannot be read", file.string()));
        return;
    }
    const std::string& text = *read;
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        errors.push_back(
            fmt::format("{}:{}: {}", file.string(), LineAt(text, parsed.offset), parsed.description()));
        return;
    }
    for (pugi::xml_node value : doc.document_element().children("Value")) {
        // pugixml gives empty text for a missing attribute, so a Value without a "value" is passed
        // over unless its name marks it as a rarity.
        std::string name = value.attribute("name").value(), written = value.attribute("value").value();
        // The theme may hold values that are not colours; those are skipped without an error. A
        // rarity is always treated as a colour, so it is reported when its text does not parse.
        bool isColor = written.starts_with('#') || name.starts_with(kRarityPrefix);
        if (!isColor) continue;
        std::optional<Color> color = Color::Parse(written);
        if (!color) {
            errors.push_back(fmt::format("{}:{}: colour \"{}\" is not #rrggbb or #rrggbbaa", file.string(),
                                         LineAt(text, value.offset_debug()), name));
            continue;
        }
        colors_[name] = *color;
        if (name.starts_with(kRarityPrefix)) rarities_.push_back(name.substr(kRarityPrefix.size()));
    }
}

std::optional<Color> Palette::Resolve(std::string_view nameOrHex) const {
    // The order decides: hex text never reaches the map, and an exact name wins over a rarity.
    // "Rare" is looked up as "Rare" first and only then as "rarity.Rare".
    if (nameOrHex.starts_with('#')) return Color::Parse(nameOrHex);
    if (auto it = colors_.find(nameOrHex); it != colors_.end()) return it->second;
    if (auto it = colors_.find(std::string(kRarityPrefix) + std::string(nameOrHex)); it != colors_.end())
        return it->second;
    return std::nullopt;
}

// The target takes the base's alpha first, so that mixing changes the colour and not the
// transparency.
Color Palette::Shade(Color base) { return Color::Lerp(base, kShadeToward.WithAlpha(base.a), kShadeAmount); }

Color Palette::Highlight(Color base) {
    return Color::Lerp(base, Color::White().WithAlpha(base.a), kHighlightAmount);
}

// Leaves the alpha out when it is 255: channels 11, 14, 31 give "#0b0e1f", and with alpha 128
// "#0b0e1f80".
std::string Palette::Hex(Color color) {
    if (color.A8() == 255) return fmt::format("#{:02x}{:02x}{:02x}", color.R8(), color.G8(), color.B8());
    return fmt::format("#{:02x}{:02x}{:02x}{:02x}", color.R8(), color.G8(), color.B8(), color.A8());
}

}  // namespace engine
