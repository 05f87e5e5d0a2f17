// A relic's icon on its frame. Only what the shared widgets set is declared so far.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
}

namespace cb {

class RelicIcon : public engine::Component {
public:
    engine::Ref<engine::UiImage> _icon;
    FIELDS(_icon)

    void SetSprite(const std::string& spritePath);
};

}  // namespace cb
