// Where widgets get their pictures: a sprite path ("Sprites/Ad/icon_ad") becomes a texture region
// rasterised for the size it is drawn at, with its nine-slice border. By default they come from the
// live Graphics' atlas, and from nothing once it is gone; a lookup of one's own or ServeFrom (an
// atlas without a Graphics, in tests and tools) replaces that, and must be cleared before its
// atlas goes. Where nothing serves a
// path, an image draws as a flat block of its colour.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/render/draw_types.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_mesh.h"
#include "engine/values/stamped_string.h"

namespace engine {

struct UiSprite {
    TextureRegion region;
    SliceBorder border;     // in the region's pixels
    float borderScale = 1;  // canvas units per border pixel, so borders keep their drawn size
    Vec2 size;              // natural size in canvas units
};

// Where the atlas keeps a widget's picture, as the widget last found it. Layouts ask for an
// image's natural size and canvases for its picture every frame: with the place remembered,
// asking again for the path of the same stamp in the same atlas reads no text, and the atlas's
// answer for the same size is kept too.
struct SpriteMemo {
    uint32_t id = 0;     // the atlas's sprite id; 0: not found yet
    uint64_t atlas = 0;  // the serial of the atlas the id was found in
    uint64_t stamp = 0;  // the stamp of the path it was found for
    SpriteAtlas::KeptRegion region;
};

class UiSprites {
public:
    // `pixels` is the size the picture will cover on the screen.
    using Lookup = std::function<std::optional<UiSprite>(std::string_view path, Vec2 pixels)>;
    static void SetLookup(Lookup lookup);
    // A picture drawn nine-sliced passes the screen pixels that one unit of its own size covers
    // at its borders (`borderPixelsPerUnit`): its borders keep their drawn size while the middle
    // stretches, so a sliced picture is rasterised no larger than its borders are drawn.
    static std::optional<UiSprite> Find(std::string_view path, Vec2 pixels, float borderPixelsPerUnit = 0);
    // The same, through the memo of a widget that asks for its path every frame.
    static std::optional<UiSprite> Find(const StampedString& path, Vec2 pixels, float borderPixelsPerUnit,
                                        SpriteMemo& memo);
    // The natural size, for layouts, without rasterising anything.
    static std::optional<Vec2> NaturalSize(std::string_view path);
    static std::optional<Vec2> NaturalSize(const StampedString& path, SpriteMemo& memo);
    // Serves every path through this atlas, with the slices it knows (see ServeFromManifest).
    static void ServeFrom(SpriteAtlas& atlas);
    // Back to the live Graphics.
    static void Clear();

private:
    // The served atlas, or the live Graphics' one.
    static SpriteAtlas* Atlas();

    static inline Lookup lookup_;
    static inline SpriteAtlas* served_ = nullptr;
};

}  // namespace engine
