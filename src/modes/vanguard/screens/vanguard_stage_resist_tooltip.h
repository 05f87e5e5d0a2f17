// The text of a match round's enemy tooltip: the round's name and one coloured line for each unit
// race its enemies resist (red) or suffer more from (light blue); a stage with no such modifiers
// says whether its snakes are tougher or only faster instead.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/tasks/task.h"

namespace cb {

class VanguardStageResistTooltip {
public:
    struct RoundText {
        bool found = false;
        std::string title, body;
    };

    // The whole tooltip of a round (from 0); empty when the round cannot be described.
    static engine::Task<std::string> BuildRoundMessageAsync(int32_t roundIndex);
    static engine::Task<RoundText> LoadRoundTextAsync(int32_t roundIndex);
    static std::string BuildStageResistRichText(const std::vector<EUnitRaceType>& races,
                                                const std::vector<float>& rates, float stageHpCoefficient);
    // A rate as a whole percentage: |rate| x 100 in single precision, halves to the even neighbour.
    static int32_t ResistPercent(float rate);
    // The number in a race's text keys; none for a race with no text.
    static std::optional<int32_t> RaceKeyNumber(EUnitRaceType race);
};

}  // namespace cb
