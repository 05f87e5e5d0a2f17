/*
 * Gives fixed results for the opponent's round, zero snakes and a null list, and reads no state.
 */
#include "modes/vanguard/vanguard_opponent_field.h"

#include "core/managers/unbuilt.h"

namespace cb {

int32_t VanguardOpponentField::RoundSnakeCount() {
    UNBUILT("vanguard");
    return 0;
}

const std::vector<engine::Ref<BaseSnakeController>>* VanguardOpponentField::OpponentSnakes() {
    UNBUILT("vanguard");
    return nullptr;
}

}  // namespace cb
