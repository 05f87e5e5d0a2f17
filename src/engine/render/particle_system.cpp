/*
 * Simulates particles in a fixed pool, whose live ones fill the first count_ slots in birth order,
 * and writes them as one mesh of quads. SetEffect sizes the pool, Play starts the clock, and
 * Simulate emits what fell due since emittedUntil_, then ages, moves and packs the live particles;
 * Bounds and Write only read the result. World-space effects keep positions in world units and
 * local ones in the emitter's, so the emitter's matrix is applied at birth for the first and when
 * drawing for the second.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/math/angles.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_box_taker.h"
#include "engine/render/sprite_mesh.h"

namespace engine {

namespace {
constexpr uint64_t kDefaultSeed = 0x5eed5eedULL;
// A long pause (a step of many seconds) replays at most this many cycles of a looping effect.
constexpr int kMaxCyclesPerStep = 4;
// Before the first step nothing has been emitted, not even what is due at time zero.
constexpr float kNothingEmitted = -1;

// One call for both: glibc's sincosf gives the same bits as its sinf and cosf, so pictures keep
// every pixel.
Vec2 Facing(float radians) {
    float sine = 0, cosine = 1;
    sincosf(radians, &sine, &cosine);
    return {cosine, sine};
}

// Stands in for a null effect, so effect_ can be dereferenced everywhere without a check.
std::shared_ptr<const ParticleEffect> DefaultEffect() {
    static auto effect = std::make_shared<const ParticleEffect>();
    return effect;
}
}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(DefaultEffect()) {}

ParticleSystem::ParticleSystem(std::shared_ptr<const ParticleEffect> effect) {
    SetSeed(static_cast<uint32_t>(kDefaultSeed));
    SetEffect(std::move(effect));
}

// Shape, radius, box and spin are copied out because SetShape and SetSpin change them for this
// system alone, while the effect is shared and const. Reset leaves the system stopped, so a caller
// that wants it to go on must call Play again.
void ParticleSystem::SetEffect(std::shared_ptr<const ParticleEffect> effect) {
    effect_ = effect ? std::move(effect) : DefaultEffect();
    shape_ = effect_->shape;
    radius_ = effect_->radius;
    box_ = effect_->box;
    spin_ = effect_->spin;
    particles_.assign(static_cast<size_t>(std::max(0, effect_->maxParticles)), Particle{});
    Reset();
}

void ParticleSystem::SetShape(EmitterShape shape, float radius, Vec2 box) {
    shape_ = shape;
    radius_ = radius;
    box_ = box;
}

void ParticleSystem::SetSpin(FloatRange degreesPerSecond) {
    // Live particles keep their place in the new range.
    float oldSpan = spin_.max - spin_.min;
    for (size_t i = 0; i < count_; ++i) {
        Particle& p = particles_[i];
        // Spin is kept in radians but ranges are in degrees. Going from 0..100 to 200..400, a
        // particle at 25 has share 0.25 and gets 250. An old range of no width gives no share, so
        // the middle is taken.
        float share = oldSpan != 0 ? (p.spin / kRadiansPerDegree - spin_.min) / oldSpan : 0.5f;
        p.spin = (degreesPerSecond.min + (degreesPerSecond.max - degreesPerSecond.min) * share) *
                 kRadiansPerDegree;
    }
    spin_ = degreesPerSecond;
}

void ParticleSystem::SetSeed(uint32_t seed) { random_ = kDefaultSeed ^ (static_cast<uint64_t>(seed) << 17); }

void ParticleSystem::Play() {
    // Calling this while emission runs changes nothing, so repeated calls do not restart the
    // effect; after Stop it begins again from zero.
    if (emitting_) return;
    // A new run from time zero; particles of the last one live out their lives.
    time_ = 0;
    rateCarry_ = 0;
    emittedUntil_ = kNothingEmitted;
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) Clear();
    // With particles still alive the system stays playing, and Simulate ends it when the last one
    // dies.
    if (count_ == 0) playing_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

// The random state is left alone, so the next run goes on with new numbers instead of repeating
// the last.
void ParticleSystem::Reset() {
    playing_ = false;
    emitting_ = false;
    count_ = 0;
    time_ = 0;
    rateCarry_ = 0;
    emittedUntil_ = kNothingEmitted;
}

float ParticleSystem::Random01() {
    // splitmix64: small, fast and the same everywhere.
    uint64_t z = (random_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly, so the result runs from 0 to 16777215/16777216 and
    // never reaches 1.
    return static_cast<float>(z >> 40) * (1.f / 16777216.f);
}

float ParticleSystem::Between(const FloatRange& range) {
    return range.min + (range.max - range.min) * Random01();
}

void ParticleSystem::Emit(int count, const Affine& emitterToWorld) {
    for (int i = 0; i < count; ++i) Spawn(emitterToWorld);
}

Vec2 ParticleSystem::BirthPlace() {
    // Drawn for every shape, even those that ignore it; moving it into the circle's case would
    // shift all later numbers of a seeded run.
    float turn = Random01() * 2 * std::numbers::pi_v<float>;
    switch (shape_) {
        case EmitterShape::Point:
            return {};
        case EmitterShape::Circle: {
            // The root spreads births evenly over the area: a draw of 0.25 lands at half the
            // radius, which encloses a quarter of the disc.
            float r = effect_->fromEdge ? radius_ : radius_ * std::sqrt(Random01());
            return Vec2{std::cos(turn), std::sin(turn)} * r;
        }
        case EmitterShape::Box:
            return {(Random01() - 0.5f) * box_.x, (Random01() - 0.5f) * box_.y};
        case EmitterShape::Line:
            return {(Random01() - 0.5f) * box_.x, 0};
    }
    return {};
}

Vec2 ParticleSystem::BirthDirection(Vec2 at) {
    const ParticleEffect& fx = *effect_;
    // A birth exactly at the centre has no outward direction, so it falls back to the cone. With
    // angle 90 and spread 40 that gives 70 to 110 degrees.
    if (fx.outward && at.LengthSquared() > 0) return at.Normalized();
    float a = (fx.angle + (Random01() - 0.5f) * fx.spread) * kRadiansPerDegree;
    return {std::cos(a), std::sin(a)};
}

void ParticleSystem::Spawn(const Affine& emitterToWorld) {
    if (count_ >= particles_.size()) return;  // full: the newest wait their turn
    const ParticleEffect& fx = *effect_;
    Vec2 at = BirthPlace();
    Vec2 direction = BirthDirection(at);
    Particle& p = particles_[count_++];
    p.position = at;
    p.velocity = direction * Between(fx.speed);
    p.age = 0;
    // The floor keeps age / life in Write from dividing by zero.
    p.life = std::max(1e-3f, Between(fx.lifetime));
    p.size = Between(fx.size);
    p.rotation = Between(fx.rotation) * kRadiansPerDegree;
    p.spin = Between(spin_) * kRadiansPerDegree;
    p.facing = Facing(p.rotation);
    p.color = Color::Lerp(fx.startColor, fx.startColorAlt, Random01());
    if (fx.space == SimulationSpace::World) {
        // Born where the emitter is, then on their own.
        p.position = emitterToWorld.Apply(at);
        p.velocity = emitterToWorld.ApplyVector(p.velocity);
        // A square has one size, so an uneven scale is averaged by area: 2 by 8 has determinant 16
        // and multiplies the size by 4.
        p.size *= std::sqrt(std::abs(emitterToWorld.Determinant()));
    }
}

// Covers the times after from, up to and including to. The first call comes with from at -1, which
// lets a burst at time zero count as new.
void ParticleSystem::EmitDue(float from, float to, const Affine& emitterToWorld) {
    const ParticleEffect& fx = *effect_;
    float duration = std::max(fx.duration, 1e-3f);
    float start = std::max(from, 0.f);
    float end = fx.loop ? to : std::min(to, duration);
    if (end > start) {
        // Fractions carry over between steps: at 10 a second and steps of 0.016 each adds 0.16, so
        // the seventh reaches 1.12, emits one and keeps 0.12.
        rateCarry_ += fx.rate * (end - start);
        int due = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(due);
        Emit(due, emitterToWorld);
    }
    // Bursts at each cycle's time, for every cycle of the effect that the step touches.
    int firstCycle = std::max(0, static_cast<int>(std::floor(from / duration)));
    int lastCycle = fx.loop ? static_cast<int>(std::floor(to / duration)) : 0;
    // For a duration of 1 and a step from 0.5 to 20.2, only cycles 17 to 20 are replayed.
    firstCycle = std::max(firstCycle, lastCycle - kMaxCyclesPerStep + 1);
    for (int cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const ParticleBurst& burst : fx.bursts) {
            for (int repeat = 0; repeat < std::max(1, burst.cycles); ++repeat) {
                float t = cycle * duration + burst.time + repeat * burst.interval;
                // The open lower end makes a burst on a step's boundary fire once: one at 0.5
                // belongs to the step 0.4 to 0.5, not to 0.5 to 0.6.
                if (t > from && t <= to && t >= 0) Emit(burst.count, emitterToWorld);
            }
        }
    }
}

// Emission comes before movement, so a newborn also ages and moves by the whole dt, and one whose
// life is no longer than dt is gone before it can be drawn. A dt of zero still emits what is due
// at time zero.
void ParticleSystem::Simulate(float dt, const Affine& emitterToWorld) {
    if (dt < 0) dt = 0;
    const ParticleEffect& fx = *effect_;
    if (playing_) time_ += dt;
    if (emitting_) {
        float emission = time_ - fx.startDelay;
        // During the start delay emittedUntil_ stays at -1, so bursts at time zero are still due
        // when it ends.
        if (emission >= 0) {
            EmitDue(emittedUntil_, emission, emitterToWorld);
            emittedUntil_ = emission;
            if (!fx.loop && emission >= fx.duration) emitting_ = false;
        }
    }

    // Local velocities are in the emitter's space, so world gravity is turned into it; otherwise
    // it would rotate with the node.
    Vec2 gravity =
        fx.space == SimulationSpace::World ? fx.gravity : emitterToWorld.Inverse().ApplyVector(fx.gravity);
    // Clamped so that strong drag stops a particle rather than reversing it: drag 3 over 0.5
    // seconds would give -0.5.
    float keep = std::max(0.f, 1 - fx.drag * dt);
    // A quad along its velocity never reads its rotation.
    bool turns = !fx.alignToVelocity;
    size_t alive = 0;
    for (size_t i = 0; i < count_; ++i) {
        // Survivors move down over the dead in the same array; alive never passes i, so no unread
        // particle is overwritten.
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += p.spin * dt;
        if (turns && p.spin != 0) p.facing = Facing(p.rotation);
        particles_[alive++] = p;  // keeps birth order, so older particles stay underneath
    }
    count_ = alive;
    if (!emitting_ && count_ == 0) playing_ = false;
}

Rect ParticleSystem::Bounds(const Affine& emitterToWorld) const {
    if (count_ == 0) return {};
    Vec2 lo = particles_[0].position, hi = lo;
    float biggest = 0;
    float growth = 1;
    // Growth starts at 1, so a curve that only shrinks particles leaves the box larger than
    // needed, never smaller.
    for (const FloatKey& key : effect_->sizeOverLife.keys) growth = std::max(growth, key.value);
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        lo = {std::min(lo.x, p.position.x), std::min(lo.y, p.position.y)};
        hi = {std::max(hi.x, p.position.x), std::max(hi.y, p.position.y)};
        biggest = std::max(biggest, p.size);
    }
    // A rotated square reaches out to half its diagonal.
    Rect box = Rect::FromMinMax(lo, hi).Expanded(biggest * growth * 0.71f);
    if (effect_->space == SimulationSpace::World) return box;
    return SpriteMesh::Bounds(emitterToWorld * Affine::Trs(box.Min(), 0, {1, 1}), box.Size(), {0, 0});
}

void ParticleSystem::Write(DrawList& list, const Affine& emitterToWorld, const TextureRegion& region,
                           SortKey key) const {
    if (count_ == 0) return;
    const ParticleEffect& fx = *effect_;
    Affine toPixels = fx.space == SimulationSpace::World ? list.View() : list.View() * emitterToWorld;
    float u0 = region.u0, u1 = region.u1, v0 = region.v0, v1 = region.v1;
    bool sized = !fx.sizeOverLife.Empty(), coloured = !fx.colorOverLife.Empty();
    // One mesh for the whole system: a faded-out particle leaves an empty quad, not a gap.
    DrawList::MeshSpan mesh = list.AddMesh(region.texture, fx.blend, key, static_cast<uint32_t>(count_ * 4),
                                           static_cast<uint32_t>(count_ * 6));
    // The corners are boxed as they are made, while they are still at hand.
    PixelBoxTaker box;
    for (size_t i = 0; i < count_; ++i) {
        const Particle& p = particles_[i];
        Vertex* v = mesh.vertices + i * 4;
        // Indices count from the mesh's base vertex: with base 100, particle 2 starts at 108 and
        // its triangles are 108, 109, 110 and 108, 110, 111.
        int32_t b = mesh.baseVertex + static_cast<int32_t>(i * 4);
        int32_t quad[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
        std::copy(quad, quad + 6, mesh.indices + i * 6);

        float t = p.age / p.life;
        Color color = coloured ? p.color * fx.colorOverLife.Evaluate(t) : p.color;
        float half = 0.5f * p.size * (sized ? fx.sizeOverLife.Evaluate(t) : 1);
        // All four corners collapse onto the centre; the vertices and indices were reserved from
        // count_, so every slot must still be filled.
        if (color.a <= 0 || half <= 0) half = 0;
        Vec2 ax = (fx.alignToVelocity ? Facing(std::atan2(p.velocity.y, p.velocity.x)) : p.facing) * half;
        Vec2 ay = ax.Perpendicular();
        Rgba8 c = Rgba8::From(color);
        const Vec2 corners[4] = {toPixels.Apply(p.position - ax + ay), toPixels.Apply(p.position + ax + ay),
                                 toPixels.Apply(p.position + ax - ay), toPixels.Apply(p.position - ax - ay)};
        v[0] = {corners[0], c, {u0, v0}};
        v[1] = {corners[1], c, {u1, v0}};
        v[2] = {corners[2], c, {u1, v1}};
        v[3] = {corners[3], c, {u0, v1}};
        box.TakeTwo(corners[0], corners[1]);
        box.TakeTwo(corners[2], corners[3]);
    }
    list.KeepMeshBox(box.Box());
}

}  // namespace engine
