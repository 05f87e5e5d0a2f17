// The hero and weapon skins' damage bonuses (percent). Every owned row counts, worn or not; the
// overview sums count only the top owned row of each skin. The Ark and duel modes get none.
#include "meta/skins/skin_manager.h"

namespace cb {

// Asks each owned weapon row for its bonus at the rank in the owned record, so two rows giving 5
// and 3 yield 8. A record whose id has no row adds nothing.
float SkinManager::GetWeaponSkinHeroFinalDamageBonus() const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    for (const auto& [id, owned] : _unlockedSkins)
        if (const SkinDataSO* row = GetSkinData(id); row && row->IsWeaponSkin())
            sum += row->GetWeaponFinalDamageBonus(owned.rank);
    return sum;
}

float SkinManager::GetHeroSkinCriticalDamageBonus() const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    for (const auto& [id, owned] : _unlockedSkins)
        if (const SkinDataSO* row = GetSkinData(id); row && row->IsHeroSkin())
            sum += row->GetCriticalDamageBonus(owned.rank);
    return sum;
}

// The target type must match exactly. A row aimed at kAllUnits counts only when kAllUnits itself
// is asked for, never within the sum of a single unit type.
float SkinManager::GetHeroSkinUnitFinalDamageBonus(EUnitType unitType) const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    for (const auto& [id, owned] : _unlockedSkins)
        if (const SkinDataSO* row = GetSkinData(id);
            row && row->IsHeroSkin() && row->TargetUnitType() == unitType)
            sum += row->GetUnitFinalDamageBonus(owned.rank);
    return sum;
}

float SkinManager::GetHeroSkinAllUnitFinalDamageBonus() const {
    return GetHeroSkinUnitFinalDamageBonus(kAllUnits);
}

// The owned row with the highest owned rank, then rarity, then the lowest id.
const SkinDataSO* SkinManager::TopOwnedRow(const std::vector<const SkinDataSO*>& group) const {
    // Stays null when no row of the group is owned, so callers must test the result. Rank is taken
    // from the owned record and outweighs rarity: rank 3 with rarity 1 beats rank 2 with rarity 4.
    const SkinDataSO* top = nullptr;
    for (const SkinDataSO* row : group) {
        if (!IsSkinUnlocked(row->SkinID())) continue;
        if (!top) {
            top = row;
            continue;
        }
        const int32_t rank = GetSkinRank(row->SkinID()), topRank = GetSkinRank(top->SkinID());
        if (rank != topRank) {
            if (rank > topRank) top = row;
        } else if (row->SkinRarity() != top->SkinRarity()) {
            if (row->SkinRarity() > top->SkinRarity()) top = row;
        } else if (row->SkinID() < top->SkinID()) {
            top = row;
        }
    }
    return top;
}

// groupKey decides which rows count as one skin, and so how many bonuses are added. Within a
// group, owned rows at ranks 2 and 4 add only the rank 4 bonus.
float SkinManager::GetTotalWeaponFinalDamageBonusFromTopUnlockedGroups(ESkinGroupKey groupKey) const {
    if (IsSuppressedMode()) return 0;
    float sum = 0;
    for (const auto& [key, group] : GetSkinGroups(ESkinType::Weapon, groupKey))
        if (const SkinDataSO* top = TopOwnedRow(group))
            sum += top->GetWeaponFinalDamageBonus(GetSkinRank(top->SkinID()));
    return sum;
}

engine::OrderedMap<EUnitType, SkinManager::HeroBonusSum>
SkinManager::GetHeroSkinBonusSumsFromTopUnlockedGroups(ESkinGroupKey groupKey) const {
    engine::OrderedMap<EUnitType, HeroBonusSum> sums;
    if (IsSuppressedMode()) return sums;
    for (const auto& [key, group] : GetSkinGroups(ESkinType::Hero, groupKey)) {
        const SkinDataSO* top = TopOwnedRow(group);
        if (!top) continue;
        // Indexing creates the entry on first use, so groups aimed at the same type add up, 4 and
        // 6 to 10. A type without an owned group has no key in the result.
        HeroBonusSum& sum = sums[top->TargetUnitType()];
        const int32_t rank = GetSkinRank(top->SkinID());
        sum.unitFinalDamageBonusSum += top->GetUnitFinalDamageBonus(rank);
        sum.criticalDamageBonusSum += top->GetCriticalDamageBonus(rank);
    }
    return sums;
}

}  // namespace cb
