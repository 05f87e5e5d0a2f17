// The drone that carries each DrFrost attack to the field: it flies to the left edge of its half
// at the target's height, makes the blizzard at the half's centre with the values and cards it was
// given, hovers with a looping hum while the blizzard lasts, then tells DrFrost once and leaves.
#pragma once
#include <string>

#include "battle/units/drfrost/blizzard_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "services/audio/audio_play_data.h"

namespace engine {
class Animator;
struct AnimatorControllerData;
}  // namespace engine

namespace cb {

class BlizzardDroneController : public engine::Component {
public:
    static constexpr float kEdgeOffset = 3.1f;
    static constexpr int kDefaultAttackStartMs = 200;
    static constexpr float kAttackSoundVolume = 0.5f;
    static constexpr float kFadeSeconds = 0.5f;

    // Template parts: its speed and look.
    float _moveSpeed = 0.2f;
    float _arrivalThreshold = 0.2f;
    engine::Ref<engine::Animator> _animator;
    FIELDS(_moveSpeed, _arrivalThreshold, _animator)

    void LaunchToTarget(engine::Vec2 targetPosition, float damage, float duration, float width,
                        float damageInterval, float slowEffect, float slowEffectIncrement,
                        DrFrostController* sourceUnit, std::string blizzardPath);
    void SetCardEffects(const BlizzardCardFlags& flags) { _flags = flags; }
    void ApplySkinAnimator(std::shared_ptr<engine::AnimatorControllerData> controller);

    bool HasArrived() const { return _hasArrived; }
    BlizzardController* CurrentBlizzard() const { return _currentBlizzard.Get(); }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    engine::Task<> Arrive();
    engine::Task<> CreateBlizzard();
    engine::Task<> FadeAndLoop(float duration);
    void CheckBlizzard();
    void Finish();
    void Trigger(const char* name);

    engine::Vec2 _targetPosition;
    bool _isMoving = false;
    bool _hasArrived = false;
    bool _isWaitingForBlizzardEnd = false;
    bool _hasCooldownApplied = false;
    engine::Vec2 _originalScale{1, 1};
    engine::Ref<BlizzardController> _currentBlizzard;
    float _blizzardDamage = 0, _blizzardDuration = 0, _blizzardWidth = 0, _blizzardDamageInterval = 0;
    float _blizzardSlowEffect = 0, _blizzardSlowEffectIncrement = 0;
    engine::Ref<DrFrostController> _sourceUnit;
    bool _hadSourceUnit = false;
    std::string _blizzardPath;
    SfxHandle _attackStartAudioSource;
    BlizzardCardFlags _flags;
    float _fieldOffsetX = 0;
};

}  // namespace cb
