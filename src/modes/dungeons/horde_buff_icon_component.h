// One icon slot of the horde dungeon's daily buffs, on the battle HUD and the dungeon's screens.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiImage;
}

namespace cb {

struct HordeDailyBuff;

class HordeBuffIconComponent : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage;
    FIELDS(_iconImage)

    // Shows the icon object with the buff's icon; hides it for none.
    void SetupIcon(const HordeDailyBuff* buff);
    // Forgets the buff and hides the icon object.
    void Clear();

private:
    const HordeDailyBuff* _buff = nullptr;
};

}  // namespace cb
