// The glyph atlas's pages as renderer textures. A page whose version has moved on since its last
// upload is uploaded again the next time it is asked for, so new glyphs show in the same frame.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/affine.h"
#include "engine/render/draw_types.h"

namespace engine {

class DrawList;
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

    // The texture of a page, current with the page's pixels.
    TextureId Page(int page);

    // Adds a text's batches to a pass, placed by toWorld (area units to the pass's units) and
    // tinted. Outlines stay under every glyph because equal keys keep their order.
    void Draw(DrawList& list, const TextMesh& mesh, const Affine& toWorld, SortKey key,
              Color tint = Color::White());

private:
    struct Uploaded {
        TextureId texture;
        uint32_t version = 0;
    };
    Renderer& renderer_;
    const GlyphAtlas& atlas_;
    std::vector<Uploaded> uploaded_;
};

}  // namespace engine
