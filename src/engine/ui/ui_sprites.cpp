#include "engine/ui/ui_sprites.h"

#include "engine/render/graphics.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

void UiSprites::SetLookup(Lookup lookup) {
    lookup_ = std::move(lookup);
    natural_ = nullptr;
}

void UiSprites::Clear() {
    lookup_ = nullptr;
    natural_ = nullptr;
}

namespace {

// The picture at `path` rasterised for `pixels` (or, drawn sliced, for its border's pixels), with
// its slice (in the picture's own units) scaled to the region, which may be rasterised larger.
std::optional<UiSprite> FromAtlas(SpriteAtlas& atlas, std::string_view path, Vec2 pixels,
                                  float borderPixels) {
    SpriteId id = atlas.Find(path);
    if (!id) return std::nullopt;
    UiSprite sprite;
    sprite.size = atlas.NaturalSize(id);
    const SliceBorder slice = atlas.Slice(id);
    if (!slice.IsZero() && borderPixels > 0) pixels = sprite.size * borderPixels;
    auto region = atlas.Acquire(id, std::max(pixels.x, 1.f), std::max(pixels.y, 1.f));
    if (!region) return std::nullopt;
    sprite.region = *region;
    if (!slice.IsZero()) {
        float scale = sprite.size.x > 0 ? region->pixelWidth / sprite.size.x : 1;
        sprite.border = {slice.left * scale, slice.bottom * scale, slice.right * scale, slice.top * scale};
        sprite.borderScale = scale > 0 ? 1 / scale : 1;
    }
    return sprite;
}

std::optional<Vec2> NaturalSizeIn(SpriteAtlas& atlas, std::string_view path) {
    SpriteId id = atlas.Find(path);
    if (!id) return std::nullopt;
    return atlas.NaturalSize(id);
}

}  // namespace

std::optional<UiSprite> UiSprites::Find(std::string_view path, Vec2 pixels, float borderPixels) {
    if (path.empty()) return std::nullopt;
    if (lookup_) return lookup_(path, pixels, borderPixels);
    if (Graphics* graphics = Graphics::Current())
        return FromAtlas(graphics->Atlas(), path, pixels, borderPixels);
    return std::nullopt;
}

std::optional<Vec2> UiSprites::NaturalSize(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (natural_) return natural_(path);
    if (lookup_) {
        if (auto sprite = Find(path, {1, 1})) return sprite->size;
        return std::nullopt;
    }
    if (Graphics* graphics = Graphics::Current()) return NaturalSizeIn(graphics->Atlas(), path);
    return std::nullopt;
}

void UiSprites::ServeFrom(SpriteAtlas& atlas) {
    lookup_ = [&atlas](std::string_view path, Vec2 pixels, float borderPixels) {
        return FromAtlas(atlas, path, pixels, borderPixels);
    };
    natural_ = [&atlas](std::string_view path) { return NaturalSizeIn(atlas, path); };
}

}  // namespace engine
