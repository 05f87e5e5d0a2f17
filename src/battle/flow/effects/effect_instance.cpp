#include "battle/flow/effects/effect_instance.h"

#include <cmath>

#include "battle/flow/field/direction.h"
#include "engine/app/random.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_emitter.h"
#include "engine/scene/node.h"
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
    std::vector<engine::ParticleEmitter*> emitters;
    GetNode()->GetComponentsInChildren<engine::ParticleEmitter>(emitters, true);
    _particleSystems.assign(emitters.begin(), emitters.end());
    std::vector<engine::Drawable*> drawables;
    GetNode()->GetComponentsInChildren<engine::Drawable>(drawables, true);
    _renderers.assign(drawables.begin(), drawables.end());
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
                                               std::optional<EffectVector3> customScale) {
    if (!data) return engine::Task<>::Completed();
    StopEffect();
    _currentEffectData = data;
    _followTarget = std::move(followTarget);
    _isPlaying = true;
    _isDebuffEffect = IsDebuffEffectType(data->effectType);
    ApplyEffectSettings(position, customRotation, parent.Get(), customScale);
    return ExecuteEffectSequenceAsync(customDuration, ++_playNumber);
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
    if (!_currentEffectData) _sequenceWait->EndNow();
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
