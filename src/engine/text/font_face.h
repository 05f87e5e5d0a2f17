// One face of a font file, read through SDL_ttf, its kerning through HarfBuzz. Glyphs are
// measured once at a reference size and kept in ems, so laying out at any size or trying many
// sizes while fitting rasterises nothing; single glyphs are rasterised on demand for the atlas.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Sizes in ems, y up from the baseline.
struct GlyphMetrics {
    float advance = 0;
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Ems; descent is positive (below the baseline).
struct FaceMetrics {
    float ascent = 0;
    float descent = 0;
    float lineHeight = 0;
};

// Coverage of one glyph in pixels. (left, top) place the bitmap's top-left corner relative to the
// pen on the baseline, top counted upward.
struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0, top = 0;
    std::vector<uint8_t> alpha;
};

// How bold thickens a face's strokes. An open face (Latin) grows on every side; a dense one (the
// ideographs and Hangul, whose strokes lie a pixel or two apart at body size) widens its strokes
// sideways only, so that the gaps between its stacked horizontal strokes stay open: grown on every
// side, 開 and 종료 filled in to blots.
enum class StrokeDensity { Open, Dense };

class FontFace {
public:
    // `index` picks the face inside a collection file (.ttc).
    FontFace(std::string path, int index, StrokeDensity density = StrokeDensity::Open);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens the file on first use; false (logged once) when it cannot be read.
    bool Open();
    const std::string& Path() const { return path_; }

    bool HasGlyph(char32_t cp);
    GlyphMetrics Measure(char32_t cp, bool bold);
    // Extra advance between two glyphs of this face, in ems (bold thickens both sides alike, so
    // it kerns the same).
    float Kerning(char32_t before, char32_t after);
    FaceMetrics LineMetrics();

    // Nothing when the face is unreadable or lacks the glyph; an empty bitmap for a blank glyph.
    // With an outline the bitmap is the ring's full coverage, `outlinePx` wide around the glyph.
    // Bold is drawn by thickening the strokes as the face's density allows: the face is bold
    // already, and the emboldening that SDL_ttf offers is too slight to see at these sizes.
    std::optional<GlyphBitmap> Rasterise(char32_t cp, int sizePx, int outlinePx, bool bold);

private:
    struct Handles;
    std::optional<GlyphBitmap> RenderRing(char32_t cp, int sizePx, int outlinePx);
    std::optional<GlyphBitmap> RenderGrown(char32_t cp, int sizePx, int outlinePx);
    std::optional<GlyphBitmap> RenderWidened(char32_t cp, int sizePx, int outlinePx);
    float MeasurePairKerning(char32_t before, char32_t after);
    bool OpenShaper(Handles& handles);

    std::string path_;
    int index_;
    StrokeDensity density_;
    bool triedOpen_ = false;
    std::unique_ptr<Handles> handles_;
    FaceMetrics lineMetrics_;
    std::unordered_map<uint64_t, GlyphMetrics> measured_;
    std::unordered_map<uint64_t, float> kerning_;
    std::unordered_map<char32_t, bool> provided_;
};

}  // namespace engine
