// The heavy battle: 300 walkers, three snakes, five units that took every card, two minions, at
// speed 2.8. Its frames (the update and the draw lists, the device left alone) are timed on one
// core; then the draw calls of one frame, the drawing of one frame against the same triangles
// handed to the device as they are, and the frames again with ten times the walkers.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

#include "battle/flow/enemies/enemy_manager.h"
#include "core/managers/managers.h"
#include "driver/bench/allocation_count.h"
#include "driver/bench/battle_crowd.h"
#include "driver/bench/battle_frames.h"
#include "driver/bench/bench.h"
#include "driver/bench/machine_state.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/math/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace driver {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;
using BenchClock = std::chrono::steady_clock;

// The late account's lobby, two minions worn, a normal stage.
constexpr std::string_view kSetUp = R"(account late
minion equip 2401 0
minion equip 2501 1
battle 2002
wait gone LayerTutorial/LoadingUI 5
offers answer
)";
constexpr int32_t kSnake = 4001;
constexpr int kSnakes = 3;
constexpr int kGrowthFactor = 10;
constexpr int kDrawRepeats = 40;

// Three snakes in all, the stage's own among them, each grown at its tail to sixty bodies.
void SpawnSnakes(Driver& driver) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    for (size_t i = enemies->SnakeControllers().size(); i < kSnakes; ++i)
        RunSteps(driver, fmt::format("spawn {}", kSnake));
    GrowTheSnakes(driver, Half::Mine);
}

double MedianMs(const std::function<void()>& work, int repeats) {
    std::vector<double> ms;
    for (int i = 0; i < repeats; ++i) {
        const BenchClock::time_point start = BenchClock::now();
        work();
        ms.push_back(Milliseconds(BenchClock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

// One frame's lists drawn by the renderer, against the same batches handed to the device one
// call each with nothing around them (no clips, no checks). Each try reads a pixel back, so the
// device has really drawn.
double DrawOverhead(Driver& driver) {
    engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
    std::vector<engine::DrawList> frame;
    renderer.recorded = &frame;
    driver.Frames(1);
    renderer.recorded = nullptr;
    auto sync = [&] { (void)renderer.ReadPixels({0, 0, 1, 1}); };
    auto drawn = [&] {
        renderer.SetTarget({});
        renderer.Clear(engine::Color::Black());
        for (const engine::DrawList& list : frame) renderer.Draw(list);
        sync();
    };
    std::string passes;
    for (const engine::DrawList& list : frame)
        passes += fmt::format(" {} ({} items)", list.Batches().size(), list.ItemCount());
    std::fprintf(stderr, "bench: batches of the frame's passes:%s\n", passes.c_str());
    // The device's own form of each batch, made before the clock runs.
    struct RawBatch {
        const engine::DrawList::Batch* batch;
        std::span<const engine::Vertex> vertices;
        std::vector<int32_t> indices;
    };
    std::vector<RawBatch> batches;
    for (const engine::DrawList& list : frame)
        for (const engine::DrawList::Batch& batch : list.Batches()) {
            RawBatch& raw = batches.emplace_back(RawBatch{&batch, list.BatchVertices(batch), {}});
            list.BatchIndices(batch, raw.indices);
        }
    auto raw = [&] {
        renderer.SetTarget({});
        renderer.Clear(engine::Color::Black());
        for (const RawBatch& each : batches)
            renderer.DrawRaw(each.batch->texture, each.batch->blend, each.vertices, each.indices);
        sync();
    };
    drawn(), raw();  // the first draws upload what the device has not seen yet
    const double drawnMs = MedianMs(drawn, kDrawRepeats);
    const double rawMs = MedianMs(raw, kDrawRepeats);
    renderer.Present();
    return rawMs > 0 ? drawnMs / rawMs : 0;
}

}  // namespace

bool MeasureBattle(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    std::string error;
    if (driver.Run(ParseScript(kSetUp, &error)) != 0) return false;
    try {
        TakeEveryCard(driver, FillTheSlots(driver));
        SpawnSnakes(driver);
        std::mt19937 random(static_cast<uint32_t>(driver.Seed()));
        SpawnWalkers(driver, kWalkers, Half::Mine, random);
        const FrameTimes heavy = TimeTheBattle(driver, "the heavy frames");
        engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
        SayWhatTheBattleHeld("the heavy battle");
        PrintFigure("battle_frame_mean_ms", heavy.meanMs);
        PrintFigure("battle_frame_p99_ms", heavy.p99Ms);
        if (AllocationsCounted()) PrintFigure("battle_allocations_per_frame", heavy.allocationsPerFrame);

        renderer.drawing = true;
        driver.Frames(1);
        PrintFigure("battle_draw_calls", renderer.DrawCallsLastFrame());
        PrintFigure("draw_overhead", DrawOverhead(driver));

        renderer.drawing = false;
        ReferenceWork reference;
        const MachineSpeed beforeGrown = reference.Time();
        SpawnWalkers(driver, kWalkers * kGrowthFactor, Half::Mine, random);
        const FrameTimes grown = TimeFrames(driver, kTimedFrames);
        SayWhatTheMachineDid("the grown frames", grown, beforeGrown, reference.Time());
        SayWhatTheBattleHeld("ten times the walkers");
        renderer.drawing = true;

        PrintFigure("battle_growth", heavy.meanMs > 0 ? grown.meanMs / heavy.meanMs : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the heavy battle: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace driver
