// The target of the punch king mode's damage run: a boss that cannot die (it is a punching bag),
// whose every point of damage counts towards the score, and which becomes immune to every debuff
// once the mode enrages it. It strikes the bunker with the standard attack's counted punch.
#pragma once
#include <optional>
#include <set>

#include "battle/enemies/boss/base_boss_controller.h"

namespace cb {

class PunchKingBossController : public BaseEnemyController, public IBossController {
public:
    static constexpr engine::Vec2 kStation{0, 2.5f};

    engine::Ref<engine::Node> _enrageEffectObject;
    FIELDS(_immunityVisualObjects, _shieldVisual, _absorptionEnhancementEffect, _projectileDetectionArea,
           _enrageEffectObject)

    engine::Task<> InitializeAsync(int32_t enemyID, EnemyRow enemyData) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, EUnitType attackerUnitType,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, bool isCritical,
                    engine::Vec2 damageSource) override;
    void TakeDamage(float damage, EUnitRaceType attackerRace, engine::Vec2 damageSource) override;
    void TakeMinionDamage(float damage, EUnitRaceType attackerRace, int32_t minionId,
                          engine::Vec2 damageSource) override;
    void Cleanup() override;

    bool IsDebuffImmune(EDebuffType type) const;
    bool IsEnraged() const { return _isEnraged; }
    void OnBossEnraged();

    engine::Vec2 GetDesiredSpawnPosition() override { return kStation; }
    engine::Task<> PlayEnterAnimationAsync(engine::Vec2 targetPosition) override;
    engine::Task<> StartBossLogicAsync() override { co_return; }
    void ForceBossStop() override {}
    virtual void OnPhaseChange(float) {}
    virtual engine::Task<> OnBossDefeatedAsync() { co_return; }

    // The damage of the last hits as the run counts it, for a run without the mode's manager.
    int64_t ReportedDamage() const { return _reportedDamage; }

private:
    template <class Hit>
    void ReportHit(Hit&& hit);

    bool _isEnraged = false;
    std::optional<std::set<EDebuffType>> _runtimeImmunDebuffTypes;
    int64_t _reportedDamage = 0;
};

}  // namespace cb
