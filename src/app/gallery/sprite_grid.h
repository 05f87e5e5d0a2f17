// Shows a list of sprites under its node (a grid, usually), each in a tile built from the `tile`
// template (an image named "Icon" and a label named "Label" inside). A `{0}` in a path repeats it for each
// word of `each`: "Sprites/UI/Frame/card_{0}" with the seven rarities.
#pragma once
#include <string>

#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace coilbreak {

class GallerySpriteGrid : public engine::Component {
public:
    std::string sprites;  // sprite paths, separated by spaces
    std::string each;     // words that fill a {0}
    std::string tile;     // the template of one tile
    FIELDS(sprites, each, tile)

private:
    void Awake() override;
    void AddTile(const std::string& sprite, const std::string& label);
};

}  // namespace coilbreak
