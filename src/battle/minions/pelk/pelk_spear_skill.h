// The Pelk's skill: every attack is a burst of spears thrown in step with the clips, each spear
// waiting for the clip's "OnSpearFire" (or "OnShield") event and going anyway after 3 s without it.
// Rarities add spears, a chance of an explosion where a spear hits and a cross strike at each
// spear's first hit; while Thor is on the field, a shield sweep in a cone opens every burst.
#pragma once
#include <cstdint>
#include <set>
#include <utility>

#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace cb {

class BaseEnemyController;
class MinionProjectile;

class PelkSpearSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultSpearPercent = 250;
    static constexpr float kEventTimeoutSeconds = 3;
    static constexpr float kAimWithoutTargetX = 5;
    static constexpr float kCrossHalfLength = 1.5f;  // with the radius, lines of 3.6 by 0.6
    static constexpr float kCrossRadius = 0.3f;

    EMinionSkillType SkillType() const override { return EMinionSkillType::PelkSpear; }
    bool IsExecuting() const override { return _isUsingSkillPhase; }
    bool UseAnimationEvent() const override { return true; }
    void OnAnimationEvent(const std::string& eventName) override;

    static void SetProjectilePrefab(MinionSkillContext* context, engine::Ref<MinionProjectile> spear);
    static void SetFirePoint(MinionSkillContext* context, engine::Ref<engine::Node> point);
    static void SetShieldAttackPoint(MinionSkillContext* context, engine::Ref<engine::Node> point);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext*) override { return !_isBurstExecuting; }
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    void CacheSkillParams(MinionSkillContext* context);
    static bool IsThorActive();
    static engine::Routine FireBurstAsync(BaseMinionController& host, std::shared_ptr<PelkSpearSkill> self,
                                          std::shared_ptr<MinionSkillContext> context,
                                          engine::Ref<engine::Node> target, bool doCone);
    void FireSpear(MinionSkillContext* context, engine::Vec2 aimPoint, float damage);
    void OnSpearHit(MinionSkillContext* context, engine::Vec2 at, bool& firstHitTriggered);
    void ExecuteConeAttack(MinionSkillContext* context, engine::Vec2 targetPosition);
    void ExecuteCrossAttack(engine::Vec2 centre, float damage, MinionSkillContext* context);
    void ApplyCrossLine(engine::Vec2 centre, engine::Vec2 direction, float damage,
                        MinionSkillContext* context, std::set<std::pair<const void*, uint32_t>>& hit);
    void EndBurst();

    float _damageCoefficient = kDefaultSpearPercent;
    bool _hasUncommon = false;
    float _coneDamageCoef = 0;
    float _coneAngle = 0;
    float _coneRadius = 0;
    bool _hasRare = false;
    float _widthBonus = 0;  // read from the table; nothing uses it yet
    bool _hasEpic = false;
    float _epicChance = 0;
    float _epicDamageCoef = 0;
    float _epicRadius = 0;
    int32_t _extraSpearCount = 0;
    bool _hasMythic = false;
    float _crossDamageCoef = 0;
    bool _isBurstExecuting = false;
    bool _isUsingSkillPhase = false;
    engine::Routine _burst;
    // The wait for the next spear or shield event: armed by the burst, met by the clip.
    bool _waitingForEvent = false;
    bool _eventArrived = false;
};

}  // namespace cb
