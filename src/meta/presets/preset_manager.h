// Loadout presets: the captured state of every preset-capable manager under one preset slot.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/values/ordered_map.h"

namespace cb {

struct PresetSlot {
    int32_t slotIndex = 0;
    // Preset type key ("equipment") to the JSON text of that manager's capture.
    engine::OrderedMap<std::string, std::string, engine::StringHash, std::equal_to<>> presetDataMap;
};

// UNBUILT("presets"): declared for its look-ups; not created until its feature is built.
class PresetManager : public BaseManager {
public:
    const std::vector<PresetSlot>& GetAllPresetSlots() const;
    int32_t ActivePresetIndex() const;
};

}  // namespace cb
