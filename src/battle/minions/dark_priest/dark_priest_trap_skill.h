// The DarkPriest's skill: a dark trap every period, near a random enemy when one is close, else at
// a random spot around the minion, inside the valid area. Each trap arms, flies onto an enemy and
// explodes; this skill deals the blast. Rarities add damage against healthy enemies, larger traps,
// traps that split into four small ones, repeated blasts on every Nth trap, and a chance to shorten
// every unit's cooldown. A follow-up trap (the apostle) jumps on from an armed trap while the
// Templer is deployed, when a delay for it is set.
//
// What outlives a blast (repeated blasts, splits, follow-ups, the trap callbacks) runs on the
// minion and ends with it; repeated blasts keep each enemy's life and spare a reused object.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "battle/minions/minion_skill.h"
#include "battle/units/enemy_handle.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/routine.h"
#include "engine/tasks/task.h"

namespace cb {

class MinionDarkConfigSO;
class MinionDarkTrapComponent;
class ObjectPoolManager;
template <class T>
class ObjectPool;

class DarkPriestTrapSkill : public BaseMinionSkill {
public:
    CB_MEMBER_ENUM(ESpawnSource, int32_t, Main = 0, Split = 1, Apostle = 2, Mythic = 3)

    static constexpr float kDefaultMinDistance = 0.3f;
    static constexpr float kDefaultNearEnemyRadius = 1;
    static constexpr int kMaxSplits = 4;
    static constexpr float kDefaultSplitScale = 0.5f;
    static constexpr float kDefaultTransitionSeconds = 1;
    static constexpr float kDefaultApostleDistance = 1.5f;
    static constexpr float kApostleFallbackFactor = 1.5f;
    static constexpr int kRandomSpotTries = 4;
    static constexpr float kMultiHitGapSeconds = 0.3f;
    static constexpr float kCooldownReduceWindow = 10;
    static constexpr int kOverlapCapacity = 64;

    EMinionSkillType SkillType() const override { return EMinionSkillType::DarkPriestTrap; }
    bool RequiresEnemyForSpecialSkill() const override { return false; }

    static void SetDarkConfig(MinionSkillContext* context, std::shared_ptr<const MinionDarkConfigSO> config);

    // For tests and the shots of the traps.
    engine::Vec2 PickRandomSpawnPosition(MinionSkillContext* context) const;
    engine::Vec2 ClampToValidArea(engine::Vec2 position, MinionSkillContext* context) const;
    float RangeMultiplier() const { return _rangeMultiplier; }
    float ApplyUncommonBonus(BaseEnemyController* enemy, float damage) const;

protected:
    void OnInitialize(MinionSkillContext* context) override;
    void OnSkillUpdate(MinionSkillContext* context) override;
    bool OnCanExecute(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    struct TrapFlags {
        float scale = 1;
        bool isSmall = false;
        bool canSplit = false;
        bool isApostleEligible = false;
        bool isMultiHit = false;
    };

    void CacheSkillParams(MinionSkillContext* context);
    const MinionDarkConfigSO* ResolveConfig(MinionSkillContext* context);
    BaseEnemyController* PickRandomEnemyInRange(engine::Vec2 origin, float range) const;
    MinionDarkTrapComponent* SpawnTrap(MinionSkillContext* context, engine::Vec2 position, bool isSmall,
                                       ESpawnSource source);
    void BindTrapCallbacks(MinionDarkTrapComponent* trap, MinionSkillContext* context, TrapFlags flags);
    void HandleExplosion(MinionSkillContext* context, engine::Vec2 position,
                         const std::vector<BaseEnemyController*>& hits, TrapFlags flags);
    static engine::Routine ApplyMultiHitAsync(BaseMinionController& host,
                                              std::shared_ptr<DarkPriestTrapSkill> self,
                                              std::shared_ptr<MinionSkillContext> context,
                                              engine::Vec2 position, std::vector<EnemyHandle> targets,
                                              float damage, float effectScale);
    void SpawnSplitTraps(MinionSkillContext* context, engine::Vec2 origin);
    static engine::Routine LaunchSplitTrapAsync(BaseMinionController& host,
                                                std::shared_ptr<DarkPriestTrapSkill> self,
                                                std::shared_ptr<MinionSkillContext> context,
                                                engine::Vec2 origin, engine::Vec2 target, float childScale);
    static engine::Task<> MoveTransitionEffectAsync(std::shared_ptr<const MinionDarkConfigSO> config,
                                                    engine::Vec2 startPos, engine::Vec2 endPos,
                                                    float scaleMultiplier, engine::CancelToken token);
    void ScheduleApostleAdditionalTrap(MinionSkillContext* context, MinionDarkTrapComponent* trap);
    static engine::Routine ApostleAdditionalTrapAsync(BaseMinionController& host,
                                                      std::shared_ptr<DarkPriestTrapSkill> self,
                                                      std::shared_ptr<MinionSkillContext> context,
                                                      engine::Ref<MinionDarkTrapComponent> trap, float delay,
                                                      std::shared_ptr<engine::CancelSource> cancel);
    engine::Vec2 PickApostleArrivalPosition(MinionSkillContext* context, engine::Vec2 start) const;
    void CancelApostleTimer(MinionDarkTrapComponent* trap);
    void CancelAllApostleTimers();
    static bool IsTemplerActive();
    void TryReduceAllUnitCooldowns();

    std::shared_ptr<const MinionDarkConfigSO> _config;
    float _spawnCooldown = 0;
    float _lastSpawnTime = -std::numeric_limits<float>::infinity();
    float _trapLifetime = 0;
    float _baseDetectionRadius = 0;
    float _baseExplosionRadius = 0;
    float _baseDamageCoef = 0;
    bool _hasUncommon = false;
    float _healthThreshold = 0;
    float _healthDamageBonus = 0;
    float _apostleSpawnDelay = 0;  // no table value feeds it: the follow-up stays off
    bool _hasRare = false;
    float _rangeMultiplier = 1;
    bool _hasEpic = false;
    float _splitOffset = 0;
    bool _hasLegendary = false;
    int _multiHitInterval = 1;
    int _multiHitCount = 1;
    int _trapSpawnCounter = 0;
    bool _hasMythic = false;
    float _cdReduceChance = 0;
    float _cdReduceAmount = 0;
    float _lastMythicCdReduceTime = -std::numeric_limits<float>::infinity();
    engine::Ref<ObjectPoolManager> _objectPoolManager;
    ObjectPool<MinionDarkTrapComponent>* _trapPool = nullptr;
    // Pending follow-ups, one per trap: the routine and the source that also stops its transition.
    struct ApostleTimer {
        engine::Ref<MinionDarkTrapComponent> trap;
        engine::Routine routine;
        std::shared_ptr<engine::CancelSource> cancel;
    };
    std::vector<ApostleTimer> _apostleTimers;
};

}  // namespace cb
