// Plays a particle effect on its node, in the world or on a canvas. Starts by itself at its first
// frame unless told not to, follows the game's clock (or real time, for effects on paused screens), and
// answers for its child emitters too where asked, as an effect made of several systems needs.
#pragma once
#include <memory>
#include <string>

#include "engine/records/fields.h"
#include "engine/render/drawable.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_source.h"

namespace engine {

class ParticleEmitter : public Drawable {
public:
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    // The effect's asset path ("effects/hit"), loaded from the current Assets when the emitter
    // wakes; a sortingLayer or order written beside it wins over the effect's own. Empty: the
    // effect is set in code.
    std::string effect;

    // Sets the description and takes its sorting layer and order.
    void SetEffect(std::shared_ptr<const ParticleEffect> effect);
    const ParticleEffect& Effect() const { return system_.Effect(); }
    ParticleSystem& System() { return system_; }

    void Play(bool withChildren = true);
    // Emission ends; with clear the live particles go at once.
    void Stop(bool clear = false, bool withChildren = true);
    void Clear(bool withChildren = true);
    // Stopped, empty, at time zero.
    void Reset(bool withChildren = true);
    bool IsPlaying(bool withChildren = true) const;
    size_t ParticleCount(bool withChildren = true) const;
    // The side in pixels of the one picture that the effect's particles are drawn from on a node of
    // that world scale, through that many pixels a unit: the largest a particle is drawn.
    static float PictureSide(const ParticleEffect& effect, float worldScale, float pixelsPerUnit);

    FIELDS(sortingLayer, order, playOnAwake, useUnscaledTime, effect)

private:
    void Awake() override;
    void Start() override;
    void Update() override;
    void Submit(DrawList& list) override;
    template <typename F>
    void ForEach(bool withChildren, F&& f) const;
    void LoadEffect();

    ParticleSystem system_;
    std::string loadedEffect_;  // the path whose effect is set, so a copy does not load it again
    SpriteSource sprite_;
};

}  // namespace engine
