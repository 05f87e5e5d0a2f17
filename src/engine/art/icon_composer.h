// Builds one SVG document from a glyph, a tint, a frame and a corner badge, so that hundreds of
// icons come from a few dozen drawn parts. Parts paint their tintable areas in key colours, which
// the composer swaps for the tint and its shade and highlight.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/art/svg_part.h"
#include "engine/math/color.h"

namespace engine {

class Palette;

// One composed picture, as written in a manifest. Colours are palette names, rarity names or hex.
struct IconSpec {
    std::string glyph;      // empty: a bare frame
    std::string tint;       // empty: the glyph's own "data-tint"
    std::string frame;      // empty: no frame, a 256 x 256 picture
    std::string frameTint;  // empty: the frame's own "data-tint"
    std::string badge;      // a glyph drawn small on a disc in a corner; empty: none
    std::string badgeTint;
    std::string corner = "topRight";  // topRight, topLeft, bottomRight, bottomLeft
    float scale = 1;                  // of the glyph within the frame's glyph box

    bool operator==(const IconSpec&) const = default;
};

class IconComposer {
public:
    static constexpr float kBareSize = 256;
    // Key colours that parts paint with; the composer replaces them.
    static constexpr std::string_view kGlyphKey = "#ff00ff", kGlyphShadeKey = "#990099",
                                      kGlyphLightKey = "#ff99ff";
    static constexpr std::string_view kFrameKey = "#00ffff", kFrameShadeKey = "#009999",
                                      kFrameLightKey = "#99ffff";

    explicit IconComposer(const Palette& palette) : palette_(&palette) {}

    void AddGlyph(std::string name, SvgPart part) { glyphs_[std::move(name)] = std::move(part); }
    void AddFrame(std::string name, SvgPart part) { frames_[std::move(name)] = std::move(part); }
    const SvgPart* Glyph(std::string_view name) const;
    const SvgPart* Frame(std::string_view name) const;
    const std::map<std::string, SvgPart, std::less<>>& Glyphs() const { return glyphs_; }
    const std::map<std::string, SvgPart, std::less<>>& Frames() const { return frames_; }

    // The finished document, or nothing with the reason in `error` (an unknown part or colour).
    std::optional<std::string> Compose(const IconSpec& spec, std::string* error) const;

    // What decides the picture, with every default and colour name resolved: two specs with one
    // key look the same. Empty when the description cannot be composed.
    std::string LookKey(const IconSpec& spec) const;

private:
    struct Resolved {
        const SvgPart* glyph;
        const SvgPart* frame;
        const SvgPart* badge;
        Color tint, frameTint, badgeTint;
    };
    std::optional<Resolved> Resolve(const IconSpec& spec, std::string* error) const;
    std::optional<Color> ColorOf(std::string_view written, const SvgPart* part, std::string_view what,
                                 std::string* error) const;

    const Palette* palette_;
    std::map<std::string, SvgPart, std::less<>> glyphs_;
    std::map<std::string, SvgPart, std::less<>> frames_;
};

}  // namespace engine
