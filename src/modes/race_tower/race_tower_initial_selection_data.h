// One initial pick of a race tower climb, handed to the card selection screen.
#pragma once
#include <cstdint>
#include <vector>

namespace cb {

struct CardDataSO;

struct RaceTowerInitialSelectionData {
    int32_t CurrentRound = 1;
    int32_t TotalRounds = 1;
    std::vector<const CardDataSO*> Choices;
};

}  // namespace cb
