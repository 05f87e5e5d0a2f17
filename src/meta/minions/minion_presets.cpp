// The minions' part of loadout presets (type key "minion"): the id in each of the two equip
// slots. Applying one unequips every minion and equips each recorded minion the player has
// unlocked into the slot of its position.
#include "engine/values/composite_format.h"
#include "meta/minions/minion_manager.h"

namespace cb {

std::shared_ptr<MinionPresetData> MinionManager::CapturePresetData() const {
    auto data = std::make_shared<MinionPresetData>();
    data->equippedMinionIds.assign(MaxEquippedMinions, 0);
    for (const auto& entry : GetEquippedMinions())
        if (entry->equipSlot >= 0 && entry->equipSlot < MaxEquippedMinions)
            data->equippedMinionIds[entry->equipSlot] = entry->minionId;
    return data;
}

bool MinionManager::IsPresetDataEmpty(const MinionPresetData* data) {
    return !data || data->equippedMinionIds.empty();
}

std::shared_ptr<MinionPresetData> MinionManager::DeepCopyPresetData(const MinionPresetData* data) {
    return std::make_shared<MinionPresetData>(data ? *data : MinionPresetData{});
}

// Without callbacks or a save of each step: the caller saves and notifies once.
void MinionManager::ApplyMinionPresetInternal(const MinionPresetData& data, PresetResult& result) {
    for (const auto& entry : _saveData->minions) {
        entry->isEquipped = false;
        entry->equipSlot = -1;
    }
    const size_t count = std::min<size_t>(data.equippedMinionIds.size(), MaxEquippedMinions);
    for (size_t slot = 0; slot < count; ++slot) {
        const int32_t minionId = data.equippedMinionIds[slot];
        if (minionId <= 0) continue;
        auto entry = GetMinionSaveData(minionId);
        if (!entry || !entry->isUnlocked || !GetMinionData(minionId)) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(engine::Compose("미니언 {0}", minionId));
            continue;
        }
        entry->isEquipped = true;
        entry->equipSlot = static_cast<int32_t>(slot);
        ++result.appliedCount;
    }
}

engine::Task<MinionManager::PresetResult> MinionManager::ApplyPresetDataAsync(
    std::shared_ptr<MinionPresetData> data) {
    if (!data) co_return PresetResult::Failure("Invalid minion preset data type");
    PresetResult result;
    result.backupData = CapturePresetData();
    try {
        if (!_saveData) throw std::runtime_error("the minion record is not loaded");
        ApplyMinionPresetInternal(*data, result);
        SaveAsync();
        NotifyMinionsEquippedForPreset();
    } catch (const std::exception& error) {
        result.Fail(error.what());
    }
    co_return result;
}

engine::Task<> MinionManager::RollbackAsync(std::shared_ptr<MinionPresetData> backup) {
    if (!backup || !_saveData) co_return;
    try {
        PresetResult ignored;
        ApplyMinionPresetInternal(*backup, ignored);
        SaveAsync();
        NotifyMinionsEquippedForPreset();
    } catch (const std::exception&) {
        // Whatever could not be put back stays as it is.
    }
}

}  // namespace cb
