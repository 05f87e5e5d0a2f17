// A radiation field of the Drifter's skin skill: dropped near a vessel after enough hits, it stands
// for a few seconds on its own and harms every enemy of its half within its radius once per
// damage interval.
#pragma once
#include <vector>

#include "battle/flow/detection/detection_manager.h"
#include "battle/units/vessel/vessel_field.h"
#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class DamageCalculationManager;
class EffectManager;

class RadiationFieldController : public engine::Component {
public:
    static constexpr float kHitVolume = 0.4f;

    RadiationFieldController() = default;
    RadiationFieldController(const RadiationFieldController&) {}

    void Initialize(float radius, float duration, float damageInterval, float damageModifier,
                    float damageCoefficient, float vfxScalePerRadius, EUnitRaceType unitRace,
                    bool ownerOpponent, bool relicHitVfx);
    void PlayHitEffect(engine::Vec2 position);

    bool IsInitialized() const { return _initialized; }
    float Radius() const { return _radius; }
    float DamageCoefficient() const { return _damageCoefficient; }

private:
    void Update() override;
    void OnDestroy() override;
    engine::Task<> DestroyAfter(float seconds, engine::CancelToken token);

    float _radius = 0;
    float _damageInterval = 0;
    float _damageModifier = 0;
    float _damageCoefficient = 0;
    EUnitRaceType _unitRace = EUnitRaceType::None;
    bool _relicHitVfx = false;
    bool _ownerOpponent = false;
    bool _initialized = false;
    engine::Ref<DetectionManager> _detectionManager;
    engine::Ref<DamageCalculationManager> _damageCalculationManager;
    engine::Ref<EffectManager> _effectManager;
    std::vector<vessel_field::EnemyStamp> _enemyLastDamageTime;
    DetectionManager::EnemyList _cachedEnemiesSnapshot;
    engine::Fresh<engine::CancelSource> _lifetime;
};

}  // namespace cb
