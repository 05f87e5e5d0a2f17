// The pooled electric orb of the Stormcaller's skin skill: it appears beside the unit, draws back a
// little, then flies straight at its enemy and pierces every enemy it passes until it has flown its
// distance.
#pragma once
#include <vector>

#include "core/data/shared_enums.h"
#include "core/managers/pooled_object.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseEnemyController;
class TemplerController;

class ElectricOrbController : public PooledObject<ElectricOrbController> {
public:
    // The direction is either of unit length or zero, so this limit only separates a real
    // direction from none.
    static constexpr float kMinDirectionLength = 0.01f;

    // Template parts.
    engine::Ref<engine::Node> _visual;
    // Seconds counted from Initialize, charge and recoil included: with the defaults about 4.77 of
    // the 5 seconds remain for the flight.
    float _maxLifetime = 5;
    float _collisionRadius = 0.5f;
    float _chargeDelay = 0.15f;
    float _recoilDistance = 0.3f;
    float _recoilDuration = 0.08f;
    float _trailTime = 0.12f;
    float _trailWidth = 0.3f;
    engine::Color _trailColor = engine::Color::Rgba8(0x3f, 0xd0, 0xff);
    FIELDS(_visual, _maxLifetime, _collisionRadius, _chargeDelay, _recoilDistance, _recoilDuration,
           _trailTime, _trailWidth, _trailColor)

    ElectricOrbController() = default;
    ElectricOrbController(const ElectricOrbController& other);

    void Initialize(EUnitRaceType unitRace, TemplerController* owner, engine::Vec2 spawnPosition,
                    engine::Vec2 direction, float moveSpeed, float maxDistance, float skinDamageMultiplier);
    bool IsActive() const { return _isActive; }
    engine::Vec2 Direction() const { return _direction; }
    // Enemies struck in the current flight; it falls back to 0 when the orb returns to the pool.
    size_t HitCount() const { return _hitEnemies.size(); }

    void OnSpawn() override;
    void OnDespawn() override;
    void HitEnemy(BaseEnemyController* enemy);

private:
    void Awake() override;
    void Update() override;
    engine::Task<> LaunchSequence(uint32_t life);
    void DeactivateAndReturn();

    engine::Vec2 _direction;
    float _moveSpeed = 0;
    float _maxDistance = 0;
    engine::Vec2 _startPosition;
    float _traveledDistance = 0;
    bool _isActive = false;
    // While the orb is active but not launched, LaunchSequence alone moves it and Update only
    // watches the lifetime.
    bool _isLaunched = false;
    float _spawnTime = 0;
    float _skinDamageMultiplier = 0;
    EUnitRaceType _unitRace = EUnitRaceType::Human;
    engine::Ref<TemplerController> _owner;
    bool _ownerIsOpponent = false;
    // Raised by Initialize and by OnDespawn and never set back, so a waiting LaunchSequence can
    // tell that its flight has ended.
    uint32_t _life = 0;
    std::vector<engine::Ref<BaseEnemyController>> _factionScanBuffer;
    // Enemies already struck, each with its spawn version at that moment. Piercing relies on this
    // list: the orb overlaps an enemy for several frames but damages it once.
    std::vector<std::pair<engine::Ref<BaseEnemyController>, uint32_t>> _hitEnemies;
};

}  // namespace cb
