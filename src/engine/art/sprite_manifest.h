// Every sprite path the game can name, and the SVG text behind it: drawn files under
// assets/sprites/ (the path "Sprites/Units/Marine" is the file Units/Marine.svg) and the icons
// that the manifests in assets/sprites/icons/ compose from glyphs, frames and badges.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/icon_composer.h"
#include "engine/art/palette.h"

namespace engine {

// Borders of a nine-slice sprite in its own pixels, kept fixed while the middle stretches.
struct SliceInsets {
    float top = 0, right = 0, bottom = 0, left = 0;
    bool operator==(const SliceInsets&) const = default;
};

class SpriteManifest {
public:
    static constexpr std::string_view kPathPrefix = "Sprites/";

    // Reads the theme, the parts, the icon manifests and every drawn sprite below `assetsRoot`.
    // Problems are collected with file and line; what could be read stays usable.
    static std::unique_ptr<SpriteManifest> Load(const std::filesystem::path& assetsRoot);
    SpriteManifest(const SpriteManifest&) = delete;
    SpriteManifest& operator=(const SpriteManifest&) = delete;

    const std::vector<std::string>& Errors() const { return errors_; }

    bool Has(std::string_view spritePath) const;
    // The SVG document of a path: the drawn file, or the composed icon. Nothing when unknown (or
    // when a drawn file can no longer be read).
    std::optional<std::string> Svg(std::string_view spritePath) const;
    // Nine-slice borders, declared on the root as data-slice="top right bottom left".
    std::optional<SliceInsets> Slice(std::string_view spritePath) const;
    // The most pixels along a side worth rasterising a drawn sprite at, declared on the root as
    // data-largest="PIXELS" by a picture with nothing finer (a soft glow); nothing when not declared.
    std::optional<float> Largest(std::string_view spritePath) const;
    // The composition behind an icon path (after following aliases); null for drawn sprites.
    const IconSpec* Icon(std::string_view spritePath) const;

    std::vector<std::string> DrawnPaths() const;
    std::vector<std::string> IconPaths() const;
    // The paths directly in a folder ("Sprites/Skin"): the drawn sprites', then the icons', each in
    // their order. Found without listing every path: the skins ask for each of their folders.
    std::vector<std::string> PathsDirectlyIn(std::string_view folder) const;
    // Pairs of icon paths that are not aliases of each other yet compose the same picture.
    std::vector<std::pair<std::string, std::string>> LookAlikes() const;

    static std::optional<SliceInsets> ParseSlice(std::string_view text);
    static std::optional<float> ParseLargest(std::string_view text);

private:
    struct IconEntry {
        IconSpec spec;
        std::string alias;  // another icon path that this one shows as it is
        std::string where;  // "file:line", for messages
    };
    struct DrawnEntry {
        // Read again when its picture is asked for: the atlas keeps the text of what it draws, and
        // most drawn files are not drawn in a run.
        std::filesystem::path file;
        std::optional<SliceInsets> slice;
        std::optional<float> largest;
    };

    explicit SpriteManifest(Palette palette) : palette_(std::move(palette)), composer_(palette_) {}
    void LoadParts(const std::filesystem::path& folder, bool glyphs);
    void LoadDrawn(const std::filesystem::path& spritesRoot);
    void LoadIconFile(const std::filesystem::path& file);
    void AddIcon(std::string path, IconEntry entry);
    void CheckIcons();
    // What a path finally shows after its aliases: a drawn file, a composition, or neither.
    struct Target {
        const DrawnEntry* drawn = nullptr;
        const IconEntry* icon = nullptr;
    };
    Target Resolve(std::string_view spritePath) const;
    void Error(std::string message) { errors_.push_back(std::move(message)); }

    Palette palette_;
    IconComposer composer_;
    std::map<std::string, IconEntry, std::less<>> icons_;
    std::map<std::string, DrawnEntry, std::less<>> drawn_;
    std::vector<std::string> errors_;
};

}  // namespace engine
