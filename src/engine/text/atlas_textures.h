// The glyph atlas's pages as renderer textures: two pages share one sheet, so that a text whose
// outlines and fills lie on different pages, and the texts after it, draw in one device call; a
// sheet is only as wide as the pages it holds so far. A page whose version has moved on since its
// last upload takes what was written since then the next time it is asked for, so new glyphs show
// in the same frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/affine.h"
#include "engine/render/draw_list.h"
#include "engine/render/draw_types.h"
#include "engine/text/glyph_atlas.h"

namespace engine {

class GlyphAtlas;
class Renderer;
struct TextMesh;

class AtlasTextures {
public:
    // The newest live one becomes Current(): the pages that world texts draw with.
    AtlasTextures(Renderer& renderer, const GlyphAtlas& atlas);
    ~AtlasTextures();
    static AtlasTextures* Current();
    AtlasTextures(const AtlasTextures&) = delete;
    AtlasTextures& operator=(const AtlasTextures&) = delete;

    // Where a page lies: the sheet that holds it, current with the page's pixels, and the place
    // of the page's uvs in it. No texture for a page the atlas does not have.
    struct Placement {
        TextureId texture;
        UvPlacement uv;
    };
    Placement Page(int page);

    // Adds a text's batches to a pass, placed by toWorld (area units to the pass's units) and
    // tinted. Outlines stay under every glyph because equal keys keep their order.
    void Draw(DrawList& list, const TextMesh& mesh, const Affine& toWorld, SortKey key,
              Color tint = Color::White());

    // For tests: every upload fails, as a device's can.
    bool failUploads = false;

private:
    void ReleaseRetired();
    // Retires every sheet once the atlas's pages have started over.
    void FollowGeneration();
    // A sheet `wide` pages across, its room for each page clear unless the page goes up whole.
    void MakeSheet(size_t sheet, int wide, int pageWidth, int pageHeight);
    void Clear(TextureId sheet, PixelRect area);
    // Sends the sheet what the page at x has gained since sentVersion; false when the device refused.
    bool Upload(TextureId sheet, int x, const AtlasPage& source, uint32_t sentVersion);
    // The area's pixels as the texture holds them, in rgba_.
    const uint8_t* WhiteAtAlpha(const AtlasPage& source, const AtlasPage::Area& area);

    Renderer& renderer_;
    const GlyphAtlas& atlas_;
    struct Sheet {
        TextureId texture;
        int wide = 0;  // pages across
    };
    std::vector<Sheet> sheets_;
    // Sheets replaced by wider ones this frame, kept for the texts already listed from them.
    std::vector<TextureId> retired_;
    uint64_t retiredFrame_ = 0;
    std::vector<uint32_t> uploadedVersions_;  // per page; 0: not yet uploaded
    uint32_t generation_ = 0;                 // the atlas's, when the sheets were made
    std::vector<Placement> placements_;       // Draw's, one per batch of the mesh it draws
    std::vector<AtlasPage::Area> boxes_;      // Upload's: what a page's copy lacks
    std::vector<uint8_t> rgba_;               // Upload's: the part of a box going to the device
};

}  // namespace engine
