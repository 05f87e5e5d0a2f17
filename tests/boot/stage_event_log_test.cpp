/*
 * Checks how a stage's outcome becomes analytics parameters, and when it counts as that stage's
 * first event. The log remembers recorded stages between calls, so the order of the Build calls
 * within a test decides what they return.
 */
#include "boot/battle_end/stage_event_log.h"

#include <gtest/gtest.h>

namespace cb {
namespace {

std::string TextOf(const AnalyticsEventParams& p, const std::string& key) {
    const AnalyticsValue* value = p.Parameters->Find(key);
    return value ? analytics_values::PlainText(*value) : std::string("<none>");
}

TEST(StageEventLog, FirstClearOfAStageIsMarkedOnceAndCarriesTheMarauderCount) {
    StageEventLog log;
    // With nothing recorded, clearing 2001 turns the action "clear" into "clearIsFirst"; the same
    // clear afterwards keeps the plain word.
    auto first =
        log.Build({.stageId = 2001, .action = "clear", .battleLevel = 7, .marauderSelectionCount = 2});
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->firstEventRecorded);
    EXPECT_EQ(first->params.EventName, "stage");
    EXPECT_EQ(first->params.AttributionAction, "clearIsFirst");
    EXPECT_EQ(first->params.AttributionLabel, "2001");
    EXPECT_EQ(TextOf(first->params, "last_level"), "7");
    EXPECT_EQ(TextOf(first->params, "marauder_selection_count"), "2");

    auto again =
        log.Build({.stageId = 2001, .action = "clear", .battleLevel = 9, .marauderSelectionCount = 1});
    EXPECT_FALSE(again->firstEventRecorded);
    EXPECT_EQ(TextOf(again->params, "action"), "clear");
    // The first fail is a first of its own kind only for stages that had no first event yet.
    EXPECT_EQ(TextOf(log.Build({.stageId = 2001, .action = "fail"})->params, "action"), "fail");
}

TEST(StageEventLog, TriesCarryLevelZeroAndNeverTheSuffixAndRecordedStagesStayRecorded) {
    StageEventLog log;
    log.SetRecordedStages({2002});
    // Stage 2003 is not recorded, so the plain "try" comes from the action and not from memory.
    // The level passed as 5 is reported as 0.
    auto attempt = log.Build({.stageId = 2003, .action = "try", .battleLevel = 5});
    EXPECT_EQ(TextOf(attempt->params, "action"), "try");
    EXPECT_EQ(TextOf(attempt->params, "last_level"), "0");
    EXPECT_FALSE(attempt->firstEventRecorded);

    // Stage 2002 was seeded as recorded, so its fail is plain. The count left out here yields no
    // parameter at all.
    auto fail = log.Build({.stageId = 2002, .action = "fail", .voluntaryExit = true, .repeatPlay = true});
    EXPECT_EQ(TextOf(fail->params, "action"), "fail");
    EXPECT_EQ(TextOf(fail->params, "exit_type"), "voluntary_exit");
    EXPECT_EQ(TextOf(fail->params, "is_repeat_play"), "True");
    EXPECT_EQ(TextOf(fail->params, "marauder_selection_count"), "<none>");
    // Stage id 0 builds no event.
    EXPECT_FALSE(log.Build({.stageId = 0, .action = "clear"}));
}

}  // namespace
}  // namespace cb
