// A giga mine of the Marauder's skin: dropped on enemies and random points, armed by the first
// enemy that touches it, it beeps and then blasts everything around it.
#pragma once
#include <memory>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class CircleCollider;
class Collider;
class Node;
}  // namespace engine

namespace cb {

struct MarauderGigaMineConfigSO;

class GigaFloatingMineController : public engine::Component {
public:
    static constexpr int kOverlapBufferSize = 64;

    // Template parts.
    engine::Ref<engine::Node> _idleVisual;
    engine::Ref<engine::Node> _armedVisual;
    float _explosionVisualDuration = 2;
    FIELDS(_idleVisual, _armedVisual, _explosionVisualDuration)

    void Initialize(float damage, bool isCritical, EUnitRaceType unitRace,
                    std::shared_ptr<const MarauderGigaMineConfigSO> config);
    bool IsTriggered() const { return _isTriggered; }
    // The first enemy's touch; for the contacts and the tests.
    void Arm();

private:
    void SetupCollider();
    void OnContact(engine::Ref<engine::Collider> other);
    engine::Task<> BeepAndDetonateAsync();
    void Detonate();

    engine::Ref<engine::CircleCollider> _detectionCollider;
    std::shared_ptr<const MarauderGigaMineConfigSO> _config;
    float _storedDamage = 0;
    bool _storedIsCritical = false;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    bool _isTriggered = false;
    bool _isDetonating = false;
    std::vector<engine::ColliderId> _overlapBuffer;
};

}  // namespace cb
