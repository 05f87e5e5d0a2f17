#include "engine/ui/ui_image.h"

#include <cstdlib>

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

// The atlas's picture of `path` for the pixels that the image's rectangle covers on the screen.
std::optional<UiSprite> FindPicture(const UiImage& image, const RectTransform& rect, float pixelsPerUnit,
                                    const StampedString& path, SpriteMemo& memo) {
    // Rasterised for the pixels it covers, so that it is sharp at any window size.
    Vec2 size = rect.Size();
    Vec2 scale = image.GetNode()->LossyScale();
    Vec2 pixels{std::fabs(size.x * scale.x) * pixelsPerUnit, std::fabs(size.y * scale.y) * pixelsPerUnit};
    if (image.preserveAspect) pixels = FittedPixels(pixels, UiSprites::NaturalSize(path, memo));
    // Sliced, and drawn as a bar, a picture's borders keep their size whatever its rectangle.
    const bool sliced = image.mode == SpriteMode::Sliced ||
                        (image.mode == SpriteMode::Filled && image.fillMethod != FillMethod::Radial);
    const float borderPixelsPerUnit =
        sliced ? image.borderScale * std::max(std::fabs(scale.x), std::fabs(scale.y)) * pixelsPerUnit : 0;
    return UiSprites::Find(path, pixels, borderPixelsPerUnit, memo);
}

// Where the picture lies in the rectangle: moved off the pivot and resized when it keeps its
// proportions, the whole rectangle otherwise.
struct Placement {
    Vec2 offset;
    Vec2 size;
};

Placement Place(const UiImage& image, const RectTransform& rect, const std::optional<UiSprite>& picture) {
    Vec2 size = rect.Size();
    if (!image.preserveAspect || !picture || picture->size.x <= 0 || picture->size.y <= 0) return {{}, size};
    // Fit the picture inside the rectangle, centred.
    float scale = std::min(size.x / picture->size.x, size.y / picture->size.y);
    Vec2 fitted = picture->size * scale;
    return {(size - fitted).Scaled(Vec2{0.5f, 0.5f} - rect.spec.pivot), fitted};
}

// The image's own drawing settings: mode, fill, flips, borders and blending.
void SetLook(SpriteDraw& d, const UiImage& image, const std::optional<UiSprite>& picture) {
    d.flipX = image.flipX;
    d.flipY = image.flipY;
    // Without a picture a sliced image draws plain; a bar still fills with its flat colour.
    d.mode = picture || image.mode == SpriteMode::Filled ? image.mode : SpriteMode::Simple;
    d.borderScale = image.borderScale * (picture ? picture->borderScale : 1);
    d.fillMethod = image.fillMethod;
    d.fillOrigin = image.fillOrigin;
    d.fillAmount = std::clamp(image.fillAmount, 0.f, 1.f);
    d.fillClockwise = image.fillClockwise;
    d.blend = image.additive ? BlendMode::Additive : BlendMode::Alpha;
}
}  // namespace

void UiImage::Draw(UiDrawContext& context) {
    RectTransform* rect = GetRectTransform();
    if (!rect) return;
    Color tint = DrawnColor(context.alpha);
    if (tint.a <= 0) return;
    static const bool probeSkip = std::getenv("CB_PROBE_ZERO_SKIP") != nullptr;
    if (probeSkip) {
        const Vec2 scale = GetNode()->LossyScale();
        if (scale.x == 0 || scale.y == 0) return;
    }

    const bool drawnState = !stateSprite.empty();
    const StampedString& path = drawnState ? stateSprite : sprite;
    // Each path has a memo of its own: one shared memo would switch between the two every frame.
    SpriteMemo& memo = drawnState ? stateNatural_ : natural_;
    std::optional<UiSprite> picture = FindPicture(*this, *rect, context.list.PixelsPerUnit(), path, memo);
    Placement placed = Place(*this, *rect, picture);

    SpriteDraw d;
    if (picture) {
        d.region = picture->region;
        d.border = picture->border;
    }
    d.transform = GetNode()->WorldMatrix() * Affine::Trs(placed.offset, 0, {1, 1});
    d.size = placed.size;
    d.pivot = rect->spec.pivot;
    d.tint = tint;
    d.key = context.key;
    SetLook(d, *this, picture);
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
