// The magic circle of the bunker's slowing skin skill: while it lasts it slows every enemy on the
// field a little every frame; then it reports its end once.
#pragma once
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {
class Node;
class CircleCollider;
}  // namespace engine

namespace cb {

class BaseEnemyController;
class EnemyManager;

class MagicCircleController : public engine::Component {
public:
    static constexpr float kSlowTickSeconds = 0.2f;

    void Initialize(float slowdownPercent, float duration, float radius);
    void Deactivate();
    bool IsActive() const { return _isActive; }

    engine::Signal<> OnDeactivated;

    // Set on the circle's template.
    engine::Ref<engine::CircleCollider> _collider;
    engine::Ref<engine::Node> _vfxNormal;
    engine::Ref<engine::Node> _vfxCenter;
    FIELDS(_collider, _vfxNormal, _vfxCenter)

private:
    void Update() override;
    void OnDestroy() override;
    void End();

    float _radius = 5;
    float _slowdownPercent = 0;
    float _duration = 0;
    float _elapsedTime = 0;
    bool _isActive = false;
    engine::Ref<EnemyManager> _enemyManager;
    std::vector<engine::Ref<BaseEnemyController>> _aliveEnemiesBuffer;
};

}  // namespace cb
