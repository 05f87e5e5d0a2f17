// The saved minion system (kind Minion, key "minion"): one entry per known minion, locked ones
// included, and the daily count of recruit tickets bought with gems. Entries are shared: screens,
// cells and battle minions keep them while the list grows, so each keeps its address.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/records/fields.h"
#include "meta/minions/minion_types.h"

namespace cb {

struct MinionSaveData {
    int32_t minionId = 0;
    bool isUnlocked = false;
    int32_t level = 1;
    int32_t currentRank = 0;
    EMinionRarity currentRarity = EMinionRarity::Uncommon;
    bool isEquipped = false;
    int32_t equipSlot = -1;  // 0 (left of the hero) or 1 while equipped
    FIELDS(minionId, isUnlocked, level, currentRank, currentRarity, isEquipped, equipSlot)
};

struct MinionSystemSaveData {
    std::vector<std::shared_ptr<MinionSaveData>> minions;
    int64_t lastDailyResetTime = 0;   // Unix seconds, UTC
    int32_t dailyPurchasedCount = 0;  // tickets bought with gems since the last daily reset
    bool isUnlockLevelReached = false;
    FIELDS(minions, lastDailyResetTime, dailyPurchasedCount, isUnlockLevelReached)

    // The first entry of that id, or none.
    std::shared_ptr<MinionSaveData> GetMinionData(int32_t minionId) const;
    // That entry, appended with the defaults when missing.
    std::shared_ptr<MinionSaveData> GetOrCreateMinionData(int32_t minionId);
    // The entries that are equipped and unlocked, in list order.
    std::vector<std::shared_ptr<MinionSaveData>> GetEquippedMinions() const;
    // The first equipped entry in that slot, locked or not.
    std::shared_ptr<MinionSaveData> GetMinionAtSlot(int32_t slot) const;
    // Drops entries that a stored document held as null.
    void DropEmptyEntries();
};

// The minions' part of a loadout preset: one id per equip slot, in slot order; 0 for an empty slot.
struct MinionPresetData {
    std::vector<int32_t> equippedMinionIds;
    FIELDS(equippedMinionIds)
};

}  // namespace cb
