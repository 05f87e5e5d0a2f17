#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <vector>

#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/assets/assets.h"
#include "engine/render/draw_list.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"

namespace engine {

REGISTER_COMPONENT(ParticleEmitter);

template <typename F>
void ParticleEmitter::ForEach(bool withChildren, F&& f) const {
    if (!withChildren) {
        f(const_cast<ParticleEmitter&>(*this));
        return;
    }
    // Inactive children too: an effect's parts answer whether or not they are showing. The list is
    // borrowed: a missile's every take and give-back plays, clears or stops its trail's emitters.
    ScratchList<ParticleEmitter*> emitters;
    GetNode()->GetComponentsInChildren<ParticleEmitter>(*emitters, true);
    for (ParticleEmitter* emitter : *emitters)
        if (!emitter->IsDestroyed()) f(*emitter);
}

void ParticleEmitter::SetEffect(std::shared_ptr<const ParticleEffect> effect) {
    bool playing = system_.IsPlaying();
    system_.SetEffect(std::move(effect));
    if (playing) system_.Play();
    sortingLayer = system_.Effect().sortingLayer;
    order = system_.Effect().order;
}

void ParticleEmitter::Awake() {
    // Each emitter draws its own numbers from the game's seeded source.
    system_.SetSeed(Random::Global().NextU32());
    if (!effect.empty() && effect != loadedEffect_) LoadEffect();
}

void ParticleEmitter::LoadEffect() {
    loadedEffect_ = effect;
    Assets* assets = Assets::Current();
    std::shared_ptr<const ParticleEffect> loaded = assets ? assets->Load<ParticleEffect>(effect) : nullptr;
    if (!loaded) return;  // the load has said why
    std::string layer = sortingLayer;
    int written = order;
    SetEffect(std::move(loaded));
    if (!layer.empty()) sortingLayer = layer;
    if (written != 0) order = written;
}

void ParticleEmitter::Start() {
    // At the first frame rather than at Awake, so that fields set after creation (a template's,
    // SetEffect) are in place.
    if (playOnAwake) system_.Play();
}

void ParticleEmitter::Update() {
    float dt = useUnscaledTime ? Time::UnscaledDelta() : Time::Delta();
    system_.Simulate(dt, GetNode()->WorldMatrix());
}

void ParticleEmitter::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEmitter& e) { e.system_.Play(); });
}

void ParticleEmitter::Stop(bool clear, bool withChildren) {
    ForEach(withChildren, [clear](ParticleEmitter& e) { e.system_.Stop(clear); });
}

void ParticleEmitter::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEmitter& e) { e.system_.Clear(); });
}

void ParticleEmitter::Reset(bool withChildren) {
    ForEach(withChildren, [](ParticleEmitter& e) { e.system_.Reset(); });
}

bool ParticleEmitter::IsPlaying(bool withChildren) const {
    bool playing = false;
    ForEach(withChildren, [&](ParticleEmitter& e) { playing |= e.system_.IsPlaying(); });
    return playing;
}

size_t ParticleEmitter::ParticleCount(bool withChildren) const {
    size_t count = 0;
    ForEach(withChildren, [&](ParticleEmitter& e) { count += e.system_.ParticleCount(); });
    return count;
}

float ParticleEmitter::PictureSide(const ParticleEffect& fx, float worldScale, float pixelsPerUnit) {
    float growth = 1;
    for (const FloatKey& key : fx.sizeOverLife.keys) growth = std::max(growth, key.value);
    const float scale = fx.space == SimulationSpace::Local ? worldScale : 1;
    return std::abs(fx.size.max * growth * scale) * pixelsPerUnit;
}

void ParticleEmitter::Submit(DrawList& list) {
    if (system_.ParticleCount() == 0) return;
    const Affine& world = GetNode()->WorldMatrix();
    if (!list.IsVisible(system_.Bounds(world))) return;
    TextureRegion region;
    const ParticleEffect& fx = system_.Effect();
    if (!fx.sprite.empty()) {
        // One raster for the system, at the largest a particle is drawn.
        const float pixels = PictureSide(fx, world.Scale().x, list.PixelsPerUnit());
        auto found = sprite_.Acquire(fx.sprite, pixels, pixels, list.grey);
        if (!found) return;
        region = *found;
    }
    system_.Write(list, world, region, Key());
}

}  // namespace engine
