// A ring of lightning of Thor's pulse-ring skin skill: it grows from nothing to its widest, then
// shrinks back, and hurts every enemy its edge sweeps over, once while growing and once while
// shrinking.
#pragma once
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "battle/units/enemy_handle.h"
#include "battle/units/thor/thor_pulse_circle_config.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/values/enum_names.h"

namespace cb {

class EnemyManager;
class ThorController;

class ThorSkinSkillRing : public PooledObject<ThorSkinSkillRing> {
public:
    enum class Phase { Idle = 0, Expanding = 1, Shrinking = 2 };

    void Activate(engine::Vec2 position, ThorController* ownerThor,
                  std::shared_ptr<const ThorPulseCircleConfigSO> config);
    Phase CurrentPhase() const { return _phase; }
    // Whether the ring's edge, going from one radius to the next in a frame, hits an enemy at the
    // distance: it crossed the enemy, or ends within half the band of it.
    static bool EdgeHits(float previousRadius, float currentRadius, float distance, float halfBand);
    float CurrentRadius() const { return _currentRadius; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void Update() override;
    void DamageStep(float previousRadius, float currentRadius);
    void SetScaleFactor(float t);

    engine::Ref<ThorController> _ownerThor;
    std::shared_ptr<const ThorPulseCircleConfigSO> _config;
    Phase _phase = Phase::Idle;
    float _elapsed = 0;
    float _currentRadius = 0;
    engine::Vec2 _baseScale{1, 1};
    engine::Ref<EnemyManager> _enemyManager;
    std::set<std::pair<const void*, uint32_t>> _hitThisPhase;
    std::vector<EnemyHandle> _reusableHits;
};

}  // namespace cb
