// The analytics event "stage" for the try, clear and fail of a stage. The first clear and the
// first fail of each stage are logged once with "IsFirst" appended; the stages that had theirs are
// kept in the progress record, so a new run does not log them again.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/analytics/analytics_event_params.h"

namespace cb {

struct StageEventFacts {
    int32_t stageId = 0;
    std::string action;  // "try", "clear" or "fail"
    int32_t battleLevel = 0;
    bool voluntaryExit = false;
    bool repeatPlay = false;
    // The Marauder picks of the first stages, when the battle statistics could tell.
    std::optional<int32_t> marauderSelectionCount;
};

class StageEventLog {
public:
    static constexpr std::string_view kEventName = "stage";
    static constexpr std::string_view kFirstSuffix = "IsFirst";
    static constexpr int32_t kFirstUnitInfoStage = 2001;
    static constexpr int32_t kLastUnitInfoStage = 2005;

    // The stages read from the progress record; replaces what was known.
    void SetRecordedStages(const std::vector<int32_t>& stages);

    struct Entry {
        AnalyticsEventParams params;
        bool firstEventRecorded = false;  // the progress record needs the stage appended
    };
    // Nothing for stage ids below 1.
    std::optional<Entry> Build(const StageEventFacts& facts);

private:
    std::set<int32_t> _stagesWithFirstEvent;
};

}  // namespace cb
