// The contract between a battle minion and its skill, and the base every skill kind derives from.
// The controller hands the skill its context once, then each frame asks whether it is executing,
// lets it update, asks whether it can act and, if so, has it act on the chosen target. The base
// gates on range and the normal attack's cooldown, stamps the attack time, and offers the kinds one
// minion hit's damage, target search, single and area damage and effect playback.
//
// Skills live behind shared handles: a routine running on the minion keeps its skill alive until
// the minion is gone, and a skill's cleanup stops what it started.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/damage/damage_types.h"
#include "battle/flow/effects/effect_data.h"
#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "meta/minions/minion_types.h"

namespace engine {
class Node;
}

namespace cb {

class BaseMinionController;
class MinionProjectile;
class MinionSkillContext;
class MinionSkillEffectMappingSO;
struct MinionSkillDataSO;

class IMinionSkill {
public:
    virtual ~IMinionSkill() = default;
    virtual bool IsExecuting() const = 0;
    virtual void Initialize(MinionSkillContext* context) = 0;
    virtual bool CanExecute(MinionSkillContext* context) = 0;
    virtual void Execute(MinionSkillContext* context, engine::Node* target) = 0;
    virtual void OnUpdate(MinionSkillContext* context) = 0;
    virtual void Cleanup() = 0;
    virtual void OnAnimationEvent(const std::string& eventName) = 0;
    virtual bool UseAnimationEvent() const = 0;
    virtual float GetSpecialSkillCooldown(MinionSkillContext* context) = 0;
};

class BaseMinionSkill : public IMinionSkill, public std::enable_shared_from_this<BaseMinionSkill> {
public:
    static constexpr float kDefaultCriticalMultiplier = 1.5f;

    virtual EMinionSkillType SkillType() const = 0;
    bool IsExecuting() const override { return false; }
    bool UseAnimationEvent() const override { return false; }
    virtual bool RequiresEnemyForSpecialSkill() const { return true; }
    float GetSpecialSkillCooldown(MinionSkillContext* context) override;
    void Initialize(MinionSkillContext* context) override;
    bool CanExecute(MinionSkillContext* context) override;
    void Execute(MinionSkillContext* context, engine::Node* target) override;
    void OnUpdate(MinionSkillContext* context) override;
    void Cleanup() override;
    void OnAnimationEvent(const std::string&) override {}

    bool IsInitialized() const { return _isInitialized; }

    // The hit effect that the mapping asset names for this skill type.
    EEffectType GetHitEffectType() const;
    // The mapping asset, loaded the first time any skill asks (a missing asset is not retried).
    static const MinionSkillEffectMappingSO* EffectMapping();
    static void ResetEffectMapping();

protected:
    virtual void OnInitialize(MinionSkillContext*) {}
    virtual bool OnCanExecute(MinionSkillContext*) { return true; }
    virtual void OnExecute(MinionSkillContext* context, engine::Node* target) = 0;
    virtual void OnSkillUpdate(MinionSkillContext*) {}
    virtual void OnCleanup() {}

    // One minion hit; a zero target position takes the current target's. Chance in percent.
    static MinionDamageResult CalculateDamageResult(MinionSkillContext* context, engine::Vec2 targetPosition,
                                                    float criticalChance, float criticalMultiplier);
    static MinionDamageResult CalculateDamageResultWithCoefficient(MinionSkillContext* context,
                                                                   float damageCoefficient,
                                                                   engine::Vec2 targetPosition,
                                                                   float criticalChance,
                                                                   float criticalMultiplier);
    // The final damage of one hit that does not crit.
    static float CalculateDamage(MinionSkillContext* context, engine::Vec2 targetPosition);
    static float CoefficientDamage(MinionSkillContext* context, float damageCoefficient);
    // The nearest visible enemy within the row's range of the minion.
    static engine::Node* FindTarget(MinionSkillContext* context);
    int ApplyAreaDamage(engine::Vec2 center, float radius, float damage, EUnitRaceType raceType,
                        MinionSkillContext* context, bool playHitEffect) const;
    bool ApplySingleDamage(engine::Node* target, float damage, EUnitRaceType raceType,
                           MinionSkillContext* context, bool playHitEffect) const;
    int ApplyAreaDamageWithLogging(engine::Vec2 center, float radius, const MinionDamageResult& damageResult,
                                   EUnitRaceType raceType, MinionSkillContext* context,
                                   float skillCoefficient, bool isSkillActive, bool playHitEffect) const;
    void PlayHitEffect(engine::Vec2 position, EEffectType effectTypeOverride = EEffectType::None) const;
    static void PlayEffect(EEffectType effectType, engine::Vec2 position,
                           engine::Node* followTarget = nullptr);
    static void PlayEffectWithScale(EEffectType effectType, engine::Vec2 position, engine::Vec2 scale);

    // Every living enemy within the radius, stealthed ones too, takes the damage (no hit effect);
    // the minion is the damage's source. Returns the count.
    static int ApplyAreaDamageWithStealth(engine::Vec2 center, float radius, float damage,
                                          EUnitRaceType raceType, MinionSkillContext* context);
    // The template stored under the key, else under the fallback key.
    static MinionProjectile* ShotTemplate(MinionSkillContext* context, const char* key,
                                          const char* fallbackKey = nullptr);
    // The position of the first point stored under the keys, else the minion's.
    static engine::Vec2 PointOr(MinionSkillContext* context, const char* key,
                                const char* fallbackKey = nullptr);
    // A homing shot from the template at the target carrying the damage, the row's race and id.
    static MinionProjectile* LaunchAt(MinionSkillContext* context, MinionProjectile* shotTemplate,
                                      engine::Vec2 start, engine::Node* target, float damage);
    // The trigger stored under the key, set on the animator stored by the kind.
    static void SetStoredTrigger(MinionSkillContext* context, const char* triggerKey);
    // The host that runs a skill's timed routines: the minion's controller.
    static BaseMinionController* Host(MinionSkillContext* context);

    // The special rows that apply at the minion's rarity, in list order.
    static std::vector<const MinionSkillDataSO*> SpecialRows(MinionSkillContext* context);

    template <class T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

private:
    bool _isInitialized = false;
};

}  // namespace cb
