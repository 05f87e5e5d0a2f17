// The collision world under a battle's load: colliders that move every fixed step on kinematic
// bodies, one in ten a trigger, at a constant density. Compare 5,000 with 50,000 colliders: the
// larger world should cost at most twelve times the smaller one. Each size runs several times and
// reports the least of them (`_min`); run it pinned to one core (taskset -c N).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/node.h"
#include "engine/spline/spline.h"

namespace {

using engine::Affine;
using engine::Body;
using engine::BodyId;
using engine::BodyType;
using engine::ColliderId;
using engine::PhysicsWorld;
using engine::Shape;
using engine::Vec2;

constexpr float kStep = 1.0f / 60;
constexpr float kAreaPerCollider = 0.4f;  // square units: a crowded battlefield
constexpr int kTriggerEvery = 10;

// How often each size of the crowds runs. The two sizes run one after the other, and a single run
// at 50,000 swings by a fifth and more while other work on the machine takes the shared cache and
// memory; the least of several runs holds within a few percent.
constexpr int kRuns = 9;

void LeastOfSeveralRuns(benchmark::internal::Benchmark* b) {
    b->Repetitions(kRuns)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& runs) { return *std::min_element(runs.begin(), runs.end()); })
        ->DisplayAggregatesOnly(true);
}

struct Counter final : engine::TriggerListener {
    int64_t contacts = 0;
    void OnTriggerContact(const engine::TriggerContact&) override { ++contacts; }
};

struct Crowd {
    PhysicsWorld world;
    Counter counter;
    std::vector<BodyId> bodies;
    std::vector<ColliderId> colliders;
    float half = 0;  // the field is a square of side 2 * half

    explicit Crowd(int count) {
        half = 0.5f * std::sqrt(count * kAreaPerCollider);
        std::mt19937 random(7);
        std::uniform_real_distribution<float> across(-half, half), speed(-2, 2);
        for (int i = 0; i < count; ++i) {
            Vec2 at{across(random), across(random)};
            bodies.push_back(world.CreateBody(
                {.type = BodyType::Kinematic, .position = at, .velocity = {speed(random), speed(random)}}));
            bool trigger = i % kTriggerEvery == 0;
            Shape shape = i % 3 == 0 ? Shape::Box({0.3f, 0.3f}) : Shape::Circle(0.15f);
            colliders.push_back(world.CreateCollider(
                {shape, Affine::Trs(at, 0, {1, 1}), 0, trigger, true, 0, trigger ? &counter : nullptr}));
        }
    }

    void Frame() {
        world.Step(kStep);
        for (size_t i = 0; i < bodies.size(); ++i) {
            Body& b = *world.FindBody(bodies[i]);
            // Turn back at the edges so that the density stays even.
            if (std::abs(b.position.x) > half)
                b.velocity.x = -std::copysign(std::abs(b.velocity.x), b.position.x);
            if (std::abs(b.position.y) > half)
                b.velocity.y = -std::copysign(std::abs(b.velocity.y), b.position.y);
            world.SetPose(colliders[i], Affine::Trs(b.position, b.rotation, {1, 1}));
        }
        world.UpdateTriggers();
    }
};

void MovingColliders(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    for (int warm = 0; warm < 30; ++warm) crowd.Frame();
    for (auto _ : state) crowd.Frame();
    state.counters["contacts/frame"] = benchmark::Counter(static_cast<double>(crowd.counter.contacts) /
                                                          static_cast<double>(state.iterations() + 30));
}
BENCHMARK(MovingColliders)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Apply(LeastOfSeveralRuns);

// Game code of the crowd: turns back at the edges of the field.
class StayInField : public engine::Component {
public:
    StayInField(engine::PhysicsBody* body, float half) : body_(body), half_(half) {}

private:
    void FixedUpdate() override {
        Vec2 p = GetNode()->Position(), v = body_->Velocity();
        if (std::abs(p.x) > half_) v.x = -std::copysign(std::abs(v.x), p.x);
        if (std::abs(p.y) > half_) v.y = -std::copysign(std::abs(v.y), p.y);
        body_->SetVelocity(v);
    }

    engine::PhysicsBody* body_;  // on the same node, so it lives as long as this
    float half_;
};

// A node of the crowd: a circle collider on a kinematic body, kept in the field.
engine::Node* AddCrawler(const char* name, Vec2 at, Vec2 velocity, bool trigger, float half) {
    engine::Node* node = engine::Node::Create(name);
    node->SetPosition(at);
    auto* body = node->AddComponent<engine::PhysicsBody>();
    body->SetType(BodyType::Kinematic);
    body->SetVelocity(velocity);
    auto* collider = node->AddComponent<engine::CircleCollider>();
    collider->SetRadius(0.15f);
    collider->SetTrigger(trigger);
    node->AddComponent<StayInField>(body, half);
    return node;
}

// The same crowd as nodes with a body and a circle collider each, through whole frames of the
// app: one fixed step a frame, node transforms and a fixed hook each included.
void NodesWithColliders(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    engine::SteppedClock clock(kStep);
    engine::App app({.clock = &clock, .seed = 7, .fixedDelta = kStep});
    float half = 0.5f * std::sqrt(count * kAreaPerCollider);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-half, half), speed(-2, 2);
    for (int i = 0; i < count; ++i) {
        Vec2 at{across(random), across(random)};
        AddCrawler("Crawler", at, {speed(random), speed(random)}, i % kTriggerEvery == 0, half);
    }
    for (int warm = 0; warm < 30; ++warm) app.Frame();
    for (auto _ : state) app.Frame();
}
BENCHMARK(NodesWithColliders)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Apply(LeastOfSeveralRuns);

// A battle's crowd of triggers: walkers that listen to every stay (as enemies do) among shots
// that listen to enter and exit alone, packed so that each touches a few others.
class Walker : public engine::Component {
public:
    int64_t stays = 0;

private:
    void Awake() override {
        GetNode()->GetComponent<engine::Collider>()->OnTriggerStay().Connect(this, &Walker::OnStay);
    }
    void OnStay(engine::Ref<engine::Collider>) { ++stays; }
};

class Shot : public engine::Component {
public:
    int64_t contacts = 0;

private:
    void Awake() override {
        auto* collider = GetNode()->GetComponent<engine::Collider>();
        collider->OnTriggerEnter().Connect(this, &Shot::OnContact);
        collider->OnTriggerExit().Connect(this, &Shot::OnContact);
    }
    void OnContact(engine::Ref<engine::Collider>) { ++contacts; }
};

void TriggerContacts(benchmark::State& state) {
    int count = static_cast<int>(state.range(0));
    engine::SteppedClock clock(kStep);
    engine::App app({.clock = &clock, .seed = 7, .fixedDelta = kStep});
    constexpr float kAreaPerTrigger = 0.1f;  // about eight contacts each
    float half = 0.5f * std::sqrt(count * kAreaPerTrigger);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-half, half), speed(-0.5f, 0.5f);
    std::vector<Walker*> walkers;
    for (int i = 0; i < count; ++i) {
        Vec2 at{across(random), across(random)};
        engine::Node* node =
            AddCrawler(i % 2 ? "Shot" : "Walker", at, {speed(random), speed(random)}, true, half);
        if (i % 2)
            node->AddComponent<Shot>();
        else
            walkers.push_back(node->AddComponent<Walker>());
    }
    for (int warm = 0; warm < 30; ++warm) app.Frame();
    int64_t before = 0;
    for (Walker* w : walkers) before += w->stays;
    for (auto _ : state) app.Frame();
    int64_t after = 0;
    for (Walker* w : walkers) after += w->stays;
    state.counters["stays heard/frame"] =
        benchmark::Counter(static_cast<double>(after - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(TriggerContacts)->Arg(2000)->Unit(benchmark::kMillisecond);

void OverlapCircleQueries(benchmark::State& state) {
    Crowd crowd(5000);
    std::vector<ColliderId> found;
    found.reserve(64);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> across(-crowd.half, crowd.half);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            crowd.world.OverlapCircle({across(random), across(random)}, 1.5f, {}, found));
    }
}
BENCHMARK(OverlapCircleQueries);

void CircleCasts(benchmark::State& state) {
    Crowd crowd(5000);
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-crowd.half, crowd.half), angle(0, 6.283f);
    for (auto _ : state) {
        Vec2 direction = Vec2{1, 0}.Rotated(angle(random));
        benchmark::DoNotOptimize(
            crowd.world.CircleCast({across(random), across(random)}, 0.1f, direction, 0.5f, {}));
    }
}
BENCHMARK(CircleCasts);

// A snake: forty bodies spaced along a winding path, all placed every frame.
void SplineFollowers(benchmark::State& state) {
    std::vector<Vec2> points;
    for (int i = 0; i < 24; ++i) points.push_back({2.2f * std::sin(i * 0.9f), 12 - i * 0.6f});
    engine::Spline path(points);
    float head = 0;
    for (auto _ : state) {
        head = std::fmod(head + 0.02f, path.Length());
        for (int body = 0; body < 40; ++body) benchmark::DoNotOptimize(path.SampleAt(head - body * 0.35f));
    }
}
BENCHMARK(SplineFollowers);

}  // namespace
