// The Ghost's skill. When an enemy comes within range a sniping cycle starts: for a few seconds it
// shoots one enemy after another, always the unshot one nearest to the bunker, each shot landing
// 0.9 s after it is fired. Rarities add a weakness mark, damage that stacks from cycle to cycle,
// faster shots, damage over time on marked enemies and a longer mark; with the Ninja on the field
// a marked enemy bursts when its mark ends or it dies.
//
// Shots, marks and bursts keep the enemy's life (object and spawn version): an enemy object that
// its pool hands out again meanwhile is another enemy and takes none of them.
#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/minions/minion_skill.h"
#include "battle/units/enemy_handle.h"
#include "engine/object/ref.h"
#include "engine/tasks/routine.h"

namespace engine {
class Animator;
}

namespace cb {

class BaseController;

class GhostSniperSkill : public BaseMinionSkill {
public:
    static constexpr float kDefaultCycleCooldown = 12;
    static constexpr float kDefaultInterval = 0.8f;
    static constexpr float kDefaultDamagePercent = 1200;
    static constexpr float kDefaultCycleDuration = 4;
    static constexpr float kDefaultBurstPercent = 2000;
    static constexpr float kDefaultStackPercent = 40;
    static constexpr float kDefaultStackCap = 400;
    static constexpr float kDefaultEpicCut = 0.25f;
    static constexpr float kDefaultDotPercent = 1000;
    static constexpr float kDefaultMarkFactor = 150;
    static constexpr float kMinInterval = 0.1f;
    static constexpr float kDefaultWeaknessDuration = 3;
    static constexpr float kShotFlightSeconds = 0.9f;
    static constexpr float kCycleTailSeconds = 0.5f;
    static constexpr float kSearchRange = 9999;
    static constexpr float kBurstRadius = 2;

    struct SkillParams {
        float cycleCooldown = kDefaultCycleCooldown;
        float attackInterval = kDefaultInterval;
        float damageCoef = kDefaultDamagePercent;
        float cycleDuration = kDefaultCycleDuration;
        float weaknessDuration = 0;
        float weaknessAreaCoef = kDefaultBurstPercent;
        float rareStackPercent = 0;
        float rareMaxStack = 0;
        float legendaryDotCoef = 0;
        bool hasWeakness = false;
        bool hasLegendaryDot = false;
        bool isAssassinDeployed = false;
    };

    EMinionSkillType SkillType() const override { return EMinionSkillType::GhostSniper; }
    bool IsExecuting() const override { return _isExecutingCycle; }
    float GetSpecialSkillCooldown(MinionSkillContext* context) override { return GetCycleCooldown(context); }
    bool CanExecute(MinionSkillContext* context) override;

    static float GetCycleCooldown(MinionSkillContext* context);
    SkillParams CalculateSkillParams(MinionSkillContext* context) const;

protected:
    void OnInitialize(MinionSkillContext* context) override;
    void OnExecute(MinionSkillContext* context, engine::Node* target) override;
    void OnCleanup() override;

private:
    static bool CheckAssassinDeployed();
    engine::Vec2 BunkerPosition();
    BaseEnemyController* ChooseUnshot(const std::vector<BaseEnemyController*>& listed,
                                      engine::Vec2 bunker) const;
    float ShotDamage(float baseDamage, const SkillParams& params) const;
    static std::vector<BaseEnemyController*> ListedAround(engine::Vec2 bunker);
    BaseEnemyController* ChooseTarget(const std::vector<BaseEnemyController*>& listed, engine::Vec2 bunker);
    void PlayAttackAnimation();
    void MarkWeakness(BaseEnemyController& enemy, float shotDamage, float baseDamage,
                      const SkillParams& params, MinionSkillContext* context);
    static engine::Routine ExecuteSniperCycleCoroutine(BaseMinionController& host,
                                                       std::shared_ptr<GhostSniperSkill> self,
                                                       std::shared_ptr<MinionSkillContext> context,
                                                       SkillParams params);
    static engine::Routine DelayedDamageCoroutine(BaseMinionController& host,
                                                  std::shared_ptr<GhostSniperSkill> self, EnemyHandle enemy,
                                                  float damage, std::shared_ptr<MinionSkillContext> context);
    void StartWeaknessTracker(BaseEnemyController* enemy, float duration, float baseDamage,
                              const SkillParams& params, MinionSkillContext* context);
    static engine::Routine WeaknessTrackerCoroutine(BaseMinionController& host,
                                                    std::shared_ptr<GhostSniperSkill> self, EnemyHandle enemy,
                                                    float duration, float baseDamage, SkillParams params,
                                                    std::shared_ptr<MinionSkillContext> context);
    void EndCycle();

    float _lastCycleTime = -kDefaultCycleCooldown;
    bool _isExecutingCycle = false;
    int _cycleCount = 0;
    engine::Routine _cycleCoroutine;
    engine::Ref<BaseMinionController> _cachedHostComponent;
    std::vector<engine::Routine> _weaknessTrackerCoroutines;
    std::set<std::pair<const void*, uint32_t>> _attackedIds;  // enemy lives shot this cycle
    engine::Ref<BaseController> _cachedBunker;
    float _weaknessDuration = kDefaultWeaknessDuration;
    engine::Ref<engine::Animator> _cachedAnimator;
    std::string _attackTriggerHash;
};

}  // namespace cb
