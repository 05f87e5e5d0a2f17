// One pooled visual effect: places itself, waits its pre-delay, starts its particles, runs for its
// running time (or until its particles die out, or until stopped), waits its post-delay, then
// gives itself back to its pool. Every wait runs in real time, so effects go on while paused.
//
// Each play is numbered: a stop is noticed by the play it was meant for only, so an object that
// has been taken again is never completed on behalf of its previous play.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/flow/effects/effect_data.h"
#include "core/managers/pooled_object.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/held_wait.h"
#include "engine/tasks/task.h"

namespace engine {
class ParticleEmitter;
class Drawable;
class Node;
}  // namespace engine

namespace cb {

class EffectManager;

class EffectInstance : public PooledObject<EffectInstance> {
public:
    static constexpr engine::Vec2 kParkedPosition{0, -100};
    static constexpr int kParticlePollMs = 50;
    static constexpr float kMinScaleLength = 0.001f;
    // Every play sets the object's parent, place, turn and scale (and a take parks it): the pool
    // need not keep its world transform when it goes back.
    static constexpr bool kPlacedAnewAfterTake = true;

    // Whom a play's end is told to, however it ends, and the handle the play was listed under: the
    // effect manager's watcher, called as the play's task ends, where one awaiting it would run.
    struct PlayWatch {
        engine::Ref<EffectManager> manager;
        engine::Ref<EffectInstance> effect;
    };
    engine::Task<> PlayEffectAsync(const EffectDataSO* data, engine::Vec2 position,
                                   engine::Ref<engine::Node> followTarget,
                                   std::optional<EffectVector3> customRotation,
                                   engine::Ref<engine::Node> parent, float customDuration,
                                   std::optional<EffectVector3> customScale, const PlayWatch& watch = {});
    engine::Task<> PlayEffectAsync(const EffectDataSO* data, engine::Vec2 position,
                                   engine::Ref<engine::Node> followTarget);
    void StopEffect();
    // StopEffect for a stopper that has already taken the play off every list of its own: the
    // play's pending waits end at once instead of in the next task step.
    void StopEffectAtOnce();
    static bool IsDebuffEffectType(EEffectType type);
    // How many effect objects have gone so far, counted before their handles die: a list of
    // playing effects can hold a dead one only once this has moved.
    static uint64_t DestroyedCount() { return s_destroyedCount; }
    ~EffectInstance() override;

    bool IsPlaying() const { return _isPlaying; }
    const EffectDataSO* CurrentEffectData() const { return _currentEffectData; }
    bool IsDebuffEffect() const { return _isDebuffEffect; }
    const std::vector<engine::Ref<engine::ParticleEmitter>>& ParticleSystems() const {
        return _particleSystems;
    }
    uint32_t PlayNumber() const { return _playNumber; }
    // Where the effect manager lists this object, or none: the effect id and its place in the list
    // of every playing effect. Kept on the object, so that unlisting it reads that one entry of each
    // list and listing it takes no memory.
    struct Listing {
        int32_t effectId = 0;
        size_t place = 0;
    };
    std::optional<Listing> ListedAt() const { return _listedAt; }
    void SetListedAt(std::optional<Listing> listing) { _listedAt = listing; }

    void OnSpawn() override;
    void OnDespawn() override;

private:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void CacheComponents();
    void ApplyEffectSettings(engine::Vec2 position, const std::optional<EffectVector3>& customRotation,
                             engine::Node* parent, const std::optional<EffectVector3>& customScale);
    void ApplyRenderingSettings();
    class PlayEndNotice;
    engine::Task<> ExecuteEffectSequenceAsync(float customDuration, uint32_t play, PlayWatch watch);
    static void TellPlayEnded(const PlayWatch& watch, uint32_t play) noexcept;
    // The play's own cancellation source, new for each play; its token governs every wait.
    engine::CancelToken BeginCancellation();
    // The custom running time when above 0, else the row's: below 0 until stopped, 0 until the
    // particles die out.
    float RunningTime(float customDuration) const;
    // The play's waits, in real time and held, so that a stop can end them on the spot; each
    // answers true when it ran its course.
    engine::HeldWait WaitMs(int milliseconds, const engine::CancelToken& token);
    engine::HeldWait WaitSeconds(float seconds, const engine::CancelToken& token);
    engine::HeldWait WaitUntilStopped(const engine::CancelToken& token);
    void PlayEffect();
    // Whether any particle system still plays or shows particles: what a play that runs until its
    // particles die out polls for.
    bool ParticlesAlive() const;
    void StopAllParticles();
    void CompleteEffect();
    void ReinitializeParticleSystems();
    void ResetParticleSystems();
    bool IsCurrentPlay(uint32_t play) const { return play == _playNumber && _currentEffectData; }

    const EffectDataSO* _currentEffectData = nullptr;
    bool _isPlaying = false;
    std::vector<engine::Ref<engine::ParticleEmitter>> _particleSystems;
    std::vector<engine::Ref<engine::Drawable>> _renderers;
    engine::Ref<engine::Node> _followTarget;
    engine::Vec2 _originalScale{1, 1};
    float _originalRotation = 0;
    engine::Fresh<std::optional<engine::CancelSource>> _cancellationTokenSource;
    bool _isDebuffEffect = false;
    uint32_t _playNumber = 0;
    std::optional<Listing> _listedAt;
    bool _particlesStoppedForReturn = false;  // while a completion gives the object back
    inline static uint64_t s_destroyedCount = 0;
    engine::Fresh<engine::WaitHold> _waiting;  // the wait a play of this object is suspended in, if any
};

}  // namespace cb
