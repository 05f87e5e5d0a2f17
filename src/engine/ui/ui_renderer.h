// Draws the live canvases, back to front, into a draw list: each tree in order (a parent before its
// children, later siblings in front), with group alpha and mask clipping. The frame's drawing
// calls it after the world's cameras.
#pragma once
#include "engine/render/draw_types.h"

namespace engine {

class AtlasTextures;
class Canvas;
class DrawList;
struct Letterbox;

class UiRenderer {
public:
    // Begins the list as one pass over the letterboxed canvas and adds every live canvas. Text is
    // drawn from `textPages`, the renderer's copy of the glyph atlas (none: no text).
    static void DrawAll(DrawList& list, const Letterbox& fit, AtlasTextures* textPages);
    // Adds one canvas to a list already begun in canvas units.
    static void DrawCanvas(DrawList& list, Canvas& canvas, AtlasTextures* textPages);
};

}  // namespace engine
