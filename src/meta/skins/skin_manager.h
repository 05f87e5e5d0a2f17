// The hero and weapon skins the player owns. Only what the shared widgets ask is declared so far.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "meta/skins/unit_skin_manager.h"
#include "player/currency/currency_type.h"

namespace cb {

class SkinDataSO;
class SkinSkillDataSO;
enum class ESkinSkillCategoryType : int32_t;

// One skin skill equipped for a unit, with its row and the row's category.
struct EquippedSkinSkillEntry {
    EquippedUnitSkinSkill skill;
    const SkinSkillDataSO* data = nullptr;
    ESkinSkillCategoryType category{};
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
    // The unit's equipped skin skills of one category, in slot order; empty in the Ark and duel
    // modes.
    std::vector<EquippedSkinSkillEntry> GetEquippedSkillsByCategoryForUnit(
        EUnitType unitType, ESkinSkillCategoryType category) const;
    float GetWeaponSkinHeroFinalDamageBonus() const;
    float GetHeroSkinCriticalDamageBonus() const;
    float GetHeroSkinUnitFinalDamageBonus(EUnitType unitType) const;
    float GetHeroSkinAllUnitFinalDamageBonus() const;
    // (skin id, skin type); (skin id, new rank).
    engine::Signal<int32_t, ESkinType> OnSkinEquipped;
    engine::Signal<int32_t, int32_t> OnSkinRankUp;
};

}  // namespace cb
