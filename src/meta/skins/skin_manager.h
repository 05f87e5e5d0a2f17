// The hero and weapon skins the player owns. Only what the shared widgets ask is declared so far.
#pragma once
#include <optional>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/data/skin_rows.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "player/currency/currency_type.h"

namespace cb {

class SkinDataSO;
class SkinSkillDataSO;

// One of the player's equipped skin skills: which skill, at which level, in which slot.
struct EquippedSkillData {
    int32_t skillID = 0;
    int32_t skillLevel = 0;
    int32_t slotIndex = 0;
    int32_t subIndex = 0;
};

// An equipped skin skill with its row and category, as a battle unit reads it.
struct EquippedSkinSkill {
    EquippedSkillData equipped;
    const SkinSkillDataSO* skill = nullptr;
    ESkinSkillCategoryType category = ESkinSkillCategoryType::Unknown;
};

class SkinManager : public BaseManager {
public:
    // The rows of the first hero skin, then weapon skin, whose first row this currency unlocks or
    // ranks up; nothing when none matches.
    std::optional<std::vector<const SkinDataSO*>> GetSkinGroupByCurrencyType(ECurrencyType currency) const;

    // What the battle reads: the equipped hero and weapon skins and their bonuses (percentages).
    const SkinDataSO* GetEquippedWeaponSkinData() const;
    const SkinDataSO* GetEquippedHeroSkinData() const;
    bool HasEquippedSkillsForUnit(EUnitType unitType) const;
    float GetWeaponSkinHeroFinalDamageBonus() const;
    float GetHeroSkinCriticalDamageBonus() const;
    float GetHeroSkinUnitFinalDamageBonus(EUnitType unitType) const;
    float GetHeroSkinAllUnitFinalDamageBonus() const;
    // The equipped skills whose row targets the unit and has the category, in equip order.
    std::vector<EquippedSkinSkill> GetEquippedSkillsByCategoryForUnit(EUnitType unitType,
                                                                      ESkinSkillCategoryType category) const;
    // The hero or weapon skin row of that id, or none; whether the player owns that row.
    const SkinDataSO* GetSkinData(int32_t skinId) const;
    bool IsSkinUnlocked(int32_t skinId) const;
    // The owned skins of one type, one row per group.
    std::vector<const SkinDataSO*> GetUnlockedSkinsOnly(ESkinType skinType) const;
    // (skin id, skin type); (skin id, skin type); (skin id, new rank).
    engine::Signal<int32_t, ESkinType> OnSkinUnlocked;
    engine::Signal<int32_t, ESkinType> OnSkinEquipped;
    engine::Signal<int32_t, int32_t> OnSkinRankUp;
};

}  // namespace cb
