/*
 * Looks up minion entries by walking the list in order, so the first match wins and null entries
 * are skipped. Callers get shared handles to the stored entries, so what they change is the record
 * itself.
 */
#include "meta/minions/minion_save_data.h"

#include <algorithm>

namespace cb {

std::shared_ptr<MinionSaveData> MinionSystemSaveData::GetMinionData(int32_t minionId) const {
    for (const auto& entry : minions)
        if (entry && entry->minionId == minionId) return entry;
    return nullptr;
}

std::shared_ptr<MinionSaveData> MinionSystemSaveData::GetOrCreateMinionData(int32_t minionId) {
    // Reusing an existing entry keeps ids from being added twice.
    if (auto entry = GetMinionData(minionId)) return entry;
    auto entry = std::make_shared<MinionSaveData>();
    entry->minionId = minionId;
    minions.push_back(entry);
    return entry;
}

std::vector<std::shared_ptr<MinionSaveData>> MinionSystemSaveData::GetEquippedMinions() const {
    std::vector<std::shared_ptr<MinionSaveData>> equipped;
    for (const auto& entry : minions)
        if (entry && entry->isEquipped && entry->isUnlocked) equipped.push_back(entry);
    return equipped;
}

// Null means the slot is free, which EquipMinion relies on when choosing one.
std::shared_ptr<MinionSaveData> MinionSystemSaveData::GetMinionAtSlot(int32_t slot) const {
    for (const auto& entry : minions)
        if (entry && entry->isEquipped && entry->equipSlot == slot) return entry;
    return nullptr;
}

void MinionSystemSaveData::DropEmptyEntries() {
    std::erase_if(minions, [](const std::shared_ptr<MinionSaveData>& entry) { return !entry; });
}

}  // namespace cb
