// The opening card rounds that a mode hands the card selection screen, one pick a round. The screen
// tells the modes apart by the payload's type.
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

struct PunchKingInitialSelectionData {
    int32_t CurrentRound = 1;
    int32_t TotalRounds = 1;
    std::vector<const CardDataSO*> Choices;
};

}  // namespace cb
