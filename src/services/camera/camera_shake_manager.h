// Shakes the battle camera for heavy moments: generic hits, a boss walking, charging and dying.
// Every shake moves the camera vertically around a rest position, one at a time, and always ends
// with the camera back at rest. The camera fitting tells it the rest position after every fit.
#pragma once
#include <optional>

#include "core/managers/base_manager.h"
#include "engine/app/random.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/render/camera.h"
#include "engine/tasks/cancel.h"

namespace engine {
class Tween;
}  // namespace engine

namespace cb {

class CameraShakeManager : public BaseManager {
public:
    static constexpr float kBossMoveStrength = 0.05f;
    static constexpr float kBossMoveInterval = 0.6f;
    static constexpr int kBossMoveUpMs = 100;
    static constexpr float kChargeFirstJoltsPerSecond = 4;
    static constexpr float kChargeSecondJoltsPerSecond = 6;
    static constexpr float kChargeFirstStrength = 0.05f;
    static constexpr float kChargeSecondStrength = 0.12f;
    static constexpr float kDeathStrength = 1.2f;
    static constexpr float kDeathDuration = 2;
    static constexpr int kDeathJolts = 20;
    static constexpr float kFadePerJolt = 0.95f;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void Shake() { Shake(_defaultShakeStrength, _defaultShakeDuration, _defaultVibrato); }
    void Shake(float strength, float duration) { Shake(strength, duration, _defaultVibrato); }
    void Shake(float strength, float duration, int vibrato);
    void StartBossMoveShake();
    void StartBossChargeShake(float chargeDuration);
    void BossDeathShake();
    void StopAllShakes();
    void ResetCameraPosition();

    engine::Vec2 RestPosition() const { return _originalCameraPosition; }
    bool IsShaking() const;

    float _defaultShakeStrength = 0.5f;
    float _defaultShakeDuration = 1.0f;
    int _defaultVibrato = 10;

private:
    // The task-based shakes: the choppy earthquake of the generic shake, and the steady up-and-back
    // beat of a walking boss that runs until stopped.
    void StartEarthquakeShake(float strength, float duration, int vibrato);
    void StartContinuousVerticalShake(float strength, float interval);
    engine::Task<> StartChoppyShakeAsync(float strength, float duration, int vibrato,
                                         engine::CancelToken token);
    engine::Task<> StartContinuousChoppyShakeAsync(float strength, float interval, engine::CancelToken token);
    void StartUnscaledEarthquakeShake(float strength, float duration, int vibrato);
    engine::CancelToken NewShakeToken();
    void Jolt(float offsetY);
    void PutAtRest();
    engine::Tween* MoveTo(float offsetY, float seconds);
    engine::Camera* Camera() const { return _mainCamera ? _mainCamera.Get() : nullptr; }

    engine::Ref<engine::Camera> _mainCamera;
    engine::Vec2 _originalCameraPosition;
    engine::Ref<engine::Tween> _currentShakeSequence;
    engine::Fresh<std::optional<engine::CancelSource>> _shakeCts;
    // Shakes are for the eye: they draw from a source of their own, not the game's.
    engine::Random _random{0x5ca1e};
};

}  // namespace cb
