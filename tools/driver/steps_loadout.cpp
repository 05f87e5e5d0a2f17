// Steps of the loadout's scenarios: a stored loadout damaged as a damaged saved document leaves
// it, and which slot the loadout in force is.
#include <fmt/format.h>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/step_registry.h"
#include "meta/presets/preset_manager.h"

namespace driver {

namespace {

// Where a damaged document cut a loadout's text short: it no longer reads as a record.
constexpr const char* kDamagedText = R"({"equippedEquipments":[{"equipmentType":)";

cb::PresetManager& Presets() {
    auto presets = cb::Managers::Find<cb::PresetManager>();
    if (!presets || !presets->SaveDataForTest()) throw StepFailed("the loadouts are not running");
    return *presets;
}

int32_t Slot(const std::string& word) {
    const auto slot = static_cast<int32_t>(ParseNumber(word));
    if (!cb::PresetManager::IsValidSlotIndex(slot))
        throw StepFailed(fmt::format("{} is no loadout slot", word));
    return slot;
}

// loadout damage SLOT: the slot's stored equipment no longer reads, so putting the slot on fails.
void Damage(const StepArgs& args) {
    cb::PresetManager& presets = Presets();
    const int32_t index = presets.FindPresetIndex(Slot(args[1]));
    if (index < 0) throw StepFailed(fmt::format("loadout slot {} holds nothing", args[1]));
    presets.SaveDataForTest()->presetSlots[index].presetDataMap["equipment"] = kDamagedText;
}

// loadout active SLOT: the slot is the loadout in force.
void Active(const StepArgs& args) {
    const int32_t active = Presets().ActivePresetIndex();
    if (active != Slot(args[1]))
        throw StepFailed(fmt::format("loadout slot {} is in force, not {}", active, args[1]));
}

void Loadout(Driver&, const StepArgs& args) {
    if (args[0] == "damage") return Damage(args);
    if (args[0] == "active") return Active(args);
    throw StepFailed("usage: loadout damage|active SLOT");
}

const StepRegistration kLoadout("loadout", "loadout damage|active SLOT (from 0)", 2, 2, &Loadout);

}  // namespace

}  // namespace driver
