// The learned bunker skills in battle: lays five traps before the bunker (a ring around it in the
// 360-degree mode), fires the barrier wave at every enemy every 40 s, with the crippling damage
// over time when that skill is learned, and passes the chip's shot event on to the bunker waves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
}

namespace cb {

class BaseController;
class BaseEnemyController;
class BunkerSkillManager;
class StageManager;
enum class EDebuffType : int32_t;

class BunkerSkillController : public engine::Component {
public:
    static constexpr float BARRIER_COOLDOWN = 40;
    static constexpr float BARRIER_EFFECT_DURATION = 5;
    static constexpr float WAVE_COOLDOWN = 40;
    static constexpr float CIRCULAR_TRAP_RADIUS = 1.7f;
    static constexpr int32_t TRAP_COUNT = 5;
    static constexpr float kDefaultTrapDamagePercent = 500;
    static constexpr float kDefaultBarrierDamagePercent = 300;
    static constexpr float kDefaultCrippleDuration = 5;
    static constexpr float kVulnerableSeconds = 5;
    static constexpr float kOffPathT = 0.01f;  // snake parts below this have not entered their path
    static constexpr float kWaveEffectSeconds = 2;
    static constexpr float kWaveEffectDepth = 10;  // how far below the bunker the wave look starts
    static constexpr float kContactBurstRange = 6;
    static constexpr float kContactBurstDepth = 4;

    // One trap place: offset from the bunker and turn in degrees.
    struct TrapPlace {
        engine::Vec2 offset;
        float rotation = 0;
    };
    static TrapPlace GetTrapPlace(int32_t index, bool is360Mode);

    void SetupBunkerTraps();
    // Makes ahead, off the atlas's pages, the pictures of the zone that a blown trap leaves, when
    // the bunker lays traps and has learned the zone: the zone's look is drawn at one size, first in
    // a busy frame where a trap blows.
    void PrepareTrapZonePictures();
    void OnEnemyContactWithBase(BaseEnemyController* enemy);
    void OnBunkerUpgradeLevelChanged(int32_t newLevel);
    float GetBunkerTrapDamagePercent() const;
    float GetBarrierDamagePercent() const;
    float GetCrippleBarrierDuration() const;
    void UpdateBarrierCooldown(float deltaTime);
    const std::vector<engine::Ref<engine::Node>>& ActiveTraps() const { return _activeBunkerTraps; }
    float WaveCooldownRemaining() const { return _waveCooldownRemaining; }

    // Set on the bunker's template.
    std::string _bunkerTrapPrefab;  // a template path ("Prefabs/...")
    engine::Ref<engine::Node> _waveEffectInstance;
    engine::Ref<engine::Node> _barrierEffectInstance;
    FIELDS(_bunkerTrapPrefab, _waveEffectInstance, _barrierEffectInstance)

private:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void TakeServices();
    bool Is360Mode() const;
    void HandleShotWave();
    void UpdateBarrierWave();
    void FireBarrierWave();
    void ShowWaveEffect();
    engine::Task<> ReleaseWaveEffectAsync(engine::Ref<engine::Node> copy);
    engine::Task<> DamageOverTimeAsync(engine::Ref<BaseEnemyController> enemy, uint32_t spawnVersion,
                                       float duration, float damagePerTick, bool withVulnerable);

    engine::Ref<BaseController> _baseController;
    engine::Ref<BunkerSkillManager> _bunkerSkillManager;
    engine::Ref<StageManager> _stageManager;
    bool _servicesTaken = false;
    std::vector<engine::Ref<engine::Node>> _activeBunkerTraps;
    std::vector<engine::Ref<BaseEnemyController>> _aliveEnemiesBuffer;
    float _waveCooldownRemaining = WAVE_COOLDOWN;
    float _barrierCooldownRemaining = 0;
};

}  // namespace cb
