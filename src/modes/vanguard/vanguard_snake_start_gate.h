// The duel mode's gate that holds a round's snakes until every expected one is ready. Only what the
// battle calls is declared so far.
#pragma once
#include <cstdint>

namespace cb {

class BaseSnakeController;

class VanguardSnakeStartGate {
public:
    static int32_t Generation();
    static void OnSnakeSpawnFailed();
    // A snake of the round is ready to move; the gate holds it until all of them are.
    static void OnSnakeReady(BaseSnakeController* snake);
};

}  // namespace cb
