// Where widgets get their pictures: a sprite path ("Sprites/Ad/icon_ad") becomes a texture region
// with its nine-slice border. The art layer installs the lookup at start-up; until then, and for
// a path it does not know, an image draws as a flat block of its colour.
#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "engine/render/draw_types.h"
#include "engine/render/sprite_mesh.h"

namespace engine {

struct UiSprite {
    TextureRegion region;
    SliceBorder border;
    Vec2 size;  // natural size in canvas units
};

class UiSprites {
public:
    using Lookup = std::function<std::optional<UiSprite>(std::string_view path)>;
    static void SetLookup(Lookup lookup);
    static std::optional<UiSprite> Find(std::string_view path);
    // Bumped whenever the lookup changes, so images fetch again.
    static uint32_t Version();
};

}  // namespace engine
