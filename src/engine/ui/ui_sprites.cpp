#include "engine/ui/ui_sprites.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

void UiSprites::SetLookup(Lookup lookup) {
    lookup_ = std::move(lookup);
    served_ = nullptr;
}

void UiSprites::Clear() {
    lookup_ = nullptr;
    served_ = nullptr;
}

namespace {

// The scale at which a sliced picture's borders along one axis are drawn, for a rectangle of
// `pixels` along it: their own scale, unless the two do not fit and shrink alike to the rectangle.
float DrawnBorderScale(float pixels, float borders, float borderPixelsPerUnit) {
    return borders > 0 ? std::min(borderPixelsPerUnit, pixels / borders) : 0;
}

// The pixels a sliced picture is rasterised for: its own size at the scale its borders are drawn
// at, or at its whole rectangle's scale when that lies between (the middle is stretched either
// way). A popup's frame of 420 units stretched over the screen was rasterised at 1,400 pixels
// square (80 ms) to draw borders of 40 pixels; a button drawn smaller than its picture keeps its
// corners as sharp as they are drawn.
Vec2 SlicedPixels(Vec2 pixels, Vec2 natural, SliceBorder slice, float borderPixelsPerUnit) {
    if (natural.x <= 0 || natural.y <= 0) return pixels;
    float whole = std::min(borderPixelsPerUnit, std::max(pixels.x / natural.x, pixels.y / natural.y));
    float borders = std::max(DrawnBorderScale(pixels.x, slice.left + slice.right, borderPixelsPerUnit),
                             DrawnBorderScale(pixels.y, slice.bottom + slice.top, borderPixelsPerUnit));
    return natural * std::max(whole, borders);
}

// The sprite `id` rasterised for `pixels`, with its slice (in the picture's own units) scaled to
// the region, which may be rasterised larger.
std::optional<UiSprite> FromAtlas(SpriteAtlas& atlas, SpriteId id, Vec2 pixels, float borderPixelsPerUnit,
                                  SpriteAtlas::KeptRegion* kept) {
    if (!id) return std::nullopt;
    UiSprite sprite;
    sprite.size = atlas.NaturalSize(id);
    const SliceBorder slice = atlas.Slice(id);
    if (borderPixelsPerUnit > 0 && !slice.IsZero())
        pixels = SlicedPixels(pixels, sprite.size, slice, borderPixelsPerUnit);
    const float width = std::max(pixels.x, 1.f), height = std::max(pixels.y, 1.f);
    auto region = kept ? atlas.Acquire(id, width, height, false, *kept) : atlas.Acquire(id, width, height);
    if (!region) return std::nullopt;
    sprite.region = *region;
    if (!slice.IsZero()) {
        float scale = sprite.size.x > 0 ? region->pixelWidth / sprite.size.x : 1;
        sprite.border = {slice.left * scale, slice.bottom * scale, slice.right * scale, slice.top * scale};
        sprite.borderScale = scale > 0 ? 1 / scale : 1;
    }
    return sprite;
}

// A widget's picture the atlas has not (a folder, a misspelt name) would draw as a flat block of
// its colour: an error of the content, told once per path, since widgets ask every frame.
SpriteId Found(SpriteAtlas& atlas, std::string_view path) {
    const SpriteId id = atlas.Find(path);
    if (id) return id;
    static std::mutex guard;
    static std::set<std::string, std::less<>> told;
    const std::lock_guard lock(guard);
    if (told.emplace(path).second) Log::Error("Sprite \"{}\" is not a picture the atlas has", path);
    return id;
}

// The id of the path in the atlas, from the memo while the path's stamp and the atlas are those
// it was found for. A name keeps its id for the atlas's life; the name kept at the id tells
// whether the memo still holds for a path of another stamp, whatever atlas it came from. A path
// not found is looked up again each time (a loader may add it meanwhile).
SpriteId Remembered(SpriteAtlas& atlas, const StampedString& path, SpriteMemo& memo) {
    if (memo.id && memo.atlas == atlas.Serial() && memo.stamp == path.Stamp()) return memo.id;
    if (atlas.Name(memo.id) != path.str()) memo.id = Found(atlas, path);
    memo.atlas = atlas.Serial();
    memo.stamp = path.Stamp();
    return memo.id;
}

std::optional<Vec2> NaturalSizeIn(SpriteAtlas& atlas, std::string_view path) {
    SpriteId id = atlas.Find(path);
    if (!id) return std::nullopt;
    return atlas.NaturalSize(id);
}

}  // namespace

SpriteAtlas* UiSprites::Atlas() {
    if (served_) return served_;
    Graphics* graphics = Graphics::Current();
    return graphics ? &graphics->Atlas() : nullptr;
}

std::optional<UiSprite> UiSprites::Find(std::string_view path, Vec2 pixels, float borderPixelsPerUnit) {
    if (path.empty()) return std::nullopt;
    if (lookup_) return lookup_(path, pixels);
    if (SpriteAtlas* atlas = Atlas())
        return FromAtlas(*atlas, Found(*atlas, path), pixels, borderPixelsPerUnit, nullptr);
    return std::nullopt;
}

std::optional<UiSprite> UiSprites::Find(const StampedString& path, Vec2 pixels, float borderPixelsPerUnit,
                                        SpriteMemo& memo) {
    if (path.empty()) return std::nullopt;
    if (lookup_) return lookup_(path, pixels);
    SpriteAtlas* atlas = Atlas();
    if (!atlas) return std::nullopt;
    return FromAtlas(*atlas, Remembered(*atlas, path, memo), pixels, borderPixelsPerUnit, &memo.region);
}

std::optional<Vec2> UiSprites::NaturalSize(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (lookup_) {
        if (auto sprite = Find(path, {1, 1})) return sprite->size;
        return std::nullopt;
    }
    if (SpriteAtlas* atlas = Atlas()) return NaturalSizeIn(*atlas, path);
    return std::nullopt;
}

std::optional<Vec2> UiSprites::NaturalSize(const StampedString& path, SpriteMemo& memo) {
    SpriteAtlas* atlas = path.empty() || lookup_ ? nullptr : Atlas();
    if (!atlas) return NaturalSize(path.str());
    const SpriteId id = Remembered(*atlas, path, memo);
    if (!id) return std::nullopt;
    return atlas->NaturalSize(id);
}

void UiSprites::ServeFrom(SpriteAtlas& atlas) {
    lookup_ = nullptr;
    served_ = &atlas;
}

}  // namespace engine
