// Rasterised glyphs packed into pages: white, with the coverage in alpha, so that a vertex colour
// tints them. A page keeps only the coverage (1 MB; white is the same everywhere); the renderer
// turns each page into an RGBA texture and, whenever the page's version changes, uploads what was
// written since its copy's version (a glyph is a few hundred pixels). Glyphs are added on first
// use and kept until the pages start over (a change of scene); one rasterised ahead waits off the
// pages until then.
#pragma once
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/text/font_face.h"

namespace engine {

struct AtlasPage {
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, y from the top
        bool operator==(const Area&) const = default;
    };

    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width * height, rows top to bottom: each pixel is white at this alpha
    uint32_t version = 0;        // changes whenever a glyph is written into the page

    // The boxes around every pixel written after version `since`, into `boxes`: none when nothing
    // was. Glyphs written one after another on a shelf share a box; a glyph on another shelf, far
    // from the box so far, starts one of its own, so that a copy is not sent the rows between.
    // False when the page no longer remembers that far back (a copy that old takes the whole page).
    bool ChangedSince(uint32_t since, std::vector<Area>& boxes) const;
    // Records the area written by the version just made.
    void Changed(Area area);

private:
    struct Change {
        uint32_t version;
        Area area;
    };
    // The latest versions' areas: a ring whose oldest entry is at oldest_, allocated once.
    std::vector<Change> changes_;
    size_t oldest_ = 0;
};

// One rasterisation of a glyph: the face that drew it, its pixel size, outline and weight.
struct GlyphKey {
    int face = 0;
    char32_t codepoint = 0;
    int size = 0;
    int outline = 0;
    bool bold = false;
    bool operator==(const GlyphKey&) const = default;
};

// Where a glyph lies in the atlas. page is -1 for a glyph with nothing to draw (a blank).
struct AtlasGlyph {
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // v0 is the top row
    int width = 0, height = 0;             // pixels
    int left = 0, top = 0;                 // as in GlyphBitmap
};

class GlyphAtlas {
public:
    using Rasteriser = std::function<GlyphBitmap()>;

    explicit GlyphAtlas(int pageSize = 1024);

    // The glyph under `key`, rasterised by `rasterise` (unless it was prepared) and packed the first
    // time it is asked for.
    const AtlasGlyph& Get(const GlyphKey& key, const Rasteriser& rasterise);
    // Rasterises the glyph now, when it is neither packed nor prepared, and keeps its bitmap off the
    // pages until the first Get packs it: the pages take every glyph in the order it is first
    // drawn, with or without glyphs made ahead, so each lies where it would have.
    void Prepare(const GlyphKey& key, const Rasteriser& rasterise);
    const std::vector<AtlasPage>& Pages() const { return pages_; }
    // Empties every page, keeping the glyphs made ahead: for a change of scene. Texts shown at a
    // scale they pass through once (a popup's entrance, a number's pop) each leave their own
    // sizes of their glyphs, and kept for good those filled a page more every few rounds of play.
    void StartPagesOver();
    // Changes whenever the pages start over: a mesh made before then places glyphs that are gone.
    uint32_t Generation() const { return generation_; }
    // Glyphs rasterised since the start, ahead or at their first Get.
    uint64_t RasterCount() const { return rasterCount_; }

private:
    struct KeyHash {
        size_t operator()(const GlyphKey& k) const;
    };
    // Rows of glyphs of similar height, filled left to right.
    struct Shelf {
        int page, y, height, x;
    };
    AtlasGlyph Pack(const GlyphBitmap& bitmap);
    int FindShelf(int width, int height);
    void Blit(const GlyphBitmap& bitmap, AtlasPage& page, int x, int y);

    int pageSize_;
    std::vector<AtlasPage> pages_;
    std::vector<Shelf> shelves_;
    std::vector<int> pageFill_;  // first free row of each page
    std::unordered_map<GlyphKey, AtlasGlyph, KeyHash> glyphs_;
    std::unordered_map<GlyphKey, GlyphBitmap, KeyHash> prepared_;  // rasterised, not packed yet
    uint64_t rasterCount_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
