// Plays one ParticleEffect: emits by rate and bursts, moves and ages its particles on the steps
// it is given, and draws them as quads. Its random numbers come from its own seeded generator,
// so one seed and the same steps give the same particles.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/rect.h"
#include "engine/render/particle_effect.h"

namespace engine {

class DrawList;

class ParticleSystem {
public:
    ParticleSystem();
    explicit ParticleSystem(std::shared_ptr<const ParticleEffect> effect);

    // Starts from nothing with this description (its particle store is made here, once).
    void SetEffect(std::shared_ptr<const ParticleEffect> effect);
    const ParticleEffect& Effect() const { return *effect_; }
    // The emitter's shape can change while it plays (a zone that grows).
    void SetShape(EmitterShape shape, float radius, Vec2 box);
    void SetSeed(uint32_t seed);
    // Spin in degrees a second, for the particles alive and those to come (a spinning visual
    // that speeds up); the effect's own until set.
    void SetSpin(FloatRange degreesPerSecond);
    FloatRange Spin() const { return spin_; }

    void Play();
    // Emission ends; with clear the live particles go too, else they live out their lives.
    void Stop(bool clear = false);
    void Clear();
    // Back to time zero, stopped and empty.
    void Reset();
    // Emits count particles now, playing or not.
    void Emit(int count, const Affine& emitterToWorld);

    // Playing: emitting, or with particles still alive after emission ended.
    bool IsPlaying() const { return playing_; }
    bool IsEmitting() const { return emitting_; }
    size_t ParticleCount() const { return count_; }
    float Time() const { return time_; }

    // Advances by dt seconds; emitterToWorld places the emitter now.
    void Simulate(float dt, const Affine& emitterToWorld);
    // Box around the live particles in world units (empty when there are none).
    Rect Bounds(const Affine& emitterToWorld) const;
    // Adds the live particles. region: the sprite, or none for squares of colour.
    void Write(DrawList& list, const Affine& emitterToWorld, const TextureRegion& region, SortKey key) const;
    void WriteOld(DrawList& list, const Affine& emitterToWorld, const TextureRegion& region, SortKey key) const;
    void WriteNew(DrawList& list, const Affine& emitterToWorld, const TextureRegion& region, SortKey key) const;

private:
    struct Particle {
        Vec2 position;  // world or emitter space, as the effect says
        Vec2 velocity;
        float age = 0;
        float life = 1;
        float size = 1;
        float rotation = 0;  // radians
        float spin = 0;
        Vec2 facing{1, 0};  // the cosine and sine of rotation, kept so a still particle needs neither
        Color color;
    };

    float Random01();
    float Between(const FloatRange& range);
    // A new particle draws its place, its direction, then its speed, life, size, rotation, spin and
    // colour: a seed's pictures hang on that order.
    void Spawn(const Affine& emitterToWorld);
    // Where it is born in the emitter's space, by the emitter's shape (a turn is drawn for every
    // shape).
    Vec2 BirthPlace();
    // Out from the centre for an outward effect, else along the effect's angle within its spread.
    Vec2 BirthDirection(Vec2 at);
    void EmitDue(float from, float to, const Affine& emitterToWorld);

    std::shared_ptr<const ParticleEffect> effect_;
    EmitterShape shape_ = EmitterShape::Point;
    float radius_ = 0;
    Vec2 box_;
    FloatRange spin_;
    std::vector<Particle> particles_;  // sized to maxParticles
    size_t count_ = 0;
    uint64_t random_ = 0;
    float time_ = 0;           // since Play, delay included
    float rateCarry_ = 0;      // part of a particle owed by the rate
    float emittedUntil_ = -1;  // emission time up to which everything due is out
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
