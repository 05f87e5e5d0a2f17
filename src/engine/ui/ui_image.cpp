#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

REGISTER_COMPONENT(UiImage);

namespace {
// The screen pixels a picture fitted inside `pixels` in its own proportions covers. Asked for the
// whole rectangle instead, one far out of its proportions would be rasterised stretched to them.
Vec2 FittedPixels(Vec2 pixels, std::optional<Vec2> natural) {
    if (!natural || natural->x <= 0 || natural->y <= 0) return pixels;
    return *natural * std::min(pixels.x / natural->x, pixels.y / natural->y);
}
}  // namespace

void UiImage::Draw(UiDrawContext& context) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Color tint = DrawnColor(context.alpha);
    if (tint.a <= 0) return;

    SpriteDraw d;
    Vec2 size = rect->Size();
    // Rasterised for the pixels it covers, so that it is sharp at any window size.
    Vec2 scale = GetNode()->LossyScale();
    float pixelsPerUnit = context.list.PixelsPerUnit();
    Vec2 pixels{std::fabs(size.x * scale.x) * pixelsPerUnit, std::fabs(size.y * scale.y) * pixelsPerUnit};
    const StampedString& path = stateSprite.empty() ? sprite : stateSprite;
    // Each path has a memo of its own: one shared memo would switch between the two every frame.
    SpriteMemo& memo = stateSprite.empty() ? natural_ : stateNatural_;
    if (preserveAspect) pixels = FittedPixels(pixels, UiSprites::NaturalSize(path, memo));
    // Sliced, and drawn as a bar, a picture's borders keep their size whatever its rectangle.
    const bool sliced =
        mode == SpriteMode::Sliced || (mode == SpriteMode::Filled && fillMethod != FillMethod::Radial);
    const float borderPixelsPerUnit =
        sliced ? borderScale * std::max(std::fabs(scale.x), std::fabs(scale.y)) * pixelsPerUnit : 0;
    std::optional<UiSprite> picture = UiSprites::Find(path, pixels, borderPixelsPerUnit, memo);
    if (picture) {
        d.region = picture->region;
        d.border = picture->border;
    }
    Vec2 offset;
    if (preserveAspect && picture && picture->size.x > 0 && picture->size.y > 0) {
        // Fit the picture inside the rectangle, centred.
        float scale = std::min(size.x / picture->size.x, size.y / picture->size.y);
        Vec2 fitted = picture->size * scale;
        offset = (size - fitted).Scaled(Vec2{0.5f, 0.5f} - rect->spec.pivot);
        size = fitted;
    }
    d.transform = GetNode()->WorldMatrix() * Affine::Trs(offset, 0, {1, 1});
    d.size = size;
    d.pivot = rect->spec.pivot;
    d.tint = tint;
    d.flipX = flipX;
    d.flipY = flipY;
    d.mode = picture || mode == SpriteMode::Filled ? mode : SpriteMode::Simple;
    d.borderScale = borderScale * (picture ? picture->borderScale : 1);
    d.fillMethod = fillMethod;
    d.fillOrigin = fillOrigin;
    d.fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    d.fillClockwise = fillClockwise;
    d.blend = additive ? BlendMode::Additive : BlendMode::Alpha;
    d.key = context.key;
    SpriteMesh::Write(context.list, d);
}

LayoutSource::Answer UiImage::MeasureLayout(int axis) {
    if (mode == SpriteMode::Sliced) return {0, 0, -1};
    std::optional<Vec2> size = UiSprites::NaturalSize(sprite, natural_);
    if (!size) return {0, 0, -1};
    float natural = Axis(*size, axis);
    return {0, natural, -1};
}

}  // namespace engine
