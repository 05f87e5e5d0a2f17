// DrFrost's frozen band: a trigger area that lives for its duration and, every interval, hits each
// live enemy in contact with it: damage, slow, and what its cards carry (freeze, vulnerable stacks
// with their explosion, two teleporting knock-backs, damage by slow, pull, longer life per hit). It
// may grow (relic), end in a blast, and carry an Archon laser sweep. Main blizzards come with a
// drone, mini ones with the Dragoon's combo, fan ones with the skin skill.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/enemies/enemy_roll.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/object_fetch.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class DamageCalculationManager;
class DrFrostController;
class EffectManager;

class BlizzardController : public engine::Component {
public:
    static constexpr float DefaultBlizzardXScale = 0.6f;
    static constexpr float VanguardBlizzardXScale = 1.05f;
    static constexpr float kScreenTopY = 7;
    static constexpr float kWidthToScale = 0.1f;
    static constexpr float kExplosionShare = 0.25f;
    static constexpr float kDisruptRadius = 0.7f;
    static constexpr int kDisruptStacks = 10;
    // A main blizzard's scale at its width, as it is made.
    static engine::Vec2 MainScale(float width);
    static constexpr int kDisruptBlastGapMs = 200;
    static constexpr int kEndExplosionDelayMs = 400;
    static constexpr float kVulnerableDurationMultiplier = 5;
    static constexpr float kLaserHalfSpan = 5.7f;
    static constexpr float kLaserRowTolerance = 0.5f;
    static constexpr float kArchonDamageShare = 0.25f;

    void Initialize(float damage, float duration, float width, float damageInterval, float slowEffect,
                    float slowEffectIncrement, DrFrostController* sourceUnit, EUnitRaceType unitRace);
    void InitializeAsMiniBlizzard(float damage, float duration, float width, float damageInterval,
                                  float slowEffect, float slowEffectIncrement, DrFrostController* sourceUnit,
                                  EUnitRaceType unitRace);
    // The card flags a drone hands on; flags it leaves unset keep the blizzard's own values.
    virtual void ApplyCardFlags(const BlizzardCardFlags& flags);
    // One card flag at a time, with its value; they pass through the card flags above, so a fan
    // blizzard ignores them as well.
    void EnableVulnerableStack();
    void EnableFreezeEffect(float chance);
    void EnableKnockbackToStart(float chance);
    void EnableKnockbackToOrigin(float chance);
    void EnableExplosionOnDisrupt(int32_t count);
    void EnableSpeedBasedDamage(float maxMultiplier);
    void EnableBlizzardEndExplosion();
    void EnableArchonLaserBeam();
    void EnableKnockbackMaxHealthDamage(float fraction);
    void EnablePullToCenter(float strength);

    bool IsActive() const;
    bool IsEnemyInArea(BaseEnemyController* enemy) const;
    float CurrentDuration() const { return _currentDuration; }
    float CurrentDamage() const { return _currentDamage; }
    float CurrentSlowEffect() const { return _currentSlowEffect; }
    const BlizzardCardFlags& Flags() const { return _flags; }
    float CalculateArchonDamage(float archonBaseDamage) const { return archonBaseDamage; }
    float GetBlizzardTopY() const;
    float GetBlizzardBottomY() const;

protected:
    virtual void SetupBlizzardSize();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float _currentDamage = 0;
    float _currentDuration = 0;
    float _currentWidth = 0;
    float _currentDamageInterval = 0;
    float _currentSlowEffect = 0;
    float _slowEffectIncrement = 0;
    bool _isMiniBlizzard = false;
    bool _usePrecalculatedDamage = false;
    BlizzardCardFlags _flags;

private:
    void OnEnter(engine::Ref<engine::Collider> other);
    void OnExit(engine::Ref<engine::Collider> other);
    void GetEnemiesInBlizzardArea(std::vector<engine::Ref<BaseEnemyController>>& walk,
                                  std::vector<engine::ObjectFetch>* fetches = nullptr);
    void ApplyDamageToEnemiesInArea();
    void HitEnemy(BaseEnemyController* enemy, DamageCalculationManager& calculator,
                  const engine::Ref<EffectManager>& effects);
    float CalculateSpeedBasedDamageMultiplier(BaseEnemyController* enemy) const;
    // The hits that lengthen the storm, up to its most.
    void ExtendByHit();
    // The slow, the chance of a freeze, and the vulnerable stacks with their blast at the threshold.
    void ApplyHitDebuffs(const engine::Ref<BaseEnemyController>& held,
                         const engine::Ref<UnitController>& source);
    void KnockBackByChance(const engine::Ref<BaseEnemyController>& held);
    void PullEnemyToCenter(BaseEnemyController* enemy);
    engine::Task<> TriggerDisruptExplosion(engine::Ref<BaseEnemyController> enemy, float damage,
                                           int32_t blasts, bool bonusEnabled, float bonus, bool isOpponent,
                                           EUnitRaceType race);
    engine::Task<> Knockback(engine::Ref<BaseEnemyController> enemy, bool keepOwnDepth, bool maxHealthDamage,
                             float maxHealthPercent, EUnitRaceType race);
    // The living enemies of the side within the radius, into `found`.
    void GetEnemiesInRange(engine::Vec2 center, float radius, bool side,
                           std::vector<engine::Ref<BaseEnemyController>>& found);
    void ApplyHorizontalLaserDamageToEnemies(float x1, float x2, float y, float damage);
    engine::Task<> DestroyBlizzardAsync();
    engine::Task<> CreateArchonLaserBeam();
    void ApplyRelicGrowth(float elapsed);
    void ApplyOneFlag(const std::function<void(BlizzardCardFlags&)>& set);
    bool SourceAlive() const;
    bool UnitIsOpponent() const;

    bool _isActive = true;
    bool _isDestroying = false;
    bool _hitExtendEnabled = false;
    float _hitExtendPerHit = 0;
    float _hitExtendMax = 0;
    float _hitExtendAccumulated = 0;
    bool _disruptExplosionEnemyBonusEnabled = false;
    float _disruptExplosionEnemyBonus = 0;
    float _spawnTime = 0;
    float _lastDamageTime = 0;
    int32_t _lastGrowthSecond = 0;
    engine::Ref<DrFrostController> _sourceUnit;
    bool _hadSourceUnit = false;
    // The contact list: each enemy with the life it entered in, in the order they came.
    EnemyRoll _enemiesInArea;  // the contact list, in the order of entry
    std::vector<engine::Ref<BaseEnemyController>> _detectedBuffer;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    engine::Ref<engine::Node> _archonLaserObject;
};

}  // namespace cb
