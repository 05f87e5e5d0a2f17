// A battle's worth of sprites: 5,000 nodes that move on kinematic bodies with a circle collider
// each and turn back at the edges of the field, drawn by one camera.
//
// - SpriteCrowdFrame: whole frames of the loop (update, physics, triggers) and the camera's draw
//   list gathered and finished: the budget is 2 ms a frame.
// - SpriteCrowdDraw against SpriteCrowdDrawRaw: the finished list drawn by the renderer, and the
//   same triangles handed to the device in one call; the first may take at most 1.3 times the
//   second. Each iteration reads a pixel back, so the device has really drawn.
// Ten times the colliders at most twelve times the cost: physics_bench's NodesWithColliders.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/art/manifest_atlas.h"
#include "engine/art/sprite_manifest.h"
#include "engine/assets/assets.h"
#include "engine/math/color.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics_body.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"

namespace {

using engine::Vec2;

constexpr float kStep = 1.0f / 60;
constexpr float kHalfHeight = 8;  // the battle's view: 16 units tall
constexpr float kSpriteSize = 0.3f;
constexpr const char* kSprite = "Sprites/Effects/dot";

// Turns its body back at the edges of the field.
class Wander : public engine::Component {
public:
    Wander(engine::PhysicsBody* body, Vec2 half) : body_(body), half_(half) {}

private:
    void FixedUpdate() override {
        Vec2 p = GetNode()->Position(), v = body_->Velocity();
        if (std::abs(p.x) > half_.x) v.x = -std::copysign(std::abs(v.x), p.x);
        if (std::abs(p.y) > half_.y) v.y = -std::copysign(std::abs(v.y), p.y);
        body_->SetVelocity(v);
    }

    engine::PhysicsBody* body_;  // on the same node
    Vec2 half_;
};

struct SpriteCrowd {
    engine::SteppedClock clock{kStep};
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Graphics> graphics;
    std::unique_ptr<engine::App> app;
    engine::Camera* camera = nullptr;
    std::vector<engine::SpriteRenderer*> sprites;
    engine::DrawList list;

    explicit SpriteCrowd(int count) {
        platform = engine::Platform::Start({.headless = true, .vsync = false});
        graphics = std::make_unique<engine::Graphics>(platform->GetRenderer());
        engine::ServeFromManifest(graphics->Atlas(),
                                  engine::SpriteManifest::Load(*engine::Assets::FindRoot()));
        app =
            std::make_unique<engine::App>(engine::AppSetup{.clock = &clock, .seed = 7, .fixedDelta = kStep});
        camera = engine::Node::Create("Camera")->AddComponent<engine::Camera>();
        camera->halfHeight = kHalfHeight;
        // Drawn by the benchmark itself, so that the frame's own drawing does not count twice.
        camera->renderOnDemand = true;
        Vec2 half{kHalfHeight * 1440 / 3040, kHalfHeight};
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-half.x, half.x), y(-half.y, half.y), speed(-2, 2);
        for (int i = 0; i < count; ++i) {
            engine::Node* node = engine::Node::Create("Crawler");
            node->SetPosition({x(random), y(random)});
            auto* body = node->AddComponent<engine::PhysicsBody>();
            body->SetType(engine::BodyType::Kinematic);
            body->SetVelocity({speed(random), speed(random)});
            node->AddComponent<engine::CircleCollider>()->SetRadius(kSpriteSize / 2);
            node->AddComponent<Wander>(body, half);
            auto* sprite = node->AddComponent<engine::SpriteRenderer>();
            sprite->sprite = kSprite;
            sprite->size = {kSpriteSize, kSpriteSize};
            sprites.push_back(sprite);
        }
        for (int warm = 0; warm < 3; ++warm) Frame();
    }

    void Gather() {
        camera->View().Begin(list, graphics->CanvasFit().area);
        for (engine::SpriteRenderer* sprite : sprites) sprite->SubmitTo(list);
        list.Finish();
    }

    void Frame() {
        app->Frame();
        Gather();
    }

    // Waits for the device by reading one pixel back.
    void Sync() { benchmark::DoNotOptimize(platform->GetRenderer().ReadPixels({0, 0, 1, 1})); }
};

void SpriteCrowdFrame(benchmark::State& state) {
    SpriteCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.Frame();
}
// Arg 0 is the window's own cost each frame (clearing and presenting it), which the others carry
// too: subtract it to read what the sprites cost.
BENCHMARK(SpriteCrowdFrame)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

// The two halves of a frame apart: the loop alone (which also clears and presents the window),
// and the gathering alone.
void SpriteCrowdLoop(benchmark::State& state) {
    SpriteCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.app->Frame();
}
BENCHMARK(SpriteCrowdLoop)->Arg(0)->Arg(5000)->Unit(benchmark::kMillisecond);

void SpriteCrowdGather(benchmark::State& state) {
    SpriteCrowd crowd(static_cast<int>(state.range(0)));
    for (auto _ : state) crowd.Gather();
}
BENCHMARK(SpriteCrowdGather)->Arg(5000)->Unit(benchmark::kMillisecond);

void SpriteCrowdDraw(benchmark::State& state) {
    SpriteCrowd crowd(static_cast<int>(state.range(0)));
    engine::Renderer& renderer = crowd.platform->GetRenderer();
    for (auto _ : state) {
        renderer.Clear(engine::Color::Black());
        renderer.Draw(crowd.list);
        crowd.Sync();
    }
}
BENCHMARK(SpriteCrowdDraw)->Arg(5000)->Unit(benchmark::kMillisecond);

void SpriteCrowdDrawRaw(benchmark::State& state) {
    SpriteCrowd crowd(static_cast<int>(state.range(0)));
    engine::Renderer& renderer = crowd.platform->GetRenderer();
    if (crowd.list.Batches().size() != 1) {
        state.SkipWithError("the crowd should be one batch of one texture");
        return;
    }
    const engine::DrawList::Batch& batch = crowd.list.Batches().front();
    std::vector<int32_t> indices;
    crowd.list.BatchIndices(batch, indices);
    for (auto _ : state) {
        renderer.Clear(engine::Color::Black());
        renderer.DrawRaw(batch.texture, batch.blend, crowd.list.BatchVertices(batch), indices);
        crowd.Sync();
    }
}
BENCHMARK(SpriteCrowdDrawRaw)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
