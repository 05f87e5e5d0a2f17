// The unit skins' skills in three slots of three places (one unit per slot, at most three skills
// per unit), their description text, the packing of each unit's skills into its lowest slots, and
// the loadout preset part.
#include <algorithm>

#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "core/text/korean_particles.h"
#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/text/line_breaks.h"
#include "engine/values/composite_format.h"
#include "engine/values/stable_sort.h"
#include "meta/skins/skill_slot_packing.h"
#include "meta/skins/unit_skin_manager.h"

namespace cb {

using skill_slots::IsSlot;
// The checks below use this class's own limits while the slot helpers count with theirs. If the
// two drifted apart, a slot could be reported free by one and full by the other, so a mismatch
// stops the build.
static_assert(UnitSkinManager::kSlotCount == skill_slots::kSlotCount &&
              UnitSkinManager::MaxSkillsPerSlot == skill_slots::kPlacesPerSlot);

// Looks at place 0 only. A slot whose place 0 was emptied while place 1 or 2 is still filled
// answers none here; GetEquippedSkillsInSlot shows what is left.
std::optional<EquippedUnitSkinSkill> UnitSkinManager::GetEquippedSkill(int32_t slotIndex) const {
    for (const EquippedUnitSkinSkill& skill : _equippedSkills)
        if (skill.slotIndex == slotIndex && skill.subIndex == 0) return skill;
    return std::nullopt;
}

std::vector<EquippedUnitSkinSkill> UnitSkinManager::GetEquippedSkillsInSlot(int32_t slotIndex) const {
    return skill_slots::InSlot(_equippedSkills, slotIndex);
}

int32_t UnitSkinManager::GetEquippedCountInSlot(int32_t slotIndex) const {
    return skill_slots::CountInSlot(_equippedSkills, slotIndex);
}

// EquipSkillAsync reads a negative answer as a full slot.
int32_t UnitSkinManager::GetNextAvailableSubIndex(int32_t slotIndex) const {
    return skill_slots::FirstFreePlace(_equippedSkills, slotIndex);
}

// The first entry speaks for the whole slot, because EquipSkillAsync refuses a second unit in it.
// An empty slot and an entry without a table row both answer none.
std::optional<EUnitType> UnitSkinManager::GetSlotTargetUnit(int32_t slotIndex) const {
    const auto slot = GetEquippedSkillsInSlot(slotIndex);
    if (slot.empty()) return std::nullopt;
    const UnitSkinDataSO* row = GetSkinData(slot.front().skinId);
    if (!row) return std::nullopt;
    return row->targetUnit;
}

// All checks run before the first change, so a refusal leaves the list, the bonuses and the save
// untouched. The signals go out before the save is awaited, so listeners already read the new list
// while the save is still pending.
engine::Task<bool> UnitSkinManager::EquipSkillAsync(int32_t id, int32_t slotIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    const UnitSkinDataSO* row = FindRow(id);
    if (!row || !IsSkinUnlocked(row->unitSkinId)) co_return false;
    for (const EquippedUnitSkinSkill& placed : _equippedSkills)
        if (placed.skinId == id) co_return false;
    const auto target = GetSlotTargetUnit(slotIndex);
    // An empty slot has no target and takes any unit.
    if (target && *target != row->targetUnit) co_return false;
    // The limit per unit counts over all slots, not just the chosen one. With two skills of a unit
    // in slot 0 and one in slot 2 the count is 3, and a fourth is refused although slot 2 has free
    // places.
    const auto sameUnit =
        std::count_if(_equippedSkills.begin(), _equippedSkills.end(), [&](const EquippedUnitSkinSkill& s) {
            const UnitSkinDataSO* placed = GetSkinData(s.skinId);
            return placed && placed->targetUnit == row->targetUnit;
        });
    if (sameUnit >= MaxSkillsPerSlot) co_return false;
    const int32_t place = GetNextAvailableSubIndex(slotIndex);
    if (place < 0) co_return false;
    _equippedSkills.push_back({id, slotIndex, place});
    _bonusVersion.Bump();
    OnSkillEquipped.Emit(id, slotIndex);
    OnEquipmentStateChanged.Emit();
    co_await SaveUnitSkinDataAsync();
    co_return true;
}

engine::Task<bool> UnitSkinManager::EquipSkillAsync(std::string groupKey, int32_t slotIndex) {
    const UnitSkinDataSO* row = GetSkinData(groupKey);
    if (!row) co_return false;
    co_return co_await EquipSkillAsync(row->id, slotIndex);
}

engine::Task<> UnitSkinManager::AutoEquipSkillForSkinAsync(int32_t id) {
    const UnitSkinDataSO* row = FindRow(id);
    if (!row) co_return;
    for (const EquippedUnitSkinSkill& placed : _equippedSkills)
        if (placed.skinId == id) co_return;
    // The answer of EquipSkillAsync is dropped: its checks still apply, so a skin that is not
    // owned is quietly left unplaced. No slot chosen means nothing happens.
    if (const auto slot = skill_slots::ChooseSlotFor(*this, row->targetUnit))
        co_await EquipSkillAsync(id, *slot);
}

// The other skills of the slot keep their places, so taking out place 1 of three leaves 0 and 2. A
// place number that no entry holds, in range or not, answers false.
engine::Task<bool> UnitSkinManager::UnequipSkillAsync(int32_t slotIndex, int32_t subIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    auto it = std::find_if(
        _equippedSkills.begin(), _equippedSkills.end(),
        [&](const EquippedUnitSkinSkill& s) { return s.slotIndex == slotIndex && s.subIndex == subIndex; });
    if (it == _equippedSkills.end()) co_return false;
    _equippedSkills.erase(it);
    _bonusVersion.Bump();
    OnSkillUnequipped.Emit(slotIndex);
    OnEquipmentStateChanged.Emit();
    co_await SaveUnitSkinDataAsync();
    co_return true;
}

// Clears the whole slot with one signal and one save, however many skills it held.
engine::Task<bool> UnitSkinManager::UnequipSkillAsync(int32_t slotIndex) {
    if (!IsSlot(slotIndex)) co_return false;
    if (std::erase_if(_equippedSkills,
                      [&](const EquippedUnitSkinSkill& s) { return s.slotIndex == slotIndex; }) == 0)
        co_return false;
    _bonusVersion.Bump();
    OnSkillUnequipped.Emit(slotIndex);
    OnEquipmentStateChanged.Emit();
    co_await SaveUnitSkinDataAsync();
    co_return true;
}

// Entries beyond three per slot and unit (a damaged record or a crafted preset) are dropped
// before the packing.
bool UnitSkinManager::ConsolidateSlotsByUnit() {
    // Moves the version even when the packing changes nothing; the cost is only that the bonuses
    // are worked out again.
    _bonusVersion.Bump();
    return skill_slots::PackByUnit(_equippedSkills, [this](const EquippedUnitSkinSkill& placed) {
        const UnitSkinDataSO* row = FindRow(placed.skinId);
        return row ? std::optional<EUnitType>(row->targetUnit) : std::nullopt;
    });
}

std::string UnitSkinManager::GetUnitName(EUnitType unitType) { return TextUtility::GetUnitName(unitType); }

std::string UnitSkinManager::GetEffectDescription(const UnitSkinDataSO* row) const {
    if (!row) return {};
    std::string text = LocalizationManager::GetLocalizedText(row->skillDescription);
    // The text files write named placeholders with doubled braces, as every literal brace.
    auto replace = [&text](std::string_view name, const std::string& value) {
        // The doubled form must go first. Replacing "{value}" first would turn "{{value}}" into
        // "{5}" for a value of 5 and leave stray braces in the sentence.
        TextUtility::ReplaceAll(text, "{{" + std::string(name) + "}}", value);
        TextUtility::ReplaceAll(text, "{" + std::string(name) + "}", value);
    };
    // The unit's name fills the sentence as one word: Chinese and Japanese would part it anywhere.
    TextUtility::ReplaceAll(text, "{0}", engine::line_breaks::AsOneWord(GetUnitName(row->targetUnit)));
    // At most two decimals, without trailing zeros: 12.5 gives "12.5" and 12 gives "12".
    replace("value", engine::FormatValue(row->skillValue, "0.##"));
    // Matches the single and the doubled form alike. When the skill is not a card skill or the
    // card is not found, the placeholder stays in the text.
    const bool namesCard = text.find("cardname}") != std::string::npos;
    if (namesCard && row->skinSkillType == EUnitSkinSkillType::Card && row->cardID > 0)
        if (auto cards = GetManager<CardManager>())
            if (const CardDataSO* card = cards->GetCardData(row->cardID))
                replace("cardname", LocalizationManager::GetLocalizedText(card->cardName));
    // Runs last, because the right particle depends on the ending of the word put in before it.
    return ChooseKoreanParticles(std::move(text));
}

// ---- loadout presets ----

std::shared_ptr<UnitSkillPresetData> UnitSkinManager::CapturePresetData() const {
    auto data = std::make_shared<UnitSkillPresetData>();
    for (const EquippedUnitSkinSkill& placed : _equippedSkills)
        data->equippedSkills.push_back({placed.skinId, placed.slotIndex, placed.subIndex});
    return data;
}

bool UnitSkinManager::IsPresetDataEmpty(const UnitSkillPresetData* data) {
    return !data || data->equippedSkills.empty();
}

// Null gives an empty preset, never a null pointer.
std::shared_ptr<UnitSkillPresetData> UnitSkinManager::DeepCopyPresetData(const UnitSkillPresetData* data) {
    auto copy = std::make_shared<UnitSkillPresetData>();
    if (data) copy->equippedSkills = data->equippedSkills;
    return copy;
}

// Adds to the current list, so callers clear it first. An entry that cannot be placed is counted
// and named in the result, and the rest still go in.
void UnitSkinManager::ApplyUnitSkillPresetInternal(const UnitSkillPresetData& data, PresetResult& result) {
    for (const EquippedUnitSkinSkillSaveData& entry : data.equippedSkills) {
        const UnitSkinDataSO* stored = FindRow(entry.skinId);
        // A preset keeps the id of the rank owned when it was captured, so the entry is led
        // through its skin to the rank owned now. If row 102 was stored and the player has since
        // reached row 104 of the same skin, 104 is placed.
        const UnlockedUnitSkinData* owned = stored ? UnlockedRecord(stored->unitSkinId) : nullptr;
        const int32_t id = owned ? owned->skinId : 0;
        // Zero covers both an id missing from the table and a skin that is not owned.
        if (id == 0) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(engine::Compose("유닛 스킨 ID {0} (미해금)", entry.skinId));
            continue;
        }
        const UnitSkinDataSO* row = FindRow(id);
        if (!row) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(
                engine::Compose("유닛 스킨 ID {0} (데이터 없음)", entry.skinId));
            continue;
        }
        if (!IsSlot(entry.slotIndex)) {
            ++result.skippedCount;
            result.skippedItemNames.push_back(row->unitSkinId + " (잘못된 슬롯)");
            continue;
        }
        _equippedSkills.push_back({id, entry.slotIndex, entry.subIndex});
        ++result.appliedCount;
    }
    // Packs once after the loop, since it needs the full list to gather each unit's skills.
    ConsolidateSlotsByUnit();
}

// One signal stands for the whole change: the first entry's, or slot 0 as emptied when nothing is
// placed.
void UnitSkinManager::AnnounceSlotsForPreset() {
    if (_equippedSkills.empty())
        OnSkillUnequipped.Emit(0);
    else
        OnSkillEquipped.Emit(_equippedSkills.front().skinId, _equippedSkills.front().slotIndex);
}

engine::Task<UnitSkinManager::PresetResult> UnitSkinManager::ApplyPresetDataAsync(
    std::shared_ptr<UnitSkillPresetData> data) {
    if (!data) co_return PresetResult::Failure("Invalid unit skill preset data type");
    PresetResult result;
    // Must be taken before the list is cleared. A failure further down does not restore the list
    // itself; the caller has this copy to pass to RollbackAsync.
    result.backupData = CapturePresetData();
    try {
        _equippedSkills.clear();
        // The packing bumps again, but only at the end; this one covers the cleared list if
        // applying throws earlier.
        _bonusVersion.Bump();
        ApplyUnitSkillPresetInternal(*data, result);
        co_await SaveUnitSkinDataAsync();
        AnnounceSlotsForPreset();
    } catch (const engine::TaskCanceled&) {
        // A cancellation travels on to the caller instead of turning into a failed result.
        throw;
    } catch (const std::exception& error) {
        result.Fail(error.what());
    }
    co_return result;
}

// Takes the same path as applying, so ranks are resolved anew and the skip counts are thrown away.
// An empty backup clears all slots, while a null one leaves them as they are.
engine::Task<> UnitSkinManager::RollbackAsync(std::shared_ptr<UnitSkillPresetData> backup) {
    if (!backup) co_return;
    try {
        _equippedSkills.clear();
        _bonusVersion.Bump();
        PresetResult ignored;
        ApplyUnitSkillPresetInternal(*backup, ignored);
        co_await SaveUnitSkinDataAsync();
        AnnounceSlotsForPreset();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception&) {
        // A rollback ends quietly: there is nothing further to fall back to.
    }
}

}  // namespace cb
