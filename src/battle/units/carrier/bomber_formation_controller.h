// One bomber of the Carrier's bombing formation: it flies a straight lane across the battlefield
// and drops a bomb at jittered intervals, each of which the Carrier lands on the densest cluster
// of enemies near the drop point. It leaves at the end of its lane or of its lifetime.
#pragma once
#include <memory>
#include <string>

#include "battle/units/carrier/life_ref.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"

namespace engine {
class SpriteRenderer;
}

namespace cb {

class CarrierBombingFormationConfigSO;
class CarrierController;

class BomberFormationController : public PooledObject<BomberFormationController> {
public:
    static constexpr float kDefaultSpeed = 6;
    static constexpr float kMinSpeed = 0.1f;
    static constexpr float kMinLingerSeconds = 0.5f;
    static constexpr float kDefaultDropInterval = 0.2f;
    static constexpr float kMinDropInterval = 0.02f;
    static constexpr float kSameSpotDistance = 0.0001f;

    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    float _baseScale = 2;
    FIELDS(_spriteRenderer, _baseScale)

    void Initialize(CarrierController* carrier, engine::Vec2 startPosition, engine::Vec2 endPosition,
                    const std::string& skinSprite,
                    std::shared_ptr<const CarrierBombingFormationConfigSO> config);

    bool IsFlying() const { return _isFlying; }
    engine::Vec2 FlightDirection() const { return _direction; }
    float MaxLifetime() const { return _maxLifetime; }
    float NextDropInterval() const { return _nextDropInterval; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Update() override;
    float DrawNextDropInterval() const;
    void DropBomb();

    LifeRef<CarrierController> _carrier;
    std::shared_ptr<const CarrierBombingFormationConfigSO> _config;
    engine::Vec2 _direction{0, 1};
    engine::Vec2 _endPosition;
    float _totalDistance = 0;
    float _maxLifetime = 0;
    float _traveled = 0;
    float _elapsed = 0;
    float _dropTimer = 0;
    float _nextDropInterval = 0;
    bool _isFlying = false;
};

}  // namespace cb
