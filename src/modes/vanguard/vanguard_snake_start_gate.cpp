/*
 * Each entry point hands "vanguard" to UNBUILT, and Generation has 0 as its return value after
 * that.
 */
#include "modes/vanguard/vanguard_snake_start_gate.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t VanguardSnakeStartGate::Generation() {
    UNBUILT("vanguard");
    return 0;
}

void VanguardSnakeStartGate::OnSnakeSpawnFailed() { UNBUILT("vanguard"); }

void VanguardSnakeStartGate::OnSnakeReady(BaseSnakeController*) { UNBUILT("vanguard"); }

}  // namespace cb
