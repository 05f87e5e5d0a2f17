/*
 * Hands a sprite path on to the icon image when one is bound.
 */
#include "meta/chips/relic_icon.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(RelicIcon);

void RelicIcon::SetSprite(const std::string& spritePath) {
    if (_icon) _icon->SetSprite(spritePath);
}

}  // namespace cb
