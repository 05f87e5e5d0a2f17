// A laid-out text turned into plain triangles for the renderer: quads with uv and colour, in
// batches by atlas page, drawn in order (every outline first, then every glyph over them).
// Inline sprites are passed through as boxes for the caller to draw.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/draw_types.h"
#include "engine/text/text_layout.h"

namespace engine {

// The colour look of a text; changing it needs no new layout.
struct TextLook {
    Color color = Color::White();
    // As an SVG stroke under the fill: this width centred on the glyph's edge, so half of it shows
    // outside. Canvas units at the label's size; 0: none.
    float outlineWidth = 0;
    Color outlineColor = Color::Rgba8(0x0b, 0x0e, 0x1f);
    // A vertical gradient over each line, multiplied into the glyph colours.
    bool gradient = false;
    Color gradientTop = Color::White();
    Color gradientBottom = Color::White();
    // Or, with `gradient` set, a four-corner gradient laid on every glyph's box (the top and bottom
    // colours above are then the left corners).
    bool cornerGradient = false;
    Color gradientTopRight = Color::White();
    Color gradientBottomRight = Color::White();
    float alpha = 1;
    int visibleCharacters = -1;  // characters shown from the start, for typing out; -1: all

    bool operator==(const TextLook&) const = default;
    // Whether a mesh made with `other` has the same quads, only coloured otherwise.
    bool SameQuads(const TextLook& other) const {
        return outlineWidth == other.outlineWidth && visibleCharacters == other.visibleCharacters;
    }
};

struct TextBatch {
    int page = 0;           // index into the FontLibrary atlas's Pages()
    bool outlines = false;  // outline rings, else fills
    // Its quads in the mesh's vertices, from `firstVertex` on: four a quad (top-left, top-right,
    // bottom-right, bottom-left) in area units, y up, drawn as the triangles (0, 1, 2) and
    // (0, 2, 3) of each, so no indices are kept.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

// Where a quad lies and the laid-out glyph it shows, for colouring it again.
struct QuadSource {
    uint32_t glyph = 0;  // index into the layout's glyphs
    uint32_t batch = 0;
    uint32_t firstVertex = 0;  // in the mesh's vertices
};

struct TextMesh {
    std::vector<TextBatch> batches;
    // Every batch's quads, batch after batch, in one buffer: a text whose glyphs move onto other
    // pages (a damage number whose digits lie on one page, then on two) splits its quads into
    // other batches in the room it has.
    std::vector<Vertex> vertices;
    // Every quad, when the mesh keeps them for recolouring (a label whose colours change).
    bool keepsQuads = false;
    std::vector<QuadSource> quads;
    std::vector<InlineSprite> sprites;  // the visible ones
    float spriteAlpha = 1;              // sprites take the text's alpha but not its colour

    std::span<const Vertex> VerticesOf(const TextBatch& batch) const {
        return {vertices.data() + batch.firstVertex, batch.vertexCount};
    }

    // pixelsPerUnit: how many target pixels one area unit covers, so that glyphs are rasterised
    // at the size they are seen (the layout itself does not change with it).
    static TextMesh Build(const TextLayout& layout, const TextLook& look, FontLibrary& fonts,
                          float pixelsPerUnit = 1);
    // The same in place, keeping the buffers this mesh has.
    void Rebuild(const TextLayout& layout, const TextLook& look, FontLibrary& fonts, float pixelsPerUnit = 1);
    // Room for the quads of this many glyphs and their outlines, so that rebuilds for texts up to
    // that long keep the buffer they have.
    void ReserveGlyphs(size_t glyphs);
    // Colours the quads again for a look that has the same quads as the one the mesh was made
    // with (TextLook::SameQuads), from the same layout: what a rebuild would give, without
    // finding the glyphs again. Only for a mesh made while it kept its quads.
    void Recolour(const TextLayout& layout, const TextLook& look);
    // Asks for every vertex without waiting, a while before they are read: a crowd's texts lie
    // all over the heap, and each one's few lines then come together instead of one by one.
    void Fetch() const;
};

}  // namespace engine
