// A sprite named by path, looked up once in the current Graphics' atlas and again only when the
// path changes: its atlas id, its own size and its manifest slice. Renderers and widgets keep one
// to turn a path into a texture region at the size they draw it; the region found is kept for the
// next frame that asks for the same size.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/math/vec2.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"
#include "engine/values/stamped_string.h"

namespace engine {

class SpriteSource {
public:
    SpriteSource() = default;
    SpriteSource(const SpriteSource&) = default;
    SpriteSource& operator=(const SpriteSource&) = default;
    // What is moved from is left unresolved: it would otherwise keep an id for an emptied path.
    SpriteSource(SpriteSource&& other) noexcept
        : found_(std::exchange(other.found_, {})), region_(std::exchange(other.region_, {})) {}
    SpriteSource& operator=(SpriteSource&& other) noexcept {
        if (this == &other) return *this;
        found_ = std::exchange(other.found_, {});
        region_ = std::exchange(other.region_, {});
        return *this;
    }

    // False when there is no such sprite (said once per path) or no Graphics. A path found in
    // another Graphics' atlas is looked up again in the live one.
    bool Resolve(std::string_view path);
    // The same for a path that says by its stamp whether it changed: an unchanged one is not read.
    bool Resolve(const StampedString& path);
    SpriteId Id() const { return found_.id; }
    Vec2 NaturalSize() const { return found_.natural; }
    const SliceBorder& Slice() const { return found_.slice; }

    // The sprite rasterised for pixelWidth x pixelHeight on screen, grey or not.
    std::optional<TextureRegion> Acquire(std::string_view path, float pixelWidth, float pixelHeight,
                                         bool grey = false);
    std::optional<TextureRegion> Acquire(const StampedString& path, float pixelWidth, float pixelHeight,
                                         bool grey = false);
    // Fills draw's region, natural size and (when draw has none) border for the pixels that
    // draw covers in list's view. False when there is nothing to draw.
    bool Prepare(std::string_view path, const DrawList& list, SpriteDraw& draw, bool grey = false);
    // The same for the path of a Resolve that has just said yes, without comparing it again.
    bool PrepareResolved(const DrawList& list, SpriteDraw& draw, bool grey = false);

private:
    static constexpr uint64_t kNoStamp = UINT64_MAX;
    // What the last look-up found, and where.
    struct Found {
        uint64_t atlas = 0;  // the atlas's serial; 0: nothing looked up yet
        // The path as the atlas keeps it, or as the paths that no atlas had are kept (said once
        // by each source): the sources that effects make by the hundred in a busy frame copy no
        // path. Read only while that atlas is the live one.
        std::string_view path;
        std::string probeOldPath;
        uint64_t stamp = kNoStamp;  // the stamp of the path, when it came stamped
        SpriteId id = 0;
        Vec2 natural;
        SliceBorder slice;
    };
    // The region of the sprite found, after a Resolve that said yes.
    std::optional<TextureRegion> AcquireResolved(float pixelWidth, float pixelHeight, bool grey);

    Found found_;
    SpriteAtlas::KeptRegion region_;
};

}  // namespace engine
