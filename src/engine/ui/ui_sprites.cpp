#include "engine/ui/ui_sprites.h"

#include "engine/art/sprite_manifest.h"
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

std::optional<UiSprite> UiSprites::Find(std::string_view path, Vec2 pixels) {
    if (path.empty() || !lookup_) return std::nullopt;
    return lookup_(path, pixels);
}

std::optional<Vec2> UiSprites::NaturalSize(std::string_view path) {
    if (path.empty()) return std::nullopt;
    if (natural_) return natural_(path);
    if (auto sprite = Find(path, {1, 1})) return sprite->size;
    return std::nullopt;
}

void UiSprites::ServeFrom(SpriteAtlas& atlas, std::shared_ptr<const SpriteManifest> manifest) {
    lookup_ = [&atlas, manifest](std::string_view path, Vec2 pixels) -> std::optional<UiSprite> {
        SpriteId id = atlas.Find(path);
        if (!id) return std::nullopt;
        UiSprite sprite;
        sprite.size = atlas.NaturalSize(id);
        auto region = atlas.Acquire(id, std::max(pixels.x, 1.f), std::max(pixels.y, 1.f));
        if (!region) return std::nullopt;
        sprite.region = *region;
        if (auto slice = manifest ? manifest->Slice(path) : std::nullopt) {
            // The slices are in the picture's own units; the region may be rasterised larger.
            float scale = sprite.size.x > 0 ? region->pixelWidth / sprite.size.x : 1;
            sprite.border = {slice->left * scale, slice->bottom * scale, slice->right * scale,
                             slice->top * scale};
            sprite.borderScale = scale > 0 ? 1 / scale : 1;
        }
        return sprite;
    };
    natural_ = [&atlas](std::string_view path) -> std::optional<Vec2> {
        SpriteId id = atlas.Find(path);
        if (!id) return std::nullopt;
        return atlas.NaturalSize(id);
    };
}

}  // namespace engine
