// The hero skins' skills in their three slots of three places: placing and removing, the automatic
// placement at unlock and rank-up, the migration of stored placements, the packing of each unit's
// skills into its lowest slots, the battle's queries and the loadout preset part.
#include <algorithm>

#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skill_slot_packing.h"
#include "meta/skins/skin_manager.h"

namespace cb {

namespace {

// One placed skill per skin: the higher level wins, the earlier one on a tie. True when one went.
template <class CarrierOf>
bool KeepOnePerSkin(std::vector<EquippedSkillData>& placed, CarrierOf carrierOf) {
    bool changed = false;
    // keptByGroup and groups run in step: the same position holds a skin's raw name and the index
    // of its surviving entry. Losers are only marked in the loop and removed afterwards, so the
    // indices stay valid.
    std::vector<size_t> keptByGroup;
    std::vector<std::string> groups;
    std::vector<bool> dropped(placed.size(), false);
    for (size_t i = 0; i < placed.size(); ++i) {
        const SkinDataSO* carrier = carrierOf(placed[i].skillID);
        // An entry that no hero row carries belongs to no skin, so it is never compared and stays
        // in the list.
        if (!carrier) continue;
        auto it = std::find(groups.begin(), groups.end(), carrier->SkinRawName());
        if (it == groups.end()) {
            groups.push_back(carrier->SkinRawName());
            keptByGroup.push_back(i);
            continue;
        }
        // A reference, so that assigning kept below also updates the survivor for later
        // comparisons.
        size_t& kept = keptByGroup[static_cast<size_t>(it - groups.begin())];
        // With levels 2, 5, 5 for one skin, the second entry displaces the first and the third
        // loses the tie, so the second remains, in its own slot and place.
        if (placed[i].skillLevel > placed[kept].skillLevel) {
            dropped[kept] = true;
            kept = i;
        } else {
            dropped[i] = true;
        }
        changed = true;
    }
    std::vector<EquippedSkillData> remaining;
    for (size_t i = 0; i < placed.size(); ++i)
        if (!dropped[i]) remaining.push_back(placed[i]);
    placed = std::move(remaining);
    return changed;
}

}  // namespace

using skill_slots::IsSlot;
// The slot checks here use the packing helpers' constants while callers see SkinManager's; the
// build stops if only one side is changed.
static_assert(SkinManager::kSlotCount == skill_slots::kSlotCount &&
              SkinManager::MaxSkillsPerSlot == skill_slots::kPlacesPerSlot);

const SkinSkillDataSO* SkinManager::GetSkillData(int32_t skillID) const {
    // Find gives a pointer to the stored pointer, or null for an unknown id, hence the second
    // dereference.
    const SkinSkillDataSO* const* skill = _skillDataDict.Find(skillID);
    return skill ? *skill : nullptr;
}

// A skill's id is the id of the hero row that carries it.
const SkinDataSO* SkinManager::GetSkillCarrier(int32_t skillID) const {
    const SkinDataSO* row = GetSkinData(skillID);
    // Weapon rows and hero rows without a skill share the id space, so finding a row is not
    // enough.
    return row && row->IsHeroSkin() && row->SkinSkill() ? row : nullptr;
}

std::vector<int32_t> SkinManager::EquippedSkillIds() const {
    std::vector<int32_t> ids;
    for (const EquippedSkillData& skill : _equippedSkills) ids.push_back(skill.skillID);
    return ids;
}

std::vector<EquippedSkillData> SkinManager::GetEquippedSkillsInSlot(int32_t slotIndex) const {
    return skill_slots::InSlot(_equippedSkills, slotIndex);
}

int32_t SkinManager::GetEquippedCountInSlot(int32_t slotIndex) const {
    return skill_slots::CountInSlot(_equippedSkills, slotIndex);
}

std::optional<EUnitType> SkinManager::GetSlotTargetUnit(int32_t slotIndex) const {
    // The first entry speaks for the whole slot, which relies on a slot holding skills of one unit
    // only. An empty slot and a skill without a row both give no unit, and EquipSkillAsync then
    // accepts any unit.
    const auto slot = GetEquippedSkillsInSlot(slotIndex);
    if (slot.empty()) return std::nullopt;
    const SkinSkillDataSO* skill = GetSkillData(slot.front().skillID);
    if (!skill) return std::nullopt;
    return skill->TargetUnitType();
}

engine::Task<bool> SkinManager::EquipSkillAsync(int32_t skillID, int32_t slotIndex) {
    // All checks come before the first change, so a refused call leaves the list, the listeners
    // and the save untouched.
    if (!IsSlot(slotIndex)) co_return false;
    const SkinSkillDataSO* skill = GetSkillData(skillID);
    if (!skill) co_return false;
    const SkinDataSO* carrier = GetSkillCarrier(skillID);
    // The very row that carries the skill must be owned. After a rank-up replaced that row, the
    // old rank's skill can no longer be placed.
    if (!carrier || !IsSkinUnlocked(carrier->SkinID())) co_return false;
    // A skill may stand only once across all slots, not just once in this one.
    for (const EquippedSkillData& placed : _equippedSkills)
        if (placed.skillID == skillID) co_return false;
    const auto target = GetSlotTargetUnit(slotIndex);
    if (target && *target != skill->TargetUnitType()) co_return false;
    // A negative answer means that the slot has no free place.
    const int32_t subIndex = skill_slots::FirstFreePlace(_equippedSkills, slotIndex);
    if (subIndex < 0) co_return false;
    // The level is the owned rank of the carrier row, not a value the caller supplies.
    _equippedSkills.push_back({skillID, GetSkinRank(carrier->SkinID()), slotIndex, subIndex});
    // Listeners hear of the change before the save is awaited, so they already see the new list
    // while it is still being written.
    RaiseSkillsEquipped();
    OnEquipmentStateChanged.Emit();
    co_await SaveSkinDataAsync();
    co_return true;
}

engine::Task<bool> SkinManager::UnequipSkillAsync(int32_t slotIndex, int32_t subIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    // The other entries keep their places: removing place 1 from 0, 1, 2 leaves 0 and 2, with a
    // gap that a later placement can fill.
    const size_t removed = std::erase_if(_equippedSkills, [&](const EquippedSkillData& s) {
        return s.slotIndex == slotIndex && s.subIndex == subIndex;
    });
    if (removed == 0) co_return false;
    RaiseSkillsEquipped();
    OnEquipmentStateChanged.Emit();
    co_await SaveSkinDataAsync();
    co_return true;
}

engine::Task<bool> SkinManager::UnequipSkillAsync(int32_t slotIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    const size_t removed =
        std::erase_if(_equippedSkills, [&](const EquippedSkillData& s) { return s.slotIndex == slotIndex; });
    // Clearing an empty slot counts as a failure and neither signals nor saves. Otherwise the
    // whole slot goes with one signal round and one save.
    if (removed == 0) co_return false;
    RaiseSkillsEquipped();
    OnEquipmentStateChanged.Emit();
    co_await SaveSkinDataAsync();
    co_return true;
}

std::vector<const SkinSkillDataSO*> SkinManager::GetUnlockedSkills() const {
    std::vector<const SkinSkillDataSO*> skills;
    for (const auto& [key, group] : GetSkinGroups(ESkinType::Hero)) {
        if (group.empty()) continue;
        // One row per skin is owned, so each group adds at most the skill of its current rank.
        const SkinDataSO* owned = GetOwnedRowOfGroup(group.front());
        if (!owned || !owned->SkinSkill()) continue;
        // Compares addresses, so a skill row shared by several groups is listed once.
        if (std::find(skills.begin(), skills.end(), owned->SkinSkill()) == skills.end())
            skills.push_back(owned->SkinSkill());
    }
    return skills;
}

std::vector<EquippedSkillData> SkinManager::GetEquippedSkillsForUnit(EUnitType unitType) const {
    std::vector<EquippedSkillData> skills;
    // The category query and HasEquippedSkillsForUnit go through here, so this one check silences
    // them too. The slot queries still show the placements.
    if (IsSuppressedMode()) return skills;
    // The match is exact: a skill whose target is kAllUnits is returned when asked for kAllUnits,
    // not for a particular unit.
    for (const EquippedSkillData& placed : _equippedSkills)
        if (const SkinSkillDataSO* skill = GetSkillData(placed.skillID);
            skill && skill->TargetUnitType() == unitType)
            skills.push_back(placed);
    return skills;
}

std::vector<EquippedSkinSkill> SkinManager::GetEquippedSkillsByCategoryForUnit(
    EUnitType unitType, ESkinSkillCategoryType category) const {
    std::vector<EquippedSkinSkill> skills;
    for (const EquippedSkillData& placed : GetEquippedSkillsForUnit(unitType))
        if (const SkinSkillDataSO* skill = GetSkillData(placed.skillID);
            skill && skill->GetSkillCategory() == category)
            skills.push_back({placed, skill, category});
    return skills;
}

// Stopping at the first match is enough while a skill stands only once. Neither a signal nor a
// save follows, so both are left to the caller.
void SkinManager::UpdateEquippedSkillLevel(int32_t skillID, int32_t level) {
    for (EquippedSkillData& placed : _equippedSkills)
        if (placed.skillID == skillID) {
            placed.skillLevel = level;
            return;
        }
}

engine::Task<> SkinManager::AutoEquipSkillForSkinAsync(int32_t skinID) {
    const SkinDataSO* row = GetSkinData(skinID);
    if (!row || !row->IsHeroSkin() || !row->SkinSkill()) co_return;
    const std::string group = row->SkinRawName();
    const int32_t rank = GetSkinRank(skinID);
    const SkinSkillDataSO* skill = row->SkinSkill();

    // A lower rank of the same skin gives its place to the new one.
    bool replaced = false;
    // The loop walks a copy because its body erases from and appends to _equippedSkills, which
    // would invalidate the iteration.
    const std::vector<EquippedSkillData> placedCopy = _equippedSkills;
    for (const EquippedSkillData& placed : placedCopy) {
        const SkinDataSO* carrier = GetSkillCarrier(placed.skillID);
        // An entry of equal or higher rank stays, so a skill that is already placed is not
        // replaced by itself.
        if (!carrier || carrier->SkinRawName() != group || GetSkinRank(carrier->SkinID()) >= rank) continue;
        std::erase_if(_equippedSkills,
                      [&](const EquippedSkillData& s) { return s.skillID == placed.skillID; });
        // Slot and place carry over, but the entry moves to the end of the list, and with it in
        // the order of the ids sent to listeners.
        _equippedSkills.push_back({skill->SkillID(), rank, placed.slotIndex, placed.subIndex});
        replaced = true;
    }
    if (replaced) {
        RaiseSkillsEquipped();
        co_await SaveSkinDataAsync();
        co_return;
    }
    // Reached when no lower rank was placed. If no slot is chosen, the skill stays unplaced; if it
    // is placed already, EquipSkillAsync refuses the duplicate.
    if (const auto slot = skill_slots::ChooseSlotFor(*this, skill->TargetUnitType()))
        co_await EquipSkillAsync(skill->SkillID(), *slot);
}

engine::Task<> SkinManager::MigrateEquippedSkillsToHighestRankAsync() {
    bool changed = false;
    // Each placed skill moves to the highest owned rank of its skin.
    for (EquippedSkillData& placed : _equippedSkills) {
        const SkinDataSO* carrier = GetSkillCarrier(placed.skillID);
        if (!carrier) continue;
        const SkinDataSO* best = nullptr;
        int32_t bestRank = 0;
        // All rows are searched, since the placed skill may belong to a rank the player no longer
        // owns.
        for (const auto& [id, row] : _skinDataDict) {
            if (!row->IsHeroSkin() || !row->SkinSkill() || row->SkinRawName() != carrier->SkinRawName())
                continue;
            const int32_t ownedRank = GetSkinRank(id);
            // Starting from 0 with a strict comparison, a row of rank 0 never wins. If no row
            // does, best stays null and the entry is left as stored.
            if (ownedRank > bestRank) {
                best = row;
                bestRank = ownedRank;
            }
        }
        if (best && best->SkinSkill()->SkillID() != placed.skillID) {
            // With rank 3 owned, an entry still naming the rank 1 skill gets the rank 3 skill's id
            // and level 3, in the same slot and place.
            placed.skillID = best->SkinSkill()->SkillID();
            placed.skillLevel = bestRank;
            changed = true;
        }
    }
    // Must follow the move above, which can turn entries of different ranks into the same skill,
    // and precede the packing, so that a duplicate takes up no place.
    if (KeepOnePerSkin(_equippedSkills, [this](int32_t skillID) { return GetSkillCarrier(skillID); }))
        changed = true;
    // Kept as a separate statement: joined to the check above with a short-circuiting "or", the
    // packing would be skipped whenever a duplicate was dropped.
    if (ConsolidateSlotsByUnit()) changed = true;
    if (changed) co_await SaveSkinDataAsync();
}

// Stored or preset entries beyond three per slot and unit are dropped before the packing.
bool SkinManager::ConsolidateSlotsByUnit() {
    // Works on the list in place and only reports whether it changed; saving is up to the caller.
    return skill_slots::PackByUnit(_equippedSkills, [this](const EquippedSkillData& placed) {
        const SkinSkillDataSO* skill = GetSkillData(placed.skillID);
        return skill ? std::optional<EUnitType>(skill->TargetUnitType()) : std::nullopt;
    });
}

// ---- loadout presets ----

std::shared_ptr<HeroSkillPresetData> SkinManager::CapturePresetData() const {
    auto data = std::make_shared<HeroSkillPresetData>();
    for (const EquippedSkillData& placed : _equippedSkills)
        data->equippedSkills.push_back(
            {placed.skillID, placed.skillLevel, placed.slotIndex, placed.subIndex});
    return data;
}

bool SkinManager::IsPresetDataEmpty(const HeroSkillPresetData* data) {
    // Null counts as empty, so callers need no check of their own.
    return !data || data->equippedSkills.empty();
}

std::shared_ptr<HeroSkillPresetData> SkinManager::DeepCopyPresetData(const HeroSkillPresetData* data) {
    // Null input gives an empty preset, never null.
    auto copy = std::make_shared<HeroSkillPresetData>();
    if (data) copy->equippedSkills = data->equippedSkills;
    return copy;
}

// A preset keeps the skill of the rank it was saved at; the skin's owned rank is placed instead, so
// a rank-up does not lose the skill from every other preset.
void SkinManager::ApplyHeroSkillPresetInternal(const HeroSkillPresetData& data, PresetResult& result) {
    // Entries are appended, so both callers clear the list first; saving and signalling are also
    // theirs.
    for (const EquippedSkillSaveData& entry : data.equippedSkills) {
        auto skip = [&](std::string_view text) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(engine::Compose(text, entry.skillID));
        };
        // Three reasons skip an entry: no skill or carrier row, no owned rank of the skin, or an
        // invalid slot. The others are still applied, and the reported id is the preset's own.
        const SkinDataSO* carrier = GetSkillData(entry.skillID) ? GetSkillCarrier(entry.skillID) : nullptr;
        if (!carrier) {
            skip("스킬 ID {0} (데이터 없음)");
            continue;
        }
        const SkinDataSO* owned = GetOwnedRowOfGroup(carrier);
        if (!owned || !owned->SkinSkill()) {
            skip("스킬 ID {0} (미해금)");
            continue;
        }
        if (!IsSlot(entry.slotIndex)) {
            skip("스킬 ID {0} (잘못된 슬롯)");
            continue;
        }
        // The stored level is ignored: a preset saved at rank 1 is placed with the rank 3 skill at
        // level 3 when rank 3 is owned.
        _equippedSkills.push_back(
            {owned->SkinSkill()->SkillID(), GetSkinRank(owned->SkinID()), entry.slotIndex, entry.subIndex});
        ++result.appliedCount;
    }
    ConsolidateSlotsByUnit();
}

engine::Task<SkinManager::PresetResult> SkinManager::ApplyPresetDataAsync(
    std::shared_ptr<HeroSkillPresetData> data) {
    if (!data) co_return PresetResult::Failure("Invalid hero skill preset data type");
    PresetResult result;
    // Must be captured before the list is cleared, because RollbackAsync restores from it.
    result.backupData = CapturePresetData();
    try {
        _equippedSkills.clear();
        ApplyHeroSkillPresetInternal(*data, result);
        co_await SaveSkinDataAsync();
        // Raised after the save, so listeners hear nothing of a preset whose save threw.
        RaiseSkillsEquipped();
    } catch (const engine::TaskCanceled&) {
        // Caught ahead of the general handler, so a cancellation travels on instead of being
        // reported as a failed preset.
        throw;
    } catch (const std::exception& error) {
        // The old placements are not put back here; the result carries the backup for a caller
        // that wants to roll back.
        result.Fail(error.what());
    }
    co_return result;
}

engine::Task<> SkinManager::RollbackAsync(std::shared_ptr<HeroSkillPresetData> backup) {
    // A null backup leaves everything as it is, whereas an empty one clears every slot.
    if (!backup) co_return;
    _equippedSkills.clear();
    PresetResult ignored;
    // The backup takes the same path as a preset, so its skills are again resolved to the ranks
    // owned now; the counts are of no use here.
    ApplyHeroSkillPresetInternal(*backup, ignored);
    co_await SaveSkinDataAsync();
    RaiseSkillsEquipped();
}

}  // namespace cb
