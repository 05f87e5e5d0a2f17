#include "modes/dungeons/horde_buff_icon_component.h"

#include "core/managers/unbuilt.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(HordeBuffIconComponent, "_iconImage");

void HordeBuffIconComponent::SetupIcon(const HordeDailyBuff* buff) {
    _buff = buff;
    // The buffs' icons come with the daily buff table.
    UNBUILT("horde dungeon");
    GetNode()->SetActive(buff != nullptr);
}

void HordeBuffIconComponent::Clear() {
    _buff = nullptr;
    GetNode()->SetActive(false);
}

}  // namespace cb
