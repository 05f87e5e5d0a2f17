// Shared helpers of the race tower's screens.
#pragma once
#include <cstdint>
#include <string>

namespace cb {

class RaceTowerUtility {
public:
    // Seconds that the automatic card pick and the result screen's countdown wait.
    static constexpr float AutoSelectDurationSeconds = 5.0f;
    // The tower title of the race, a blank and the floor (stage id - 10000 above 10000).
    static std::string GetStageName(int32_t stageId, int32_t raceType);
};

}  // namespace cb
