// DazuVazi's skill: bursts of straight shots in a small random spread at the target, the first half
// a second after the attack starts and the rest a tenth apart, from a start point and direction
// fixed for the burst. Rarities add shots, piercing (more of it while the Carrier is on the field),
// splitting shots, damage that stacks on the same enemy and extra damage.
#pragma once
#include <cstdint>
#include <map>
#include <utility>

#include "battle/minions/minion_skill.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace cb {

class BaseEnemyController;
class MinionProjectile;

class DazuVaziProjectileSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultShots = 3;
    static constexpr float kDefaultCoefficient = 100;
    static constexpr float kDefaultSpreadLow = -20;
    static constexpr float kDefaultSpreadHigh = 20;
    static constexpr float kDefaultSplitCoefficient = 50;
    static constexpr float kBurstLeadSeconds = 0.5f;
    static constexpr float kShotGapSeconds = 0.1f;

    EMinionSkillType SkillType() const override { return EMinionSkillType::DazuVaziProjectile; }
    bool IsExecuting() const override { return _isBurstExecuting; }

    static void SetProjectilePrefab(MinionSkillContext* context, engine::Ref<MinionProjectile> shot);
    static void SetSplitProjectilePrefab(MinionSkillContext* context, engine::Ref<MinionProjectile> shot);
    static void SetFirePoint(MinionSkillContext* context, engine::Ref<engine::Node> point);

protected:
    void OnInitialize(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext*) override { return !_isBurstExecuting; }
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    void ResetParameters();
    static engine::Routine FireBurstAsync(BaseMinionController& host,
                                          std::shared_ptr<DazuVaziProjectileSkill> self,
                                          std::shared_ptr<MinionSkillContext> context,
                                          engine::Ref<engine::Node> target);
    void FireProjectile(MinionSkillContext* context, MinionProjectile* shotTemplate, engine::Vec2 start,
                        engine::Vec2 direction, engine::Node* target, float damage, int32_t pierce);
    void OnProjectileHit(MinionSkillContext* context, BaseEnemyController* enemy, engine::Vec2 position,
                         float baseDamage);
    void SpawnSplitProjectiles(MinionSkillContext* context, engine::Vec2 origin);
    static bool IsCarrierOnField();
    void EndBurst();

    bool _hasUncommon = false;
    float _splitChance = 0;
    int32_t _splitCount = 0;
    float _splitDamageCoef = kDefaultSplitCoefficient;
    float _uncommonPierceBonus = 0;
    int32_t _rareBonusShots = 0;
    bool _hasEpic = false;
    float _epicStackPerHit = 0;
    float _epicMaxStack = 0;
    int32_t _legendaryPierce = 0;
    float _mythicDmgBonus = 0;
    float _mythicKnockback = 0;  // read from the table; no step applies it
    std::map<std::pair<const void*, uint32_t>, int32_t> _epicHitCounts;  // per enemy life
    bool _isBurstExecuting = false;
    engine::Routine _burst;
};

}  // namespace cb
