#include "battle/flow/effects/effect_instance.h"

#include <cmath>

#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/direction.h"
#include "engine/app/random.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/component_handles.h"
#include "engine/scene/node.h"
#include "engine/tasks/held_wait.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

namespace {

float Length(const EffectVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

float RandomSpread(float range) { return engine::Random::Global().Range(-range, range); }

// The cached emitters are every one under the effect, so each is played, stopped and asked alone:
// with its children too, each call would gather the children again (an allocation a call, for
// every hit's effect) and reach the nested ones twice.
constexpr bool kEachAlone = false;
}  // namespace

// Tells the play's watcher that it is over as the sequence's body ends, however it ends: the last
// thing before the task finishes, which is where a watcher awaiting the task would run. Kept in the
// sequence's own frame, since nearly every play of a crowded battle ends inside the cap's stop of
// it, and a waiter of its own would be made, listed and freed there for nothing. It reads the
// watch that the sequence was given, which the frame keeps until after the body's locals are gone.
class EffectInstance::PlayEndNotice {
public:
    PlayEndNotice(const PlayWatch& watch, uint32_t play) : watch_(watch), play_(play) {}
    PlayEndNotice(const PlayEndNotice&) = delete;
    PlayEndNotice& operator=(const PlayEndNotice&) = delete;
    ~PlayEndNotice() { TellPlayEnded(watch_, play_); }

private:
    const PlayWatch& watch_;
    uint32_t play_;
};

// A manager gone meanwhile has no lists left to keep.
void EffectInstance::TellPlayEnded(const PlayWatch& watch, uint32_t play) noexcept {
    if (EffectManager* manager = watch.manager.Get()) manager->HandleEffectCompletion(watch.effect, play);
}

REGISTER_COMPONENT(EffectInstance);

bool EffectInstance::IsDebuffEffectType(EEffectType type) {
    return type == EEffectType::ParalysisDebuff || type == EEffectType::VulnerabilityDebuff ||
           type == EEffectType::FreezeEffect || type == EEffectType::FrostDisruptionDebuff;
}

void EffectInstance::Awake() {
    PooledObject<EffectInstance>::Awake();
    CacheComponents();
    _originalScale = GetNode()->LocalScale();
    _originalRotation = GetNode()->LocalRotation();
}

void EffectInstance::CacheComponents() {
    _particleSystems.clear();
    engine::AppendComponentsInChildren(*GetNode(), _particleSystems, true);
    _renderers.clear();
    engine::AppendComponentsInChildren(*GetNode(), _renderers, true);
}

engine::Task<> EffectInstance::PlayEffectAsync(const EffectDataSO* data, engine::Vec2 position,
                                               engine::Ref<engine::Node> followTarget) {
    return PlayEffectAsync(data, position, std::move(followTarget), std::nullopt, {}, -1, std::nullopt);
}

// The row stays put for the battle (the effect manager owns it), so the play takes its address.
engine::Task<> EffectInstance::PlayEffectAsync(const EffectDataSO* data, engine::Vec2 position,
                                               engine::Ref<engine::Node> followTarget,
                                               std::optional<EffectVector3> customRotation,
                                               engine::Ref<engine::Node> parent, float customDuration,
                                               std::optional<EffectVector3> customScale,
                                               const PlayWatch& watch) {
    if (!data) {
        TellPlayEnded(watch, _playNumber);
        return engine::Task<>::Completed();
    }
    StopEffect();
    _currentEffectData = data;
    _followTarget = std::move(followTarget);
    _isPlaying = true;
    _isDebuffEffect = IsDebuffEffectType(data->effectType);
    ApplyEffectSettings(position, customRotation, parent.Get(), customScale);
    return ExecuteEffectSequenceAsync(customDuration, ++_playNumber, watch);
}

void EffectInstance::ApplyEffectSettings(engine::Vec2 position,
                                         const std::optional<EffectVector3>& customRotation,
                                         engine::Node* parent,
                                         const std::optional<EffectVector3>& customScale) {
    const EffectDataSO& data = *_currentEffectData;
    // Debuff marks stay where they were put, whatever they were asked to follow. The place, turn
    // and scale are all set below from what was asked, whatever the new parent, so the move need
    // not work out the old world transform again under it.
    GetNode()->SetParent(_isDebuffEffect ? nullptr : parent, false);
    GetNode()->SetPosition({position.x + data.positionOffset.x, position.y + data.positionOffset.y});
    EffectVector3 rotation = customRotation.value_or(data.rotation);
    if (!customRotation && data.useRandomRotation) {
        rotation.x += RandomSpread(data.randomRotationRange.x);
        rotation.y += RandomSpread(data.randomRotationRange.y);
        rotation.z += RandomSpread(data.randomRotationRange.z);
    }
    GetNode()->SetRotation(rotation.z * kRadiansPerDegree);
    EffectVector3 scale;
    if (customScale) {
        scale = *customScale;
    } else {
        scale = Length(data.scale) < kMinScaleLength ? EffectVector3{1, 1, 1} : data.scale;
        const float low = data.randomScaleRange.x;
        const float high = data.randomScaleRange.y;
        if (data.useRandomScale && low > 0 && low < high) {
            const float factor = engine::Random::Global().Range(low, high);
            scale = {scale.x * factor, scale.y * factor, scale.z * factor};
        }
    }
    GetNode()->SetLocalScale({scale.x, scale.y});
    ApplyRenderingSettings();
}

void EffectInstance::ApplyRenderingSettings() {
    constexpr std::string_view kDefaultLayer = "Default";
    const std::string& asked = _currentEffectData->sortingLayer;
    const std::string_view layer = asked.empty() ? kDefaultLayer : std::string_view(asked);
    // A pooled object plays the same rows again and again: most plays find the layer already set.
    for (const auto& renderer : _renderers)
        if (engine::Drawable* drawable = renderer.Get(); drawable && drawable->sortingLayer != layer)
            drawable->sortingLayer = layer;
}

// A stop cancels the play's waits, and each answers with false rather than a thrown cancellation:
// the cap on one effect's plays stops the oldest on nearly every hit of a crowded battle. A timed
// wait that a stop ends leaves the play there, to the stopper. The play's task never fails.
engine::Task<> EffectInstance::ExecuteEffectSequenceAsync(float customDuration, uint32_t play,
                                                          PlayWatch watch) {
    const PlayEndNotice notice(watch, play);
    const engine::CancelToken token = BeginCancellation();
    const EffectDataSO* data = _currentEffectData;
    try {
        if (data->preDelay > 0 && !co_await WaitSeconds(data->preDelay, token)) co_return;
        PlayEffect();
        const float runningTime = RunningTime(customDuration);
        if (runningTime < 0) {
            co_await WaitUntilStopped(token);
        } else if (runningTime == 0) {
            // Polled here rather than in a task of its own: most plays of a crowded battle are
            // ended by their effect's cap within the frame they began, and each would make and
            // unwind that task's frame for nothing.
            while (!token.IsCancelled() && ParticlesAlive())
                if (!co_await WaitMs(kParticlePollMs, token)) break;
        } else if (!co_await WaitSeconds(runningTime, token)) {
            co_return;
        }
        // A stop (or a later play of this object) has already ended this play.
        if (IsDestroyed() || !IsCurrentPlay(play)) co_return;
        if (data->postDelay > 0 && !co_await WaitSeconds(data->postDelay, token)) co_return;
        if (IsCurrentPlay(play)) CompleteEffect();
    } catch (const engine::TaskCanceled&) {
    } catch (...) {
        if (IsCurrentPlay(play)) CompleteEffect();
    }
}

engine::CancelToken EffectInstance::BeginCancellation() {
    _cancellationTokenSource.Get().emplace();
    return _cancellationTokenSource.Get()->Token();
}

float EffectInstance::RunningTime(float customDuration) const {
    return customDuration > 0 ? customDuration : _currentEffectData->duration;
}

engine::HeldWait EffectInstance::WaitMs(int milliseconds, const engine::CancelToken& token) {
    return engine::HeldRealDelayMs(milliseconds, token, _waiting.Get());
}

engine::HeldWait EffectInstance::WaitSeconds(float seconds, const engine::CancelToken& token) {
    return WaitMs(engine::WholeMilliseconds(seconds), token);
}

// The token ends this wait, or the hold when the stop has already given the object back.
engine::HeldWait EffectInstance::WaitUntilStopped(const engine::CancelToken& token) {
    return engine::HeldUntilStopped(token, _waiting.Get());
}

void EffectInstance::PlayEffect() {
    for (const auto& system : _particleSystems)
        if (system) system->Play(kEachAlone);
}

bool EffectInstance::ParticlesAlive() const {
    for (const auto& system : _particleSystems)
        if (system && (system->IsPlaying(kEachAlone) || system->ParticleCount(kEachAlone) > 0)) return true;
    return false;
}

void EffectInstance::LateUpdate() {
    if (!_isPlaying || !_currentEffectData) return;
    if (engine::Node* target = _followTarget.Get()) {
        const engine::Vec2 at = target->Position();
        GetNode()->SetPosition(
            {at.x + _currentEffectData->positionOffset.x, at.y + _currentEffectData->positionOffset.y});
    }
}

void EffectInstance::StopAllParticles() {
    for (const auto& system : _particleSystems)
        if (system) system->Stop(true, kEachAlone);
}

void EffectInstance::StopEffect() {
    if (!_isPlaying && !_currentEffectData) return;
    _isPlaying = false;
    _followTarget = {};
    if (_cancellationTokenSource.Get()) {
        _cancellationTokenSource.Get()->Cancel();
        _cancellationTokenSource.Get().reset();
    }
    // Switched off with its holder (under an enemy back in its pool, say), the object still goes
    // back: its play's timed wait ends without completing, and nothing else would return it. Only
    // an object on its way out stays. Completing stops the particles first thing.
    if (GetNode()->ActiveInHierarchy() || !IsDestroyPending())
        CompleteEffect();
    else
        StopAllParticles();
}

// The play's waits, once the stop has given the object back, have nothing left to do but see
// that the play is over: they end here rather than in the next task step, and their frames go
// back now. A stop that could not give the object back leaves them to the scheduler, since the
// play then still runs on to its end.
void EffectInstance::StopEffectAtOnce() {
    StopEffect();
    if (!_currentEffectData) _waiting->EndNow();
}

void EffectInstance::CompleteEffect() {
    StopAllParticles();
    _isPlaying = false;
    _currentEffectData = nullptr;
    _followTarget = {};
    _cancellationTokenSource.Get().reset();
    GetNode()->SetLocalScale(_originalScale);
    GetNode()->SetLocalRotation(_originalRotation);
    // The particles were stopped and cleared and the scale and turn set back just now: the
    // return's own stop, clear and restore would find them so.
    _particlesStoppedForReturn = true;
    try {
        ReturnToPool();
    } catch (...) {
        _particlesStoppedForReturn = false;
        throw;
    }
    _particlesStoppedForReturn = false;
}

// A reset is a stop that clears the particles, and sets the time to zero besides.
void EffectInstance::ReinitializeParticleSystems() {
    for (const auto& system : _particleSystems) {
        if (!system) continue;
        if (!system->GetNode()->ActiveSelf()) system->GetNode()->SetActive(true);
        system->Reset(kEachAlone);
    }
}

void EffectInstance::ResetParticleSystems() {
    for (const auto& system : _particleSystems)
        if (system) {
            system->Stop(true, kEachAlone);
            system->Clear(kEachAlone);
        }
}

void EffectInstance::OnSpawn() {
    _isPlaying = false;
    GetNode()->SetPosition(kParkedPosition);
    ReinitializeParticleSystems();
}

void EffectInstance::OnDespawn() {
    _isPlaying = false;
    _followTarget = {};
    _currentEffectData = nullptr;
    if (_cancellationTokenSource.Get()) {
        _cancellationTokenSource.Get()->Cancel();
        _cancellationTokenSource.Get().reset();
    }
    // A completion that gives the object back has just stopped and cleared its particles and set
    // its scale and turn back: the return finds all of them so.
    if (_particlesStoppedForReturn) return;
    StopAllParticles();
    GetNode()->SetLocalScale(_originalScale);
    GetNode()->SetLocalRotation(_originalRotation);
    ResetParticleSystems();
}

void EffectInstance::OnDestroy() {
    ++s_destroyedCount;
    StopEffect();
}

// An object deleted without being destroyed first (a scene freed whole) goes here alone.
EffectInstance::~EffectInstance() { ++s_destroyedCount; }

}  // namespace cb
