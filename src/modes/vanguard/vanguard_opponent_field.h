// The duel mode's half of the opponent: where its field lies in the world, relative to the
// player's. The camera fitting places the opponent's camera by it.
#pragma once
#include <cstdint>

#include "engine/math/vec2.h"

namespace cb {

class VanguardOpponentField {
public:
    // UNBUILT("vanguard"): the duel mode places no opponent field yet.
    static engine::Vec2 FieldOffset() { return {}; }
    // UNBUILT("vanguard"): the number of snake ids in the current round's list.
    static int32_t RoundSnakeCount() { return 0; }
};

}  // namespace cb
