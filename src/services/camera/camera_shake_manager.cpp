/*
 * Moves the camera up and down around a stored rest position, in two ways: a task that sets the
 * position and waits, stopped through a cancel token, or a tween sequence built in advance,
 * stopped by killing it. Each public shake first checks that there is a camera, then calls
 * StopAllShakes, which ends either kind and restores the rest position, so two shakes do not fight
 * over the camera. Offsets are measured from the rest position and not from where the camera
 * stands, so they do not add up.
 */
#include "services/camera/camera_shake_manager.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/values/numeric.h"
#include "services/camera/camera_resolution_manager.h"

namespace cb {

namespace {

const ManagerRegistration<CameraShakeManager> kRow("CameraShakeManager");

// The out and back shares of a pair add up to 1, so the two moves of a jolt fill exactly its slice
// of the shake.
constexpr float kJoltOutShare = 0.3f, kJoltBackShare = 0.7f;
constexpr float kDeathOutShare = 0.25f, kDeathBackShare = 0.75f;

int Milliseconds(float seconds) { return engine::SaturatingCast<int>(double(seconds) * 1000); }

engine::Camera* SceneCamera() {
    if (engine::Camera* camera = CameraResolutionManager::EnabledTaggedCamera()) return camera;
    return engine::Scenes::Active().FindComponent<engine::Camera>();
}

}  // namespace

engine::Task<> CameraShakeManager::InitializeAsync() {
    // A second call must not read the position again: taken in the middle of a jolt, it would
    // become the rest position.
    if (IsInitialized()) co_return;
    engine::Camera* camera = SceneCamera();
    _mainCamera = engine::Ref<engine::Camera>(camera);
    if (camera) _originalCameraPosition = camera->GetNode()->Position();
    co_await BaseManager::InitializeAsync();
}

// The shakes stop first, while the manager can still put the camera back.
void CameraShakeManager::Cleanup() {
    StopAllShakes();
    BaseManager::Cleanup();
}

bool CameraShakeManager::IsShaking() const {
    return (_shakeCts->has_value() && !(*_shakeCts)->IsCancelled()) || _currentShakeSequence;
}

// The token is cancelled and the sequence killed before the camera goes to rest, so that no tween
// moves it away afterwards. With nothing running this only restores the rest position.
void CameraShakeManager::StopAllShakes() {
    if (_shakeCts->has_value()) {
        (*_shakeCts)->Cancel();
        _shakeCts->reset();
    }
    if (_currentShakeSequence) _currentShakeSequence->Kill();
    _currentShakeSequence = {};
    PutAtRest();
}

// Takes the camera's present position as the new rest, so it must be called when the camera stands
// where it should stay, not during a jolt. A task-based shake uses the new rest from its next
// jolt; a sequence keeps the targets it was built with.
void CameraShakeManager::ResetCameraPosition() {
    if (engine::Camera* camera = Camera()) _originalCameraPosition = camera->GetNode()->Position();
}

void CameraShakeManager::Jolt(float offsetY) {
    if (engine::Camera* camera = Camera())
        camera->GetNode()->SetPosition(_originalCameraPosition + engine::Vec2{0, offsetY});
}

void CameraShakeManager::PutAtRest() {
    if (engine::Camera* camera = Camera()) camera->GetNode()->SetPosition(_originalCameraPosition);
}

// The old source is cancelled before it is replaced, or its task would keep running with nothing
// left to stop it.
engine::CancelToken CameraShakeManager::NewShakeToken() {
    if (_shakeCts->has_value()) (*_shakeCts)->Cancel();
    _shakeCts->emplace();
    return (*_shakeCts)->Token();
}

// The target is fixed when the tween is made. The camera is not checked here, so callers must have
// done it.
engine::Tween* CameraShakeManager::MoveTo(float offsetY, float seconds) {
    return engine::Tweens::Move(Camera()->GetNode(), _originalCameraPosition + engine::Vec2{0, offsetY},
                                seconds);
}

void CameraShakeManager::Shake(float strength, float duration, int vibrato) {
    if (!Camera()) return;
    StopAllShakes();
    StartEarthquakeShake(strength, duration, vibrato);
}

void CameraShakeManager::StartEarthquakeShake(float strength, float duration, int vibrato) {
    StartChoppyShakeAsync(strength, duration, vibrato, NewShakeToken()).Forget();
}

// Each jolt picks a random height within the present strength, then the strength fades. With
// strength 0.5, 1 second and 10 jolts, the waits are 100 ms and the range shrinks from 0.5 to
// 0.475 on the second jolt. A duration of zero or less makes no jolt.
engine::Task<> CameraShakeManager::StartChoppyShakeAsync(float strength, float duration, int vibrato,
                                                         engine::CancelToken token) {
    // A shake of no jolts still takes its time in one jolt, rather than dividing by zero.
    float interval = duration / float(std::max(vibrato, 1));
    float elapsed = 0;
    try {
        while (elapsed < duration && !token.IsCancelled()) {
            Jolt(_random.Range(-strength, strength));
            co_await engine::DelayMs(Milliseconds(interval), token);
            elapsed += interval;
            strength *= kFadePerJolt;
        }
    } catch (const engine::TaskCanceled&) {
        co_return;  // whoever stopped it has put the camera back
    }
    PutAtRest();
}

void CameraShakeManager::StartBossMoveShake() {
    if (!Camera()) return;
    StopAllShakes();
    StartContinuousVerticalShake(kBossMoveStrength, kBossMoveInterval);
}

void CameraShakeManager::StartContinuousVerticalShake(float strength, float interval) {
    StartContinuousChoppyShakeAsync(strength, interval, NewShakeToken()).Forget();
}

// Has no end of its own: only cancelling the token leaves the loop. With the boss's 0.6 s
// interval, the camera stays up 100 ms and at rest 500 ms, so the interval covers the whole beat
// and must not be shorter than kBossMoveUpMs.
engine::Task<> CameraShakeManager::StartContinuousChoppyShakeAsync(float strength, float interval,
                                                                   engine::CancelToken token) {
    try {
        while (true) {
            Jolt(strength);
            co_await engine::DelayMs(kBossMoveUpMs, token);
            PutAtRest();
            co_await engine::DelayMs(Milliseconds(interval) - kBossMoveUpMs, token);
        }
    } catch (const engine::TaskCanceled&) {
    }
    PutAtRest();
}

// Two halves of equal length, the second faster and stronger. A charge of 3 s has halves of 1.5 s:
// 6 jolts of 0.25 s (0.075 out, 0.175 back), then 9 jolts of about 0.167 s.
void CameraShakeManager::StartBossChargeShake(float chargeDuration) {
    if (!Camera()) return;
    StopAllShakes();
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    float half = chargeDuration * 0.5f;
    auto addHalf = [&](float joltsPerSecond, float strength) {
        // A very short half can round to no jolts; the loop is then skipped, and with it the
        // division by jolts.
        int jolts = engine::RoundToInt(half * joltsPerSecond);
        for (int i = 0; i < jolts; ++i) {
            float y = _random.Range(-strength, strength);
            float each = half / float(jolts);
            sequence->Append(MoveTo(y, each * kJoltOutShare)->SetEase(engine::Ease::OutQuad));
            sequence->Append(MoveTo(0, each * kJoltBackShare)->SetEase(engine::Ease::InOutQuad));
        }
    };
    addHalf(kChargeFirstJoltsPerSecond, kChargeFirstStrength);
    addHalf(kChargeSecondJoltsPerSecond, kChargeSecondStrength);
    sequence->OnComplete(this, [this] { PutAtRest(); });
    _currentShakeSequence = engine::Ref<engine::Tween>(sequence);
}

void CameraShakeManager::BossDeathShake() {
    if (!Camera()) return;
    StopAllShakes();
    StartUnscaledEarthquakeShake(kDeathStrength, kDeathDuration, kDeathJolts);
}

void CameraShakeManager::StartUnscaledEarthquakeShake(float strength, float duration, int vibrato) {
    // Real time: a boss's death shakes the same at any game speed, paused included.
    engine::Sequence* sequence = engine::Tweens::MakeSequence(this);
    sequence->SetUnscaled();
    int jolts = std::max(vibrato, 1);
    // Two seconds over 20 jolts give 0.1 s each: 0.025 out and 0.075 back. Unlike the generic
    // shake, the strength does not fade.
    float each = duration / float(jolts);
    for (int i = 0; i < jolts; ++i) {
        float y = _random.Range(-strength, strength);
        sequence->Append(MoveTo(y, each * kDeathOutShare)->SetEase(engine::Ease::OutQuad)->SetUnscaled());
        sequence->Append(MoveTo(0, each * kDeathBackShare)->SetEase(engine::Ease::InOutQuad)->SetUnscaled());
    }
    sequence->OnComplete(this, [this] { PutAtRest(); });
    _currentShakeSequence = engine::Ref<engine::Tween>(sequence);
}

}  // namespace cb
