// The burning ground a Turret blast leaves when its card asks for it: for a set time every enemy
// in its circle takes one tick of damage per second, then it ends and goes back to its pool half a
// second later. Its clock runs down also while the game is paused, but no tick comes closer then.
#pragma once
#include <vector>

#include "battle/units/enemy_life_set.h"
#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseEnemyController;

class BurnAreaController : public PooledObject<BurnAreaController> {
public:
    static constexpr float BASE_BURN_RADIUS = 0.7f;
    static constexpr float DAMAGE_TICK_INTERVAL = 1.0f;
    static constexpr int kEndDelayMs = 500;
    static constexpr int kOverlapBufferSize = 64;

    // Template parts: the burning look, drawn for the base radius.
    engine::Ref<engine::Node> _burnAreaEffect;
    FIELDS(_burnAreaEffect)

    bool IsActive = false;

    void Initialize(engine::Vec2 position, float radius, float duration, float damagePerTick,
                    EUnitRaceType unitRace);
    float BurnRadius() const { return _burnRadius; }
    // The look's scale, against its template's, for a ground burning at that radius.
    static float LookScale(float radius) { return radius / BASE_BURN_RADIUS; }
    float RemainingDuration() const;

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void OnDestroy() override;
    engine::Task<> BurnRoutine();
    engine::Task<> EndBurnArea();
    void ApplyBurnDamage();

    float _burnRadius = BASE_BURN_RADIUS;
    float _duration = 5;
    float _damagePerTick = 10;
    EUnitRaceType _unitRace = EUnitRaceType::Human;
    engine::Vec2 _burnEffectDefaultScale{1, 1};
    float _elapsedTime = 0;
    float _damageTimer = 0;
    // Whom this tick burnt, each in the life it burnt: an area in a crowd holds hundreds.
    EnemyLifeSet _hitEnemiesThisTick;
    std::vector<engine::ColliderId> _overlapBuffer;
    // Each burn is one life of the area; a routine of an earlier life stops when it sees another.
    uint32_t _burnLife = 0;
};

}  // namespace cb
