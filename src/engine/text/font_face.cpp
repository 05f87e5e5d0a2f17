#include "engine/text/font_face.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <hb.h>

#include "engine/log/log.h"
#include "engine/text/line_breaks.h"

namespace engine {
namespace {

// Glyphs are measured at this pixel size; rounding to whole pixels then costs under 1/500 em.
constexpr int kReferenceSize = 256;
// Kerning pairs move glyphs by a fraction of an em; a larger measured shift is not kerning.
constexpr float kLargestKerningEms = 0.2f;
// How far bold thickens each side of a stroke, in ems; bold glyphs advance twice this further.
constexpr float kBoldEms = 0.022f;

int BoldPixels(int sizePx) { return std::max(1, int(std::lround(kBoldEms * sizePx))); }
// How far a dense face's bold widens its strokes: as far as the bold advance is longer.
int WidenedPixels(int sizePx) { return std::max(1, int(std::lround(2 * kBoldEms * sizePx))); }

// The union of two bitmaps placed on the same pen, taking the stronger coverage.
GlyphBitmap Merge(const GlyphBitmap& a, const GlyphBitmap& b) {
    if (a.width == 0) return b;
    if (b.width == 0) return a;
    GlyphBitmap out;
    out.left = std::min(a.left, b.left);
    out.top = std::max(a.top, b.top);
    out.width = std::max(a.left + a.width, b.left + b.width) - out.left;
    out.height = out.top - std::min(a.top - a.height, b.top - b.height);
    out.alpha.assign(size_t(out.width) * out.height, 0);
    for (const GlyphBitmap* in : {&a, &b})
        for (int y = 0; y < in->height; ++y)
            for (int x = 0; x < in->width; ++x) {
                uint8_t& px =
                    out.alpha[size_t(out.top - in->top + y) * out.width + (in->left - out.left + x)];
                px = std::max(px, in->alpha[size_t(y) * in->width + x]);
            }
    return out;
}

uint64_t GlyphKey(char32_t cp, bool bold) { return (uint64_t(cp) << 1) | (bold ? 1 : 0); }

// Where the pen sits in a surface from TTF_RenderGlyph32_Blended: the surface is widened to the
// left for a glyph that starts before the pen and raised for one that rises above the ascent.
struct SurfaceOrigin {
    int x, y;
};

// The tight box of non-zero coverage, or an empty box.
struct CoverageBox {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0; }
};

// A row's covered pixels lie between its first and its last, so each row is read from both ends
// only as far as those: a large outlined glyph is tens of thousands of pixels.
CoverageBox FindCoverage(const SDL_Surface* s) {
    CoverageBox box{s->w, s->h, -1, -1};
    auto covered = [](uint32_t pixel) { return (pixel >> 24) != 0; };
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
        int first = 0;
        while (first < s->w && !covered(row[first])) ++first;
        if (first == s->w) continue;
        int last = s->w - 1;
        while (!covered(row[last])) --last;
        box.x0 = std::min(box.x0, first), box.x1 = std::max(box.x1, last);
        box.y0 = std::min(box.y0, y), box.y1 = y;
    }
    return box;
}

// Where the pen sits in the surface of the plain glyph (drawn without an outline); nothing when
// the face lacks the glyph's metrics.
std::optional<SurfaceOrigin> PlainPenOrigin(TTF_Font* font, char32_t cp) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) return std::nullopt;
    return SurfaceOrigin{std::max(0, -minx), std::max(TTF_FontAscent(font), maxy)};
}

// The glyph drawn in white as SDL_ttf draws it at the font's size and outline, as ARGB pixels for
// the caller to free; nothing (logged when SDL_ttf fails) when it cannot be drawn.
SDL_Surface* RenderArgb(TTF_Font* font, char32_t cp) {
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    if (!rendered) {
        Log::Warn("Text: SDL_ttf could not draw U+{:04X}: {}", uint32_t(cp), TTF_GetError());
        return nullptr;
    }
    // The blended glyph comes as ARGB already; a copy in that format would be the same pixels.
    if (rendered->format->format == SDL_PIXELFORMAT_ARGB8888) return rendered;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    return argb;
}

// The covered pixels of an ARGB surface as a glyph bitmap placed on the pen at `origin`: their
// tight box, each pixel's coverage its alpha; an empty bitmap when none is covered.
GlyphBitmap CoveredBitmap(const SDL_Surface* argb, SurfaceOrigin origin) {
    GlyphBitmap bitmap;
    CoverageBox box = FindCoverage(argb);
    if (box.Empty()) return bitmap;
    bitmap.width = box.x1 - box.x0 + 1;
    bitmap.height = box.y1 - box.y0 + 1;
    bitmap.left = box.x0 - origin.x;
    bitmap.top = origin.y - box.y0;
    bitmap.alpha.resize(size_t(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                      (box.y0 + y) * argb->pitch);
        for (int x = 0; x < bitmap.width; ++x)
            bitmap.alpha[size_t(y) * bitmap.width + x] = uint8_t(row[box.x0 + x] >> 24);
    }
    return bitmap;
}

}  // namespace

struct FontFace::Handles {
    TTF_Font* measure = nullptr;  // at the reference size, unhinted
    TTF_Font* raster = nullptr;   // resized for each rasterisation
    int rasterSize = 0;
    int rasterOutline = 0;
    hb_font_t* shaper = nullptr;  // unscaled: it places glyphs in font units
    hb_buffer_t* pair = nullptr;
    float unitsPerEm = 0;
    ~Handles() {
        if (measure) TTF_CloseFont(measure);
        if (raster) TTF_CloseFont(raster);
        if (shaper) hb_font_destroy(shaper);
        if (pair) hb_buffer_destroy(pair);
    }
};

FontFace::FontFace(std::string path, int index, StrokeDensity density)
    : path_(std::move(path)), index_(index), density_(density) {}
FontFace::~FontFace() = default;

bool FontFace::Open() {
    if (triedOpen_) return handles_ != nullptr;
    triedOpen_ = true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error("Text: SDL_ttf failed to start: {}", TTF_GetError());
        return false;
    }
    auto handles = std::make_unique<Handles>();
    handles->measure = TTF_OpenFontIndex(path_.c_str(), kReferenceSize, index_);
    handles->raster = TTF_OpenFontIndex(path_.c_str(), kReferenceSize, index_);
    if (!handles->measure || !handles->raster) {
        Log::Error("Text: cannot open the font {} (face {}): {}", path_, index_, TTF_GetError());
        return false;
    }
    // A face whose positioning tables cannot be read still draws, unkerned.
    if (!OpenShaper(*handles)) Log::Warn("Text: cannot read the kerning of {} (face {})", path_, index_);
    handles->rasterSize = kReferenceSize;
    TTF_SetFontHinting(handles->measure, TTF_HINTING_NONE);
    TTF_SetFontHinting(handles->raster, TTF_HINTING_LIGHT);
    constexpr float em = kReferenceSize;
    lineMetrics_.ascent = TTF_FontAscent(handles->measure) / em;
    lineMetrics_.descent = -TTF_FontDescent(handles->measure) / em;
    lineMetrics_.lineHeight = TTF_FontLineSkip(handles->measure) / em;
    handles_ = std::move(handles);
    return true;
}

bool FontFace::HasGlyph(char32_t cp) {
    if (!Open()) return false;
    auto [it, fresh] = provided_.try_emplace(cp, false);
    if (fresh) it->second = TTF_GlyphIsProvided32(handles_->measure, cp) != 0;
    return it->second;
}

GlyphMetrics FontFace::Measure(char32_t cp, bool bold) {
    if (!Open()) return {};
    auto [it, fresh] = measured_.try_emplace(GlyphKey(cp, bold));
    if (!fresh) return it->second;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(handles_->measure, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        constexpr float em = kReferenceSize;
        float widen = bold ? 2 * kBoldEms : 0;
        it->second = {advance / em + widen, minx / em, maxx / em + widen, miny / em, maxy / em};
    }
    return it->second;
}

float FontFace::Kerning(char32_t before, char32_t after) {
    if (!Open() || line_breaks::IsBreakingSpace(before) || line_breaks::IsBreakingSpace(after)) return 0;
    uint64_t key = (uint64_t(before) << 32) | uint64_t(after);
    auto [it, fresh] = kerning_.try_emplace(key, 0.f);
    if (fresh) it->second = MeasurePairKerning(before, after);
    return it->second;
}

// The face's kerning lives in its positioning tables, which only a shaper reads: the pair is
// shaped on its own, and what its two glyphs advance beyond their own advances is the kerning.
// It is read in font units, exactly: any measure in whole pixels is off by up to a pixel.
float FontFace::MeasurePairKerning(char32_t before, char32_t after) {
    hb_font_t* font = handles_->shaper;
    hb_buffer_t* buffer = handles_->pair;
    if (!font || !buffer) return 0;
    hb_buffer_clear_contents(buffer);
    const uint32_t text[] = {uint32_t(before), uint32_t(after)};
    hb_buffer_add_utf32(buffer, text, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* places = hb_buffer_get_glyph_positions(buffer, &count);
    // One glyph is a ligature, which is no kerning: the layout draws the two letters apart.
    if (count != 2) return 0;
    hb_position_t extra = 0;
    for (unsigned i = 0; i < count; ++i)
        extra += places[i].x_advance - hb_font_get_glyph_h_advance(font, glyphs[i].codepoint);
    float kerning = float(extra) / handles_->unitsPerEm;
    // Anything larger is a shaping quirk, not kerning.
    return std::abs(kerning) <= kLargestKerningEms ? kerning : 0;
}

bool FontFace::OpenShaper(Handles& handles) {
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path_.c_str());
    if (!blob) return false;
    hb_face_t* face = hb_face_create(blob, unsigned(index_));
    hb_blob_destroy(blob);
    const float unitsPerEm = float(hb_face_get_upem(face));
    hb_buffer_t* pair = hb_buffer_create();
    if (unitsPerEm <= 0 || !hb_buffer_allocation_successful(pair)) {
        hb_buffer_destroy(pair);
        hb_face_destroy(face);
        return false;
    }
    handles.unitsPerEm = unitsPerEm;
    handles.shaper = hb_font_create(face);
    handles.pair = pair;
    hb_face_destroy(face);
    return true;
}

FaceMetrics FontFace::LineMetrics() {
    Open();
    return lineMetrics_;
}

std::optional<GlyphBitmap> FontFace::Rasterise(char32_t cp, int sizePx, int outlinePx, bool bold) {
    if (!HasGlyph(cp) || sizePx <= 0) return std::nullopt;
    if (!bold) return RenderRing(cp, sizePx, outlinePx);
    return density_ == StrokeDensity::Dense ? RenderWidened(cp, sizePx, outlinePx)
                                            : RenderGrown(cp, sizePx, outlinePx);
}

// A ring around the contour, filled in, is the glyph grown by the ring's width; it is moved right
// by that width so that it starts where the plain glyph does.
std::optional<GlyphBitmap> FontFace::RenderGrown(char32_t cp, int sizePx, int outlinePx) {
    int grow = BoldPixels(sizePx);
    auto bitmap = RenderRing(cp, sizePx, outlinePx + grow);
    if (!bitmap) return bitmap;
    if (outlinePx == 0) {
        auto plain = RenderRing(cp, sizePx, 0);
        if (plain) *bitmap = Merge(*bitmap, *plain);
    }
    bitmap->left += grow;
    return bitmap;
}

// The glyph laid over itself one pixel further right at a time, as far as its advance widens: its
// vertical strokes thicken as much and its horizontal ones not at all.
std::optional<GlyphBitmap> FontFace::RenderWidened(char32_t cp, int sizePx, int outlinePx) {
    auto bitmap = RenderRing(cp, sizePx, outlinePx);
    if (!bitmap) return bitmap;
    const GlyphBitmap plain = *bitmap;
    for (int shift = 1; shift <= WidenedPixels(sizePx); ++shift) {
        GlyphBitmap moved = plain;
        moved.left += shift;
        *bitmap = Merge(*bitmap, moved);
    }
    return bitmap;
}

// The glyph (outlinePx 0) or the ring of that width around its contour.
std::optional<GlyphBitmap> FontFace::RenderRing(char32_t cp, int sizePx, int outlinePx) {
    TTF_Font* font = handles_->raster;
    if (handles_->rasterSize != sizePx) {
        TTF_SetFontSize(font, sizePx);
        handles_->rasterSize = sizePx;
    }
    // The pen's place in the surface follows from the plain glyph's metrics; an outlined surface
    // is the plain one grown by the outline on every side.
    if (handles_->rasterOutline != 0) TTF_SetFontOutline(font, 0);
    handles_->rasterOutline = 0;
    std::optional<SurfaceOrigin> origin = PlainPenOrigin(font, cp);
    if (!origin) return std::nullopt;
    if (outlinePx > 0) {
        TTF_SetFontOutline(font, outlinePx);
        handles_->rasterOutline = outlinePx;
        origin->x += outlinePx, origin->y += outlinePx;
    }
    SDL_Surface* argb = RenderArgb(font, cp);
    if (!argb) return std::nullopt;
    GlyphBitmap bitmap = CoveredBitmap(argb, *origin);
    SDL_FreeSurface(argb);
    return bitmap;
}

}  // namespace engine
