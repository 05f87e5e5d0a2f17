// Particle emission, ageing and space: counts from rates and bursts, the end of a one-shot, and
// that one seed gives one picture.
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/records/record_json.h"
#include "engine/render/draw_list.h"
#include "engine/render/kept_box.h"

namespace engine {
namespace {

constexpr float kStep = 1.f / 60;

std::shared_ptr<ParticleEffect> Effect() {
    auto fx = std::make_shared<ParticleEffect>();
    fx->rate = 0;
    fx->lifetime = FloatRange::Of(0.5f);
    fx->speed = {1, 3};
    return fx;
}

void Advance(ParticleSystem& system, float seconds, const Affine& at = {}) {
    for (float t = 0; t < seconds - 1e-4f; t += kStep) system.Simulate(kStep, at);
}

TEST(ParticleSystem, RateAndBurstsEmitTheirCounts) {
    auto fx = Effect();
    fx->rate = 30;
    fx->lifetime = FloatRange::Of(5);
    fx->bursts = {{0, 7, 1, 0}, {0.5f, 3, 2, 0.1f}};
    ParticleSystem system(fx);
    system.Play();
    system.Simulate(kStep, {});
    EXPECT_EQ(system.ParticleCount(), 7u);  // the burst at zero, and half a particle owed by rate
    Advance(system, 1 - kStep);
    EXPECT_NEAR(static_cast<float>(system.ParticleCount()), 7 + 3 * 2 + 30, 1);
}

TEST(ParticleSystem, LoopingEffectRepeatsItsBurstsEachCycle) {
    auto fx = Effect();
    fx->duration = 0.5f;
    fx->lifetime = FloatRange::Of(10);
    fx->bursts = {{0.1f, 5, 1, 0}};
    ParticleSystem system(fx);
    system.Play();
    Advance(system, 1.2f);
    EXPECT_EQ(system.ParticleCount(), 15u);  // at 0.1, 0.6 and 1.1
}

TEST(ParticleSystem, OneShotEndsWhenItsParticlesAreGone) {
    auto fx = Effect();
    fx->loop = false;
    fx->duration = 0.2f;
    fx->bursts = {{0, 10, 1, 0}};
    ParticleSystem system(fx);
    system.Play();
    Advance(system, 0.3f);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying());  // emission over, particles still alive
    Advance(system, 0.3f);
    EXPECT_EQ(system.ParticleCount(), 0u);
    EXPECT_FALSE(system.IsPlaying());

    // Played again, it bursts again (a pooled effect reused).
    system.Play();
    system.Simulate(kStep, {});
    EXPECT_EQ(system.ParticleCount(), 10u);
    system.Stop();
    system.Play();
    system.Simulate(kStep, {});
    EXPECT_EQ(system.ParticleCount(), 20u);
}

TEST(ParticleSystem, StopClearsOnlyWhenAskedAndTheStoreIsCapped) {
    auto fx = Effect();
    fx->maxParticles = 8;
    fx->bursts = {{0, 20, 1, 0}};
    ParticleSystem system(fx);
    system.Play();
    system.Simulate(kStep, {});
    EXPECT_EQ(system.ParticleCount(), 8u);
    system.Stop();
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 8u);
    system.Stop(true);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0u);
}

std::vector<Vertex> Picture(uint32_t seed) {
    auto fx = Effect();
    fx->rate = 100;
    fx->spread = 90;
    fx->gravity = {0, -9.8f};
    fx->colorOverLife = ColorGradient::Between(Color::White(), Color::Clear());
    ParticleSystem system(fx);
    system.SetSeed(seed);
    system.Play();
    Advance(system, 0.4f);
    DrawList list;
    list.Begin({}, {-100, -100, 200, 200}, {0, 0, 100, 100});
    system.Write(list, {}, {}, {});
    return {list.Vertices().begin(), list.Vertices().end()};
}

bool Same(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || !(a[i].color == b[i].color)) return false;
    return true;
}

TEST(ParticleSystem, OneSeedOnePicture) {
    EXPECT_TRUE(Same(Picture(3), Picture(3)));
    EXPECT_FALSE(Same(Picture(3), Picture(4)));
}

TEST(ParticleSystem, WorldParticlesStayBehindALocalEmitterCarriesItsOwn) {
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        auto fx = Effect();
        fx->speed = FloatRange::Of(0);
        fx->lifetime = FloatRange::Of(10);
        fx->bursts = {{0, 1, 1, 0}};
        fx->space = space;
        ParticleSystem system(fx);
        system.Play();
        system.Simulate(kStep, Affine::Trs({5, 0}, 0, {1, 1}));
        Affine moved = Affine::Trs({50, 0}, 0, {1, 1});
        system.Simulate(kStep, moved);
        Rect bounds = system.Bounds(moved);
        float expected = space == SimulationSpace::World ? 5 : 50;
        EXPECT_NEAR(bounds.Center().x, expected, 1e-3f) << int(space);
    }
}

TEST(ParticleSystem, ShapesPlaceBirthsWhereTheySay) {
    auto fx = Effect();
    fx->speed = FloatRange::Of(0);
    fx->bursts = {{0, 50, 1, 0}};
    fx->fromEdge = true;
    ParticleSystem system(fx);
    system.SetShape(EmitterShape::Circle, 4, {});
    system.Play();
    system.Simulate(kStep, {});
    Rect bounds = system.Bounds({});
    EXPECT_NEAR(bounds.w, 8 + 0.2f * 0.71f * 2, 0.5f);  // a rim of radius 4, give or take
}

// One still square of side 2 that lives for five seconds.
std::shared_ptr<ParticleEffect> OneSquare() {
    auto fx = Effect();
    fx->speed = FloatRange::Of(0);
    fx->size = FloatRange::Of(2);
    fx->lifetime = FloatRange::Of(5);
    fx->loop = false;
    fx->duration = 5;
    fx->bursts = {{0, 1, 1, 0}};
    return fx;
}

// Where the only particle's first corner is drawn; unturned, at (-1, 1).
Vec2 FirstCorner(const ParticleSystem& system) {
    DrawList list;
    list.Begin({}, {-100, -100, 200, 200}, {0, 0, 100, 100});
    system.Write(list, {}, {}, {});
    EXPECT_EQ(list.Vertices().size(), 4u);
    return list.Vertices().empty() ? Vec2{} : list.Vertices()[0].position;
}

TEST(ParticleSystem, SpinCanChangeWhileItPlays) {
    ParticleSystem system(OneSquare());
    system.Play();
    system.Simulate(kStep, {});
    system.SetSpin(FloatRange::Of(90));
    for (int i = 0; i < 60; ++i) system.Simulate(kStep, {});  // a second at 90 degrees a second
    // The square's top-left corner has turned a quarter: from (-1, 1) to (-1, -1).
    Vec2 corner = FirstCorner(system);
    EXPECT_NEAR(corner.x, -1, 0.05f);
    EXPECT_NEAR(corner.y, -1, 0.05f);
}

TEST(ParticleSystem, AStillParticleKeepsTheTurnItWasBornWith) {
    auto fx = OneSquare();
    fx->rotation = FloatRange::Of(90);
    ParticleSystem system(fx);
    system.Play();
    for (int i = 0; i < 30; ++i) system.Simulate(kStep, {});
    Vec2 corner = FirstCorner(system);
    EXPECT_NEAR(corner.x, -1, 0.05f);
    EXPECT_NEAR(corner.y, -1, 0.05f);
}

// The system boxes its mesh as it writes it: a quad drawn after it that touches the box of its
// vertices on any side stays behind it, and one just past that side joins the earlier batch of its
// texture, as when the box is taken from the vertices themselves.
TEST(ParticleSystem, ItsMeshKeepsLaterQuadsBehindItWhereItsVerticesReach) {
    auto fx = Effect();
    fx->rate = 100;
    fx->spread = 90;
    fx->gravity = {0, -9.8f};
    fx->rotation = FloatRange::Of(30);  // turned squares: each corner is the farthest one way
    ParticleSystem system(fx);
    system.SetSeed(5);
    system.Play();
    Advance(system, 0.4f);
    ASSERT_GT(system.ParticleCount(), 10u);
    TextureRegion sparks;
    sparks.texture = {2, 1};
    testing::ExpectLaterQuadsKeptBehindWhereItsVerticesReach(
        [&](DrawList& list) { system.Write(list, {}, sparks, {}); });
}

TEST(ParticleEffect, ReadsFromAnEffectFile) {
    auto fx = ReadJsonText<ParticleEffect>(R"({
        "sprite": "effects/spark", "loop": false, "bursts": [{"time": 0, "count": 12}],
        "speed": {"min": 2, "max": 4}, "shape": "Circle", "space": "World", "blend": "Additive",
        "colorOverLife": {"keys": [{"time": 0, "color": "#ffc233"}, {"time": 1, "color": "#ffc23300"}]}
    })");
    EXPECT_EQ(fx.sprite, "effects/spark");
    EXPECT_FALSE(fx.loop);
    ASSERT_EQ(fx.bursts.size(), 1u);
    EXPECT_EQ(fx.bursts[0].count, 12);
    EXPECT_EQ(fx.speed.max, 4);
    EXPECT_EQ(fx.shape, EmitterShape::Circle);
    EXPECT_EQ(fx.space, SimulationSpace::World);
    EXPECT_EQ(fx.blend, BlendMode::Additive);
    EXPECT_FLOAT_EQ(fx.colorOverLife.Evaluate(0.5f).a, 0.5f);
}

}  // namespace
}  // namespace engine
