// The heavy battle: 300 walkers, three snakes, five units that took every card, two minions, at
// speed 2.8. Its frames (the update and the draw lists, the device left alone) are timed on one
// core; then the draw calls of one frame, the drawing of one frame against the same triangles
// handed to the device as they are, and the frames again with ten times the walkers.
#include <fmt/format.h>
#include <sched.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <span>
#include <vector>
#include <atomic>
#include <cstdlib>

#include "battle/bunker/base_controller.h"
#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/damage/damage_text_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "driver/bench/allocation_count.h"
#include "driver/bench/bench.h"
#include "driver/bench/machine_state.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/app/probe_hash.h"
#include "engine/app/random.h"
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include "engine/math/color.h"
#include "engine/render/draw_list.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/values/enum_names.h"

namespace driver {

namespace {

}
extern std::atomic<bool> tracing;
void WarmTrace();
void DumpTrace(const char*);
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
// What fills the slots that the account's own loadout leaves free, in this order.
constexpr std::array kFillers = {cb::EUnitType::Thor, cb::EUnitType::Carrier, cb::EUnitType::Archon,
                                 cb::EUnitType::Templer, cb::EUnitType::Vessel};
constexpr double kPlacementSeconds = 5;
constexpr int32_t kWalker = 1001;
constexpr int32_t kSnake = 4001;
constexpr int kSnakes = 3;
// Longer than any snake of the tables: each grows at its tail, as a duel's snake takes a body.
constexpr int kSnakeBodies = 60;
constexpr double kSnakeReadySeconds = 5;
constexpr int kWalkers = 300;
// Spawns are asynchronous: each round waits for its spawns, then counts the walkers again.
constexpr int kMostSpawnRounds = 5;
constexpr double kSpawnSeconds = 5;
constexpr int kGrowthFactor = 10;
constexpr float kSpeed = 2.8f;
// Where the walkers stand when they come: the upper field, between the lanes' edges.
constexpr float kFieldHalfWidth = 3, kFieldLow = 1, kFieldHigh = 7;
// The walkers outlive the units' fire, so that the battle holds them all while it is timed.
constexpr float kSturdyHealth = 1e12f;
constexpr int kChoicesPerDraw = 3;
constexpr int kMostDraws = 400;
constexpr int kSettleFrames = 30;
constexpr int kTimedFrames = 400;
constexpr int kDrawRepeats = 40;

// Every slot holds a unit: the loadout's, then fillers of kinds not yet on the field.
std::vector<cb::EUnitType> FillTheSlots(Driver& driver) {
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    if (!spawns) throw StepFailed("no battle is running");
    for (cb::EUnitType filler : kFillers) {
        if (!spawns->HasAvailableSlot()) break;
        if (spawns->GetSpawnedUnit(filler)) continue;
        engine::Task<engine::Ref<cb::UnitController>> placing = spawns->SpawnUnitAsync(filler);
        driver.RunUntil([&] { return placing.IsDone(); }, kPlacementSeconds);
    }
    std::vector<cb::EUnitType> units;
    for (cb::UnitController* unit : spawns->GetAllSpawnedUnits())
        if (unit) units.push_back(unit->UnitType());
    std::fprintf(stderr, "bench: %zu units on the field\n", units.size());
    return units;
}

// Every card of each unit, drawn from the game's own offers so that each comes when its road
// allows it (a promotion when one is due), and taken as a picked card is taken.
void TakeEveryCard(Driver& driver, const std::vector<cb::EUnitType>& units) {
    engine::Ref<cb::CardManager> cards = cb::CardManager::Find();
    if (!cards) throw StepFailed("no battle is running");
    for (cb::EUnitType unit : units) {
        for (int draw = 0; draw < kMostDraws; ++draw) {
            if (cards->GetUnitSelectionCount(unit) >= cb::CardManager::MAX_SELECTION_COUNT) break;
            for (const cb::CardDataSO* card : cards->GetCardChoicesArray(kChoicesPerDraw)) {
                if (!card || card->targetUnit != unit || card->cardType == cb::ECardType::Spawn) continue;
                cards->GrantCardAsync(card).Forget();
                driver.Frames(1);
                break;
            }
        }
        if (cards->GetUnitSelectionCount(unit) < cb::CardManager::MAX_SELECTION_COUNT)
            std::fprintf(stderr, "bench: the %s took %d cards\n", std::string(engine::EnumName(unit)).c_str(),
                         cards->GetUnitSelectionCount(unit));
    }
}

// Every enemy, and the bunker, outlives what the battle throws at it while it is timed.
void MakeEverythingSturdy() {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    for (const auto& enemy : enemies->AliveEnemies()) {
        if (!enemy) continue;
        enemy->FinalMaxHealth = kSturdyHealth;
        enemy->CurrentHealth = kSturdyHealth;
    }
    auto bases = cb::Managers::Find<cb::BaseSystemManager>();
    if (cb::BaseController* bunker = bases ? bases->CurrentBase() : nullptr)
        bunker->CurrentHealth = kSturdyHealth;
}

size_t AliveWalkers() {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    const auto alive = enemies->AliveEnemies();
    return static_cast<size_t>(std::count_if(alive.begin(), alive.end(), [](const auto& enemy) {
        return enemy && enemy->EnemyID == kWalker && enemy->IsAlive();
    }));
}

// Walkers come until the battle holds `count` of them, each made sturdy as soon as it stands.
void SpawnWalkers(Driver& driver, size_t count, std::mt19937& random) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    std::uniform_real_distribution<float> x(-kFieldHalfWidth, kFieldHalfWidth), y(kFieldLow, kFieldHigh);
    for (int round = 0; round < kMostSpawnRounds && AliveWalkers() < count; ++round) {
        std::vector<engine::Task<>> spawns;
        for (size_t i = AliveWalkers(); i < count; ++i)
            spawns.push_back(enemies->SpawnSingleEnemyAsync(kWalker, {x(random), y(random)}, true));
        driver.RunUntil(
            [&] {
                return std::all_of(spawns.begin(), spawns.end(),
                                   [](const auto& spawn) { return spawn.IsDone(); });
            },
            kSpawnSeconds);
        MakeEverythingSturdy();
    }
    if (AliveWalkers() < count)
        std::fprintf(stderr, "bench: %zu walkers stand, not %zu\n", AliveWalkers(), count);
}

// Three snakes in all, the stage's own among them, each grown at its tail to sixty bodies.
void SpawnSnakes(Driver& driver) {
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    if (!enemies) throw StepFailed("no battle is running");
    for (size_t i = enemies->SnakeControllers().size(); i < kSnakes; ++i)
        RunSteps(driver, fmt::format("spawn {}", kSnake));
    auto ready = [&] {
        const auto& snakes = enemies->SnakeControllers();
        return std::all_of(snakes.begin(), snakes.end(), [](const auto& snake) {
            return !snake || snake->IsReady() || snake->InitializationFailed();
        });
    };
    driver.RunUntil(ready, kSnakeReadySeconds);
    for (const auto& snake : enemies->SnakeControllers())
        while (snake && snake->IsReady() && snake->MaxBodyCount() < kSnakeBodies)
            snake->AppendTailBody(kSturdyHealth);
    MakeEverythingSturdy();
}

struct FrameTimes {
    double meanMs = 0;
    double p99Ms = 0;
    double medianMs = 0;
    // The frames' own: the update and the draw lists on this thread. The process's other threads
    // (the local server answering the battle's saves, the worker, sound) are counted apart.
    double allocationsPerFrame = 0;
    uint64_t otherThreadsAllocations = 0;
    std::string threadUse;  // whether the frames had their core to themselves
};

// Under callgrind started with its counting off (docs/performance.md), each call's frames are
// counted and written out as a dump of their own; elsewhere the requests do nothing.
void SayProbe(const char* what) {
    if (!probe::g_on) return;
    std::fprintf(stderr, "probe %s: hits %llu hash %016llx frames %016llx draws %016llx drawn %016llx\n", what,
                 (unsigned long long)probe::g_hitCount, (unsigned long long)probe::g_hits,
                 (unsigned long long)probe::g_frames, (unsigned long long)probe::g_draws,
                 (unsigned long long)probe::g_drawn);
}
int FramesOf(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::atoi(v) : kTimedFrames;
}
FrameTimes TimeFrames(Driver& driver, int count) {
    std::vector<double> ms(static_cast<size_t>(count));
    const ThreadUse use;
    const uint64_t allocationsBefore = ThisThreadsAllocationCount(), everyThreadsBefore = AllocationCount();
    static int perfCtl = std::getenv("PROBE_PERF_CTL") ? ::open(std::getenv("PROBE_PERF_CTL"), O_WRONLY) : -1;
    static int perfAck = std::getenv("PROBE_PERF_ACK") ? ::open(std::getenv("PROBE_PERF_ACK"), O_RDONLY) : -1;
    static int perfRound = 0;
    const bool perfThis = perfCtl >= 0 && (std::getenv("PROBE_PERF_WHICH") == nullptr || std::atoi(std::getenv("PROBE_PERF_WHICH")) == perfRound);
    ++perfRound;
    auto perfSay = [&](const char* what) { if (!perfThis) return; (void)!::write(perfCtl, what, std::strlen(what)); char ack[8]; if (perfAck >= 0) (void)!::read(perfAck, ack, sizeof ack); };
    perfSay("enable\n");
    CALLGRIND_START_INSTRUMENTATION;
    for (double& frame : ms) {
        const BenchClock::time_point start = BenchClock::now();
        driver.Frames(1);
        frame = Milliseconds(BenchClock::now() - start).count();
        if (probe::g_on) {
            CALLGRIND_STOP_INSTRUMENTATION;
            auto enemies = cb::Managers::Find<cb::EnemyManager>();
            if (enemies)
                for (const auto& e : enemies->AliveEnemies())
                    if (e) { probe::MixV(probe::g_frames, e->Slot()); probe::MixV(probe::g_frames, e->CurrentHealth); probe::MixV(probe::g_frames, e->Position()); }
            engine::Random copy = engine::Random::Global();
            probe::MixV(probe::g_frames, copy.NextU32());
            CALLGRIND_START_INSTRUMENTATION;
        }
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS;
    perfSay("disable\n");
    const uint64_t allocations = ThisThreadsAllocationCount() - allocationsBefore;
    FrameTimes times;
    times.otherThreadsAllocations = AllocationCount() - everyThreadsBefore - allocations;
    times.threadUse = use.Report();
    times.meanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / count;
    std::sort(ms.begin(), ms.end());
    times.medianMs = ms[ms.size() / 2];
    times.p99Ms = ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
    times.allocationsPerFrame = static_cast<double>(allocations) / count;
    return times;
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

// The update and the draw lists share one core, as on a phone whose other cores draw.
void StayOnThisCore() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
}

// The game's work in the timed frames is the same from run to run; their time is not when the
// machine was busy or slow meanwhile (docs/performance.md).
void SayWhatTheMachineDid(std::string_view frames, const FrameTimes& times, const MachineSpeed& before,
                          const MachineSpeed& after) {
    std::fprintf(stderr, "bench: %.*s %s; before and after them %s\n", static_cast<int>(frames.size()),
                 frames.data(), times.threadUse.c_str(), CompareSpeeds(before, after).c_str());
    if (AllocationsCounted())
        std::fprintf(stderr, "bench: meanwhile the process's other threads made %llu allocations\n",
                     static_cast<unsigned long long>(times.otherThreadsAllocations));
}

void WarnIfTheBattleEnded(std::string_view when) {
    auto stages = cb::Managers::Find<cb::StageManager>();
    auto enemies = cb::Managers::Find<cb::EnemyManager>();
    size_t bodies = 0;
    if (enemies)
        for (const auto& snake : enemies->SnakeControllers())
            bodies += snake ? snake->AliveBodies().size() : 0;
    auto numbers = cb::Managers::Find<cb::DamageTextManager>();
    std::fprintf(stderr,
                 "bench: %.*s: %zu enemies, %zu walkers, %zu snakes of %zu bodies in all, %zu damage numbers "
                 "rising, stage %s\n",
                 static_cast<int>(when.size()), when.data(), enemies ? enemies->AliveEnemies().size() : 0,
                 enemies ? AliveWalkers() : 0, enemies ? enemies->SnakeControllers().size() : 0, bodies,
                 numbers ? numbers->ActiveNumberCount() : 0,
                 stages && stages->IsStageActive ? "running" : "over");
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
        SpawnWalkers(driver, kWalkers, random);
        engine::Time::SetScale(kSpeed);
        engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
        renderer.windowOnlyForShots = false;

        renderer.drawing = false;
        StayOnThisCore();
        ReferenceWork reference;
        const MachineSpeed beforeHeavy = reference.Time();
        driver.Frames(kSettleFrames);
        probe::g_on = std::getenv("PROBE_HASH") != nullptr;
        WarmTrace();
        tracing = true;
        const FrameTimes heavy = TimeFrames(driver, FramesOf("PROBE_HEAVY"));
        tracing = false;
        if (const char* path = std::getenv("ALLOC38_TRACE")) DumpTrace(path);
        SayProbe("heavy");
        SayWhatTheMachineDid("the heavy frames", heavy, beforeHeavy, reference.Time());
        WarnIfTheBattleEnded("the heavy battle");
        PrintFigure("battle_frame_mean_ms", heavy.meanMs);
        PrintFigure("battle_frame_p99_ms", heavy.p99Ms);
        if (AllocationsCounted()) PrintFigure("battle_allocations_per_frame", heavy.allocationsPerFrame);
        if (std::getenv("ALLOC39_HEAVY_ONLY")) return true;

        if (!std::getenv("PROBE_NODRAW")) {
        renderer.drawing = true;
        driver.Frames(1);
        PrintFigure("battle_draw_calls", renderer.DrawCallsLastFrame());
        PrintFigure("draw_overhead", DrawOverhead(driver));
        }

        renderer.drawing = false;
        const MachineSpeed beforeGrown = reference.Time();
        SpawnWalkers(driver, kWalkers * kGrowthFactor, random);
        if (const char* skip = std::getenv("PROBE_GROWN_SKIP")) driver.Frames(std::atoi(skip));
        const FrameTimes grown = TimeFrames(driver, FramesOf("PROBE_GROWN"));
        SayProbe("grown");
        SayWhatTheMachineDid("the grown frames", grown, beforeGrown, reference.Time());
        WarnIfTheBattleEnded("ten times the walkers");
        renderer.drawing = true;

        PrintFigure("probe_grown_mean_ms", grown.meanMs);
        PrintFigure("probe_grown_median_ms", grown.medianMs);
        PrintFigure("probe_heavy_median_ms", heavy.medianMs);
        PrintFigure("battle_growth", heavy.meanMs > 0 ? grown.meanMs / heavy.meanMs : 0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the heavy battle: %s\n", e.what());
        return false;
    }
    return true;
}

}  // namespace driver
