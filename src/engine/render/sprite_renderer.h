// Draws a sprite on its node: a path from the sprite manifest (rasterised into the atlas at the
// size it is drawn) or a texture region such as a render texture. Plain, nine-slice or filled,
// tinted, flipped, additive or grey. Its size is in the node's units; zero takes the picture's
// own size.
#pragma once
#include "engine/math/color.h"
#include "engine/math/rect.h"
#include "engine/records/fields.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"
#include "engine/render/sprite_source.h"
#include "engine/values/stamped_string.h"

namespace engine {

class SpriteRenderer : public Drawable {
public:
    // Set by assignment; kept stamped, so that an unchanged path costs no compare a frame.
    StampedString sprite;
    Vec2 size;  // zero: the picture's own size
    Vec2 pivot{0.5f, 0.5f};
    Color color = Color::White();
    // A look laid over the colour as a material's tint: multiplied into it when drawn, and kept
    // apart from it, so that what sets the colour (a hit's flash) leaves the look as it stands.
    Color material = Color::White();
    bool flipX = false;
    bool flipY = false;
    bool grey = false;
    SpriteMode mode = SpriteMode::Simple;
    SliceBorder border;  // zero: the manifest's slice for the sprite
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    float fillAmount = 1;
    bool fillClockwise = true;
    BlendMode blend = BlendMode::Alpha;
    // Drawn instead of sprite when it has a texture (render textures, painted patterns).
    TextureRegion texture;

    // The size drawn, in the node's units.
    Vec2 DrawnSize();
    // The box it covers, in world units.
    Rect Bounds();

    FIELDS(sortingLayer, order, sprite, size, pivot, color, flipX, flipY, grey, fillAmount, fillClockwise)

private:
    void Submit(DrawList& list) override;
    // DrawnSize once the sprite's path is resolved.
    Vec2 ResolvedSize() const;

    SpriteSource source_;
};

}  // namespace engine
