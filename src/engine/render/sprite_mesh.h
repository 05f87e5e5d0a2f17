// Writes one sprite into a DrawList: a plain quad, a nine-slice panel whose corners keep their
// size, or a partial fill (bars and cooldowns). Pure geometry; where the pixels come from is the
// caller's business.
#pragma once
#include <cstdint>

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/render/draw_types.h"

namespace engine {

class DrawList;
struct Rect;

enum class SpriteMode : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial };
// Where a fill starts: Left or Bottom for bars (Right, Top reverse them); for a radial fill the
// edge whose middle the sweep starts from.
enum class FillOrigin : uint8_t { Left, Bottom, Right, Top };

struct SpriteDraw {
    TextureRegion region;
    Affine transform;  // local units to the pass's units
    Vec2 size{1, 1};   // local units
    Vec2 pivot{0.5f, 0.5f};
    Color tint = Color::White();
    bool flipX = false;
    bool flipY = false;
    SpriteMode mode = SpriteMode::Simple;
    SliceBorder border;
    // The picture's own size, in the border's units; zero takes the region's pixel size.
    Vec2 naturalSize;
    // Local units that one border unit takes (1 when art drawn for the canvas is drawn on it).
    float borderScale = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;
    BlendMode blend = BlendMode::Alpha;
    SortKey key;
};

class SpriteMesh {
public:
    // The sprite's box in the pass's units, for culling before anything is looked up.
    static Rect Bounds(const Affine& transform, Vec2 size, Vec2 pivot);
    // Adds the sprite; false when it has nothing to show (zero size, empty fill).
    static bool Write(DrawList& list, const SpriteDraw& sprite);

private:
    static void WriteSimple(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels);
    static void WriteSliced(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels);
    static bool WriteFilled(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels);
    static bool WriteSlicedBar(DrawList& list, const SpriteDraw& sprite, const Affine& toPixels);
};

}  // namespace engine
