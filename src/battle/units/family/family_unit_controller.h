// The shape shared by the seven units that fight with areas, missiles, shells, storms, shurikens
// and winds: how each reads its upgrade parameter, the horde dungeon's daily buffs, its chips and
// skin skills, which relic ranks it takes, its animation triggers, and the chip's extra attacks
// that roll after an attack. Each unit keeps its own attack and only states its differences here.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "battle/mode/horde_buff_effect.h"
#include "battle/units/unit_controller.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/skin_manager.h"

namespace cb {

class FamilyUnitController : public UnitController {
public:
    // How long the extra attacks wait: before the first attempt, then between attempts or after
    // each attempt that attacked.
    enum class EAdditionalPause { BetweenAttempts, AfterHit, None };
    struct AdditionalAttackTiming {
        int32_t startDelayMs = 500;
        int32_t pauseMs = 300;
        EAdditionalPause pause = EAdditionalPause::BetweenAttempts;
    };

    // Whether the horde dungeon's daily buffs apply to this battle.
    virtual bool IsHordeDungeonContext() const;

    // Rolls the chip's extra attacks and returns at once; the routine runs on by itself.
    void TryTriggerAdditionalAttacks();
    // The same routine over given chip effects, for callers that already hold them.
    engine::Task<> RunAdditionalAttacks(std::vector<AppliedChipEffect> effects);

    // The relic ranks that carry a skill step; rows of other ranks change nothing.
    static bool IsRelicStepRank(const RelicSkillDataData& row);

protected:
    virtual AdditionalAttackTiming GetAdditionalAttackTiming() const { return {}; }
    virtual EnemyRef PickAdditionalAttackTarget() { return GetNearestEnemy(); }
    // Makes one extra attack on a live target; completes when the unit may go on.
    virtual engine::Task<> MakeAdditionalAttack(EnemyRef target) = 0;
    // Ends the extra attacks with the unit's own attack (a cancelled wait ends the routine).
    virtual engine::CancelToken AdditionalAttackToken() const { return {}; }

    // The unit's upgrade row at its level: the parameter's number, or none when the upgrade
    // service, the row or the parameter is missing or the text is no number.
    std::optional<float> ReadUpgradeParameter(std::string_view name) const;
    // A horde buff's value (an integer percent) while the buff is active in this battle.
    std::optional<int32_t> HordeBuffValue(HordeBuffEffectType effectType) const;
    // The race's cooldown buff, whatever race the unit's row names: the cooldown shrinks by it.
    void ApplyHordeCooldownBuff(HordeBuffEffectType raceBuff);

    // The unit's chips on its own half of the field.
    ChipEffectManager* GetChipEffectManager() const;
    float ChipEffectTotal(EChipEffectType type) const;
    float ChipSubEffectTotal(EChipEffectType type) const;
    bool HasChipEffect(EChipEffectType type) const;
    std::vector<AppliedChipEffect> ChipEffectsOfType(EChipEffectType type) const;

    // The player's equipped skin skills of one category for this unit, in equip order.
    std::vector<EquippedSkinSkill> SkinSkills(ESkinSkillCategoryType category) const;
    // The first entry's value, the sum of the values, the largest skill level; counts truncate.
    static int32_t FirstSkinValue(const std::vector<EquippedSkinSkill>& skills);
    static int32_t SumSkinValues(const std::vector<EquippedSkinSkill>& skills);
    static int32_t LargestSkinValue(const std::vector<EquippedSkinSkill>& skills);
    static int32_t LargestSkinLevel(const std::vector<EquippedSkinSkill>& skills);

    // Sets the animator trigger of one of the unit's own states; other names, a missing animator
    // and an animator's error are ignored.
    void SetAnimationState(std::string_view state);
    virtual std::span<const std::string_view> AnimationStates() const {
        static constexpr std::string_view kStates[] = {"Idle", "Attack"};
        return kStates;
    }

    // Runs the base's ultra energy step; true when it has just switched the mode on, so that the
    // unit applies its bonus once.
    bool EnterUltraEnergyMode();

    // Whether the routine may go on: the unit still exists and lives.
    bool StillFighting() const { return !IsDestroyed() && IsAlive(); }
};

}  // namespace cb
