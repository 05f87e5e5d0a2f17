/*
 * Prepares a running battle for measurement and times its frames. FillTheSlots returns the units
 * on the field, which TakeEveryCard takes to raise each one's cards, and MakeEverythingSturdy
 * keeps enemies and bunker from dying early. TimeTheBattle then fixes the speed, the renderer's
 * flags and the core, lets the battle settle, and has TimeFrames measure between two runs of a
 * reference workload. Those two runs show whether the machine's own speed shifted meanwhile.
 */
#include "driver/bench/battle_frames.h"

#include <sched.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <numeric>

#include "battle/bunker/base_controller.h"
#include "battle/cards/card_data_so.h"
#include "battle/cards/card_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_controller.h"
#include "core/managers/managers.h"
#include "driver/bench/allocation_count.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/values/enum_names.h"

namespace driver {

namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;
using BenchClock = std::chrono::steady_clock;

// What fills the slots that the account's own loadout leaves free, in this order.
constexpr std::array kFillers = {cb::EUnitType::Thor, cb::EUnitType::Carrier, cb::EUnitType::Archon,
                                 cb::EUnitType::Templer, cb::EUnitType::Vessel};
constexpr double kPlacementSeconds = 5;
constexpr int kChoicesPerDraw = 3;
// The limit is per unit, so a unit whose cards do not come up cannot keep the draws going forever.
constexpr int kMostDraws = 400;
constexpr float kSpeed = 2.8f;
constexpr int kSettleFrames = 30;

}  // namespace

// A filler that is already on the field is skipped without using a slot. The result lists what
// stands there afterwards, the loadout's own units included.
std::vector<cb::EUnitType> FillTheSlots(Driver& driver) {
    auto spawns = cb::Managers::Find<cb::UnitSpawnManager>();
    if (!spawns) throw StepFailed("no battle is running");
    for (cb::EUnitType filler : kFillers) {
        if (!spawns->HasAvailableSlot()) break;
        if (spawns->GetSpawnedUnit(filler)) continue;
        engine::Task<engine::Ref<cb::UnitController>> placing = spawns->SpawnUnitAsync(filler);
        // Each placement is waited for before the next filler asks for a free slot; after the
        // limit the loop moves on regardless.
        driver.RunUntil([&] { return placing.IsDone(); }, kPlacementSeconds);
    }
    std::vector<cb::EUnitType> units;
    for (cb::UnitController* unit : spawns->GetAllSpawnedUnits())
        if (unit) units.push_back(unit->UnitType());
    std::fprintf(stderr, "bench: %zu units on the field\n", units.size());
    return units;
}

// Draws choices again and again for one unit at a time and grants at most one card per draw, until
// the unit reaches MAX_SELECTION_COUNT or the draws run out.
void TakeEveryCard(Driver& driver, const std::vector<cb::EUnitType>& units) {
    engine::Ref<cb::CardManager> cards = cb::CardManager::Find();
    if (!cards) throw StepFailed("no battle is running");
    for (cb::EUnitType unit : units) {
        for (int draw = 0; draw < kMostDraws; ++draw) {
            if (cards->GetUnitSelectionCount(unit) >= cb::CardManager::MAX_SELECTION_COUNT) break;
            for (const cb::CardDataSO* card : cards->GetCardChoicesArray(kChoicesPerDraw)) {
                // Spawn cards are passed over even when they name this unit.
                if (!card || card->targetUnit != unit || card->cardType == cb::ECardType::Spawn) continue;
                cards->GrantCardAsync(card).Forget();
                // One frame runs between a grant and the next draw, so the grant can proceed
                // before the count is read again. A draw with no fitting card runs no frame.
                driver.Frames(1);
                break;
            }
        }
        if (cards->GetUnitSelectionCount(unit) < cb::CardManager::MAX_SELECTION_COUNT)
            std::fprintf(stderr, "bench: the %s took %d cards\n", std::string(engine::EnumName(unit)).c_str(),
                         cards->GetUnitSelectionCount(unit));
    }
}

// Expects a running battle. It reaches only the enemies alive now, so it has to be called again
// after new ones come. Maximum and current health are set together, so that neither contradicts
// the other.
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

// `count` must be at least 1, since the mean divides by it and the percentile indexes the list.
FrameTimes TimeFrames(Driver& driver, int count) {
    // Sized before the counters are read, so that the list's own allocation is not charged to the
    // frames.
    std::vector<double> ms(static_cast<size_t>(count));
    const ThreadUse use;
    const uint64_t allocationsBefore = ThisThreadsAllocationCount(), everyThreadsBefore = AllocationCount();
    // Under Callgrind these requests bracket the timed loop; in a plain run they do nothing.
    CALLGRIND_START_INSTRUMENTATION;
    for (double& frame : ms) {
        const BenchClock::time_point start = BenchClock::now();
        driver.Frames(1);
        frame = Milliseconds(BenchClock::now() - start).count();
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    CALLGRIND_DUMP_STATS;
    const uint64_t allocations = ThisThreadsAllocationCount() - allocationsBefore;
    FrameTimes times;
    // The whole process's growth less this thread's: 1200 in all with 1000 here leaves 200 for the
    // others.
    times.otherThreadsAllocations = AllocationCount() - everyThreadsBefore - allocations;
    times.threadUse = use.Report();
    times.meanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / count;
    std::sort(ms.begin(), ms.end());
    // In ascending order, 200 frames give index 198, so one frame was slower than the reported
    // time.
    times.p99Ms = ms[std::min(ms.size() - 1, static_cast<size_t>(0.99 * static_cast<double>(ms.size())))];
    times.allocationsPerFrame = static_cast<double>(allocations) / count;
    return times;
}

// Pins the calling thread to the core it is on, because a move in mid-measurement would bring cold
// caches. Threads it starts later inherit the mask, while those already running keep theirs.
void StayOnThisCore() {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
}

void SayWhatTheMachineDid(std::string_view frames, const FrameTimes& times, const MachineSpeed& before,
                          const MachineSpeed& after) {
    std::fprintf(stderr, "bench: %.*s %s; before and after them %s\n", static_cast<int>(frames.size()),
                 frames.data(), times.threadUse.c_str(), CompareSpeeds(before, after).c_str());
    // Left out where nothing is counted, as a zero there would read as a measurement.
    if (AllocationsCounted())
        std::fprintf(stderr, "bench: meanwhile the process's other threads made %llu allocations\n",
                     static_cast<unsigned long long>(times.otherThreadsAllocations));
}

// The time scale, the renderer's flags and the pinning stay in force after the return.
FrameTimes TimeTheBattle(Driver& driver, std::string_view what) {
    engine::Time::SetScale(kSpeed);
    engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
    renderer.windowOnlyForShots = false;
    renderer.drawing = false;
    // Pinned before the first reference run, so that both runs and the frames share one core.
    StayOnThisCore();
    ReferenceWork reference;
    const MachineSpeed before = reference.Time();
    // These frames go untimed: they take up the change of speed and refill the caches that the
    // reference work displaced.
    driver.Frames(kSettleFrames);
    const FrameTimes times = TimeFrames(driver, kTimedFrames);
    SayWhatTheMachineDid(what, times, before, reference.Time());
    return times;
}

}  // namespace driver
