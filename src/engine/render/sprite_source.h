// A sprite named by path, looked up once in the current Graphics' atlas and again only when the
// path changes: its atlas id, its own size and its manifest slice. Renderers and widgets keep one
// to turn a path into a texture region at the size they draw it; the region found is kept for the
// next frame that asks for the same size.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vec2.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"
#include "engine/values/stamped_string.h"

namespace engine {

class SpriteSource {
public:
    // False when there is no such sprite (said once per path) or no Graphics.
    bool Resolve(std::string_view path);
    // The same for a path that says by its stamp whether it changed: an unchanged one is not read.
    bool Resolve(const StampedString& path);
    SpriteId Id() const { return id_; }
    Vec2 NaturalSize() const { return natural_; }
    const SliceBorder& Slice() const { return slice_; }

    // The sprite rasterised for pixelWidth x pixelHeight on screen, grey or not.
    std::optional<TextureRegion> Acquire(std::string_view path, float pixelWidth, float pixelHeight,
                                         bool grey = false);
    // Fills draw's region, natural size and (when draw has none) border for the pixels that
    // draw covers in list's view. False when there is nothing to draw.
    bool Prepare(std::string_view path, const DrawList& list, SpriteDraw& draw, bool grey = false);
    // The same for the path of a Resolve that has just said yes, without comparing it again.
    bool PrepareResolved(const DrawList& list, SpriteDraw& draw, bool grey = false);

private:
    std::string path_;
    bool resolved_ = false;
    // The stamp of the path resolved, when it came stamped.
    uint64_t stamp_ = kNoStamp;
    static constexpr uint64_t kNoStamp = UINT64_MAX;
    SpriteId id_ = 0;
    Vec2 natural_;
    SliceBorder slice_;
    SpriteAtlas::KeptRegion region_;
};

}  // namespace engine
