// The bunker skin manager's part of loadout presets: the three skill slots. A stored row id is
// moved to its skin's current rank when the preset is placed, so presets survive rank-ups.
#include "battle/bunker/progress/bunker_skin_manager.h"
#include "engine/values/composite_format.h"

namespace cb {

// The copy is detached from _equippedSkills, so clearing that list afterwards leaves the snapshot
// whole. ApplyPresetDataAsync depends on this for its backup.
std::shared_ptr<BunkerSkillPresetData> BunkerSkinManager::CapturePresetData() const {
    auto data = std::make_shared<BunkerSkillPresetData>();
    for (const auto& slot : _equippedSkills) data->equippedSkills.push_back({slot.skinId, slot.slotIndex});
    return data;
}

bool BunkerSkinManager::IsPresetDataEmpty(const BunkerSkillPresetData* data) {
    return !data || data->equippedSkills.empty();
}

// A null source gives an empty preset, not null.
std::shared_ptr<BunkerSkillPresetData> BunkerSkinManager::DeepCopyPresetData(
    const BunkerSkillPresetData* data) {
    auto copy = std::make_shared<BunkerSkillPresetData>();
    if (data) copy->equippedSkills = data->equippedSkills;
    return copy;
}

// Goes from the stored row id to its table row, from there to the skin, and from the skin to its
// unlocked record, which holds the row id of the current rank. If rows 101 and 103 were two ranks
// of one skin and the record held 103, a stored 101 would give 103. Returns 0 for an unknown row
// and for a skin that is not unlocked.
int32_t BunkerSkinManager::NormalizeSkinIdForPreset(int32_t storedId) const {
    const BunkerSkinDataSO* row = FindRow(storedId);
    const UnlockedBunkerSkinData* unlocked = row ? UnlockedRecord(row->skinId) : nullptr;
    return unlocked ? unlocked->skinId : 0;
}

// Appends to _equippedSkills without emptying it, so callers clear the list first. A bad entry is
// counted and named in the result, and the rest still go in.
void BunkerSkinManager::ApplyBunkerSkillPresetInternal(const BunkerSkillPresetData& data,
                                                       PresetResult& result) {
    for (const auto& entry : data.equippedSkills) {
        const int32_t current = NormalizeSkinIdForPreset(entry.skinId);
        if (current == 0) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(engine::Compose("벙커 스킨 ID {0} (미해금)", entry.skinId));
            continue;
        }
        const BunkerSkinDataSO* row = GetSkinData(current);
        if (!row) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(
                engine::Compose("벙커 스킨 ID {0} (데이터 없음)", entry.skinId));
            continue;
        }
        if (entry.slotIndex < 0 || entry.slotIndex >= kSlotCount) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(row->skinId + " (잘못된 슬롯)");
            continue;
        }
        // Stores the current rank's id, not the preset's, so the following save writes the moved
        // id.
        _equippedSkills.push_back({row->id, entry.slotIndex});
        ++result.appliedCount;
    }
}

// Sends one event for the whole list, carrying its first entry; an empty list is reported as an
// unequip of slot 0.
void BunkerSkinManager::NotifySkillEquippedForPreset() {
    if (!_equippedSkills.empty())
        OnSkillEquipped.Emit(_equippedSkills.front().skinId, _equippedSkills.front().slotIndex);
    else
        OnSkillUnequipped.Emit(0);
}

engine::Task<BunkerSkinManager::PresetResult> BunkerSkinManager::ApplyPresetDataAsync(
    std::shared_ptr<BunkerSkillPresetData> data) {
    if (!data) co_return PresetResult::Failure("Invalid bunker skill preset data type");
    PresetResult result;
    // Must come before the clear below, or the backup would be empty.
    result.backupData = CapturePresetData();
    try {
        _equippedSkills.clear();
        ApplyBunkerSkillPresetInternal(*data, result);
        // The event follows the save, so a save that throws is reported in the result and
        // listeners hear nothing.
        co_await SaveBunkerSkinDataAsync();
        NotifySkillEquippedForPreset();
    } catch (const std::exception& error) {
        result.Fail(error.what());
    }
    co_return result;
}

// Runs the backup through the same id lookup and checks as a preset, and drops the skip counts.
engine::Task<> BunkerSkinManager::RollbackAsync(std::shared_ptr<BunkerSkillPresetData> backup) {
    if (!backup) co_return;
    try {
        _equippedSkills.clear();
        PresetResult ignored;
        ApplyBunkerSkillPresetInternal(*backup, ignored);
        co_await SaveBunkerSkinDataAsync();
        NotifySkillEquippedForPreset();
    } catch (const std::exception&) {
        // A rollback ends quietly: there is nothing further to fall back to.
    }
}

}  // namespace cb
