#include "meta/presets/preset_manager.h"

#include "core/managers/unbuilt.h"

namespace cb {

const std::vector<PresetSlot>& PresetManager::GetAllPresetSlots() const {
    UNBUILT("presets");
    static const std::vector<PresetSlot> none;
    return none;
}

int32_t PresetManager::ActivePresetIndex() const {
    UNBUILT("presets");
    return 0;
}

}  // namespace cb
