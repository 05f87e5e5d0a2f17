/*
 * Counts ready snakes against an expected total and frees them together once the two meet. The
 * gate is begun before the round's spawns; after that, ready snakes raise the held count and
 * failed spawns lower the total. All of it works on one shared state, whose generation tells the
 * current round from earlier ones.
 */
#include "modes/vanguard/battle/vanguard_snake_start_gate.h"

#include <algorithm>

#include "battle/enemies/snake/base_snake_controller.h"
#include "engine/app/reset_registry.h"
#include "engine/object/ref.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {

struct GateState {
    bool active = false;
    int32_t expectedTotal = 0;
    int32_t generation = 0;
    std::vector<engine::Ref<BaseSnakeController>> held;
};
engine::Resettable<GateState> g_gate("vanguard.startGate");

engine::Task<> WatchdogAsync(int32_t generation) {
    co_await engine::RealDelayMs(VanguardSnakeStartGate::kWatchdogMillis);
    // The generation was taken when this wait began, so a watchdog that outlives its round leaves
    // the next round's snakes held.
    if (g_gate->active && g_gate->generation == generation) VanguardSnakeStartGate::ReleaseAll();
}

}  // namespace

void VanguardSnakeStartGate::BeginForRound(const std::vector<int32_t>* roundSnakeIds) {
    const int32_t valid =
        roundSnakeIds ? static_cast<int32_t>(std::count_if(roundSnakeIds->begin(), roundSnakeIds->end(),
                                                           [](int32_t id) { return id >= 1; }))
                      : 0;
    // The ids {7, 0, 9} hold two valid ones, so four snakes are expected.
    Begin(valid * 2);
}

void VanguardSnakeStartGate::Begin(int32_t expectedTotal) {
    // Snakes still held from the round before are freed first, otherwise they would count towards
    // the new total.
    ReleaseAll();
    const int32_t generation = ++g_gate->generation;
    if (expectedTotal < 1) return;
    g_gate->expectedTotal = expectedTotal;
    g_gate->active = true;
    WatchdogAsync(generation).Forget();
}

void VanguardSnakeStartGate::OnSnakeReady(BaseSnakeController* snake) {
    GateState& gate = *g_gate;
    if (!gate.active || !snake || snake->IsDestroyPending()) return;
    if (snake->GateGeneration != gate.generation) return;
    snake->MovementHeld = true;
    gate.held.emplace_back(snake);
    if (static_cast<int32_t>(gate.held.size()) >= gate.expectedTotal) ReleaseAll();
}

void VanguardSnakeStartGate::OnSnakeSpawnFailed() {
    GateState& gate = *g_gate;
    if (!gate.active) return;
    --gate.expectedTotal;
    // A lower total can complete the gate: with 3 held of 4 expected, one failure makes it 3 of 3.
    if (static_cast<int32_t>(gate.held.size()) >= gate.expectedTotal) ReleaseAll();
}

void VanguardSnakeStartGate::ReleaseAll() {
    GateState& gate = *g_gate;
    for (engine::Ref<BaseSnakeController>& snake : gate.held)
        if (snake) snake->MovementHeld = false;
    gate.held.clear();
    gate.active = false;
}

int32_t VanguardSnakeStartGate::Generation() { return g_gate->generation; }
bool VanguardSnakeStartGate::IsActive() { return g_gate->active; }
int32_t VanguardSnakeStartGate::HeldCount() { return static_cast<int32_t>(g_gate->held.size()); }

}  // namespace cb
