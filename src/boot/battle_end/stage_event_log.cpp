/*
 * Builds the event for one stage action and remembers in a set which stages have had their first
 * ending logged. The recorded stages should be set before the first Build, since a stage missing
 * from the set is treated as new. Saving a newly added stage is left to the caller, who learns of
 * it from the returned entry.
 */
#include "boot/battle_end/stage_event_log.h"

namespace cb {

namespace {
constexpr std::string_view kTry = "try";
constexpr std::string_view kClear = "clear";
constexpr std::string_view kFail = "fail";
}  // namespace

void StageEventLog::SetRecordedStages(const std::vector<int32_t>& stages) {
    _stagesWithFirstEvent = std::set<int32_t>(stages.begin(), stages.end());
}

std::optional<StageEventLog::Entry> StageEventLog::Build(const StageEventFacts& facts) {
    if (facts.stageId < 1) return std::nullopt;
    bool endOfBattle = facts.action == kClear || facts.action == kFail;
    // A try is reported with level 0, whatever battle level was passed in.
    int32_t level = facts.action == kTry ? 0 : facts.battleLevel;

    std::string action = facts.action;
    bool firstRecorded = false;
    // One set serves both endings: once stage 2003 has logged "failIsFirst", its later clear goes
    // out as plain "clear".
    if (endOfBattle && !_stagesWithFirstEvent.contains(facts.stageId)) {
        action += kFirstSuffix;
        _stagesWithFirstEvent.insert(facts.stageId);
        firstRecorded = true;
    }

    AnalyticsEventParams params{std::string(kEventName)};
    params.WithAttributionAction(action)
        .WithAttributionLabel(std::to_string(facts.stageId))
        .WithParameter("action", action)
        .WithParameter("stage_id", facts.stageId)
        .WithParameter("last_level", level);
    if (facts.repeatPlay) {
        params.WithCustomAttribute("is_repeat_play", true).WithParameter("is_repeat_play", true);
    }
    if (facts.voluntaryExit) {
        params.WithCustomAttribute("exit_type", std::string("voluntary_exit"))
            .WithParameter("exit_type", std::string("voluntary_exit"));
    }
    // Both bounds are included, and the count is left out entirely when it is unknown, so an
    // absent value is not mistaken for zero picks.
    bool unitInfoStage = facts.stageId >= kFirstUnitInfoStage && facts.stageId <= kLastUnitInfoStage;
    if (endOfBattle && unitInfoStage && facts.marauderSelectionCount) {
        params.WithAttributionValue(*facts.marauderSelectionCount)
            .WithParameter("marauder_selection_count", *facts.marauderSelectionCount);
    }
    return Entry{std::move(params), firstRecorded};
}

}  // namespace cb
