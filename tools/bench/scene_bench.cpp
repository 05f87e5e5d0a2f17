// The scene under a battle's load: 5,000 nodes, each with a component that moves it every update
// and one that has no hooks, through whole frames of the loop, then every world matrix read as a
// renderer would. The budget for update plus reaching the draw list is 2 ms a frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/app/app.h"
#include "engine/app/clock.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace {

using engine::Component;
using engine::Node;
using engine::Vec2;

class Drifter : public Component {
public:
    Vec2 velocity{30, -12};

private:
    void Update() override {
        Node* node = GetNode();
        node->SetLocalPosition(node->LocalPosition() + velocity * engine::Time::Delta());
        node->SetLocalRotation(node->LocalRotation() + 0.01f);
    }
};

class Inert : public Component {};

void BM_MovingNodesFrame(benchmark::State& state) {
    engine::SteppedClock clock;
    engine::App app({.clock = &clock});
    Node* world = Node::Create("World");
    std::vector<Node*> nodes;
    for (int i = 0; i < state.range(0); ++i) {
        Node* node = world->AddChild("Sprite");
        node->SetLocalPosition({static_cast<float>(i % 100), static_cast<float>(i / 100)});
        node->AddComponent<Drifter>();
        node->AddComponent<Inert>();
        nodes.push_back(node);
    }
    app.Frame();  // first frame: Start, and the empty hooks are learned
    for (auto _ : state) {
        app.Frame();
        float sum = 0;
        for (Node* node : nodes) sum += node->WorldMatrix().tx;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MovingNodesFrame)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
