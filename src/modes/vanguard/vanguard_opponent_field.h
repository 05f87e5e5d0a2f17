// The duel mode's half of the opponent: where its field lies in the world, relative to the
// player's, and the snakes of its round. The camera fitting places the opponent's camera by the
// offset; the player's snake spawner and the snakes' own duel rules read the round. Only what they
// call is declared so far.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"

namespace cb {

class BaseSnakeController;

class VanguardOpponentField {
public:
    // Every object of the opponent's half stands at its place on the player's half moved by this.
    static constexpr engine::Vec2 FieldOffset() { return {1000, 0}; }
    // The number of snake ids in the current round's list, placeholders included; 0 without one.
    static int32_t RoundSnakeCount();
    // The opponent's snakes of the current round, in spawn order; none without a field.
    static const std::vector<engine::Ref<BaseSnakeController>>* OpponentSnakes();
};

}  // namespace cb
