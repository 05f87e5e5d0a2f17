// The duel round's start gate: both halves spawn the same snakes one after the other, and the gate
// holds each ready snake until the last expected one has reported, so that all of them set off at
// once. Each round raises the generation; a report, a spawn or a watchdog of an older generation
// gives up. A watchdog lets the held snakes go after five real seconds. Outside duel rounds the
// gate is closed and reports do nothing.
#pragma once
#include <cstdint>
#include <vector>

namespace cb {

class BaseSnakeController;

class VanguardSnakeStartGate {
public:
    static constexpr int32_t kWatchdogMillis = 5000;

    // Twice the ids of 1 or more: both halves spawn them.
    static void BeginForRound(const std::vector<int32_t>* roundSnakeIds);
    static void Begin(int32_t expectedTotal);
    // A snake of the round is ready to move; the gate holds it until all of them are.
    static void OnSnakeReady(BaseSnakeController* snake);
    // One expected snake will not come.
    static void OnSnakeSpawnFailed();
    static void ReleaseAll();
    static int32_t Generation();
    static bool IsActive();
    static int32_t HeldCount();
};

}  // namespace cb
