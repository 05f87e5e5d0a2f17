#include "engine/render/sprite_renderer.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/scene/node.h"

namespace engine {

SpriteId SpriteRenderer::Resolve(SpriteAtlas& atlas) {
    if (sprite == resolvedName_ && (id_ != 0 || sprite.empty())) return id_;
    resolvedName_ = sprite;
    id_ = sprite.empty() ? 0 : atlas.Find(sprite);
    natural_ = id_ ? atlas.NaturalSize(id_) : Vec2{};
    manifestBorder_ = {};
    if (Graphics* graphics = Graphics::Current()) {
        if (auto slice = graphics->Slice(sprite)) manifestBorder_ = *slice;
    }
    if (!sprite.empty() && id_ == 0)
        Log::Error("Sprite \"{}\" on {} is not in the sprite manifest", sprite, GetNode()->Name());
    return id_;
}

Vec2 SpriteRenderer::DrawnSize() {
    if (size.x != 0 || size.y != 0) return size;
    if (texture.texture) return {texture.pixelWidth, texture.pixelHeight};
    if (Graphics* graphics = Graphics::Current()) Resolve(graphics->Atlas());
    return natural_;
}

Rect SpriteRenderer::Bounds() { return SpriteMesh::Bounds(GetNode()->WorldMatrix(), DrawnSize(), pivot); }

void SpriteRenderer::Submit(DrawList& list) {
    Graphics* graphics = Graphics::Current();
    if (!graphics || (sprite.empty() && !texture.texture)) return;
    const Affine& world = GetNode()->WorldMatrix();
    Vec2 drawn = DrawnSize();
    if (!list.IsVisible(SpriteMesh::Bounds(world, drawn, pivot))) return;

    SpriteDraw draw;
    if (texture.texture) {
        draw.region = texture;
        draw.naturalSize = {texture.pixelWidth, texture.pixelHeight};
    } else {
        SpriteAtlas& atlas = graphics->Atlas();
        SpriteId id = Resolve(atlas);
        if (id == 0) return;
        // Rasterised at the pixels it covers on this view.
        Vec2 scale = world.Scale();
        float ppu = list.PixelsPerUnit();
        auto region =
            atlas.Acquire(id, std::abs(drawn.x * scale.x) * ppu, std::abs(drawn.y * scale.y) * ppu, grey);
        if (!region) return;
        draw.region = *region;
        draw.naturalSize = natural_;
    }
    draw.transform = world;
    draw.size = drawn;
    draw.pivot = pivot;
    draw.tint = color;
    draw.flipX = flipX;
    draw.flipY = flipY;
    draw.mode = mode;
    draw.border = border.IsZero() ? manifestBorder_ : border;
    draw.fillMethod = fillMethod;
    draw.fillOrigin = fillOrigin;
    draw.fillAmount = fillAmount;
    draw.fillClockwise = fillClockwise;
    draw.blend = blend;
    draw.key = Key();
    SpriteMesh::Write(list, draw);
}

}  // namespace engine
