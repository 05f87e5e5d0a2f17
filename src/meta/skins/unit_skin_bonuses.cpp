// The unit skins' damage bonuses (percent) and the looks a worn skin gives its unit in battle. The
// Ark and duel modes get neither.
#include "core/assets/resource_utility.h"
#include "meta/skins/unit_skin_manager.h"
#include "modes/ark/ark_manager.h"

namespace cb {

// The row of the owned record's id; else the owned rank's row of the skin, else its first row.
const UnitSkinDataSO* UnitSkinManager::BonusRow(const UnlockedUnitSkinData& owned) const {
    if (const UnitSkinDataSO* row = FindRow(owned.skinId)) return row;
    const auto* rows = RowsOf(owned.groupKey);
    if (!rows) return nullptr;
    for (const UnitSkinDataSO* row : *rows)
        if (row->skinRank == owned.rank) return row;
    // RowsOf returns null for a group without rows, so front() has an element here. SetTable sorts
    // each group by rank, which makes it the lowest rank.
    return rows->front();
}

float UnitSkinManager::GetGlobalCriticalDamageBonus() const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    // Every owned skin counts, worn or not. Two owned skins whose rows carry 5 and 7 give 12.
    for (const auto& [key, owned] : _unlockedSkins)
        if (const UnitSkinDataSO* row = BonusRow(owned)) sum += row->effectValue1;
    return sum;
}

float UnitSkinManager::GetRaceDamageBonus(ERaceDamageType type) const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    // A skin adds its second effect only when that effect is for the race asked about.
    for (const auto& [key, owned] : _unlockedSkins)
        if (const UnitSkinDataSO* row = BonusRow(owned); row && row->effectType2 == type)
            sum += row->effectValue2;
    return sum;
}

float UnitSkinManager::GetSkillUnitDamageBonus(EUnitType unitType) const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    // Unlike the two sums above, this one needs the skill to be placed. GetSkinData turns the
    // placed id into the owned rank's row, so the value follows the rank.
    for (const EquippedUnitSkinSkill& placed : _equippedSkills)
        if (const UnitSkinDataSO* row = GetSkinData(placed.skinId); row && row->targetUnit == unitType)
            sum += row->skillValue;
    return sum;
}

std::pair<float, engine::OrderedMap<ERaceDamageType, float>>
UnitSkinManager::GetUnitSkinBonusSumsFromTopUnlockedGroups() const {
    std::pair<float, engine::OrderedMap<ERaceDamageType, float>> sums{0.0f, {}};
    if (ArkManager::IsArkModeOn()) return sums;
    for (const auto& [key, rows] : _unitSkinGroups) {
        const UnlockedUnitSkinData* owned = UnlockedRecord(key);
        if (!owned) continue;
        const UnitSkinDataSO* row = nullptr;
        // Only the row of exactly the owned rank counts. There is no fallback as in BonusRow: a
        // group without that row adds nothing.
        for (const UnitSkinDataSO* candidate : rows)
            if (candidate->skinRank == owned->rank) row = candidate;
        if (!row) continue;
        // Only values above zero are added, so a race with no positive bonus gets no entry in the
        // map.
        if (row->effectValue1 > 0) sums.first += row->effectValue1;
        if (row->effectValue2 > 0) sums.second[row->effectType2] += row->effectValue2;
    }
    return sums;
}

const UnitSkinResourceEntry* UnitSkinManager::GetSkinResource(const std::string& groupKey) const {
    return _skinResourceConfig ? _skinResourceConfig->GetEntry(groupKey) : nullptr;
}

const UnitSkinResourceEntry* UnitSkinManager::GetEquippedSkinResource(EUnitType unitType) const {
    // GetEquippedSkinId answers nothing in the suppressed modes, so the resources drop out there
    // as well.
    const auto key = GetEquippedSkinId(unitType);
    return key ? GetSkinResource(*key) : nullptr;
}

std::optional<std::string> UnitSkinManager::GetEquippedSkinProjectilePrefabPath(EUnitType unitType) const {
    if (IsSuppressedMode()) return std::nullopt;
    const int32_t* worn = _equippedSkins.Find(unitType);
    const UnitSkinDataSO* row = worn ? FindRow(*worn) : nullptr;
    // An empty path counts as no path, so callers get either a usable string or nothing.
    if (!row || row->animatorPath.empty()) return std::nullopt;
    return row->animatorPath;
}

std::string UnitSkinManager::GetUnitSkinSprite(const std::string& groupKey) {
    // The key names both the folder and the sprite: "archer_01" gives
    // "Sprites/Skin/Unit/archer_01/archer_01".
    return "Sprites/Skin/Unit/" + groupKey + "/" + groupKey;
}

}  // namespace cb
