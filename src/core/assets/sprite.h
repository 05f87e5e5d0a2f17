// A sprite of the game's art: a path of the sprite manifest ("Sprites/UI/Equipment/item_gear_Weapon"),
// which image widgets and renderers draw. Loaded through the asset manager, so a missing one is
// nothing rather than an empty picture.
#pragma once
#include <string>

namespace cb {

struct Sprite {
    std::string path;
    bool operator==(const Sprite&) const = default;
};

}  // namespace cb
