#include "engine/render/sprite_source.h"

#include <cmath>

#include "engine/log/log.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"

namespace engine {

bool SpriteSource::Resolve(const StampedString& path) {
    if (resolved_ && path.Stamp() == stamp_) return id_ != 0;
    const bool found = Resolve(path.str());
    if (resolved_ && path_ == path.str()) stamp_ = path.Stamp();
    return found;
}

bool SpriteSource::Resolve(std::string_view path) {
    if (resolved_ && path == path_) return id_ != 0;
    Graphics* graphics = Graphics::Current();
    if (!graphics) return false;
    stamp_ = kNoStamp;
    path_ = path;
    resolved_ = true;
    SpriteAtlas& atlas = graphics->Atlas();
    id_ = path.empty() ? 0 : atlas.Find(path);
    natural_ = id_ ? atlas.NaturalSize(id_) : Vec2{};
    slice_ = atlas.Slice(id_);
    if (!path.empty() && id_ == 0) Log::Error("Sprite \"{}\" is not in the sprite manifest", path);
    return id_ != 0;
}

std::optional<TextureRegion> SpriteSource::Acquire(std::string_view path, float pixelWidth, float pixelHeight,
                                                   bool grey) {
    if (!Resolve(path)) return std::nullopt;
    return Graphics::Current()->Atlas().Acquire(id_, pixelWidth, pixelHeight, grey, region_);
}

bool SpriteSource::Prepare(std::string_view path, const DrawList& list, SpriteDraw& draw, bool grey) {
    return Resolve(path) && PrepareResolved(list, draw, grey);
}

bool SpriteSource::PrepareResolved(const DrawList& list, SpriteDraw& draw, bool grey) {
    // Rasterised at the pixels it covers on this view.
    Vec2 scale = draw.transform.Scale();
    float ppu = list.PixelsPerUnit();
    auto region = Graphics::Current()->Atlas().Acquire(id_, std::abs(draw.size.x * scale.x) * ppu,
                                                       std::abs(draw.size.y * scale.y) * ppu,
                                                       grey || list.grey, region_);
    if (!region) return false;
    draw.region = *region;
    draw.naturalSize = natural_;
    if (draw.border.IsZero()) draw.border = slice_;
    return true;
}

}  // namespace engine
