// The pass screens' own arithmetic and texts: the season countdown's three forms, and the level
// pass's thresholds, which sum the rows' increments by internal level.
#include <gtest/gtest.h>

#include "meta/passes/screens/level_battle_pass_panel.h"
#include "meta/passes/screens/pass_time_text.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

using PassTextTest = testing::UITest;

TEST_F(PassTextTest, TheCountdownShowsSecondsOnlyInItsLastHour) {
    const std::pair<int64_t, const char*> cases[] = {
        {90061, "1d 1h 1m left"}, {3661, "1h 1m left"}, {59, "0m 59s left"}, {0, "Expired"}, {-5, "Expired"}};
    for (const auto& [seconds, shown] : cases) EXPECT_EQ(PassRemainingTimeText(seconds), shown) << seconds;
}

LevelBattlePassSO Row(int32_t playerLevel, int32_t internalLevel, int32_t increment) {
    LevelBattlePassSO row;
    row.level = playerLevel;
    row.internalLevel = internalLevel;
    row.battlePassLevelXP = increment;
    return row;
}

TEST(LevelPassThresholds, SumTheIncrementsByInternalLevelAndHoldTheLastBeyondIt) {
    const std::vector<LevelBattlePassSO> rows = {Row(1, 1, 10), Row(3, 2, 20), Row(5, 3, 30)};
    LevelPassThresholds thresholds;
    thresholds.Build(&rows, 3);
    const std::pair<int32_t, int32_t> cases[] = {{-1, 0}, {0, 0}, {1, 10}, {2, 30}, {3, 60}, {9, 60}};
    for (const auto& [level, xp] : cases) EXPECT_EQ(thresholds.At(level), xp) << level;
    thresholds.Build(nullptr, 3);
    EXPECT_EQ(thresholds.At(3), 0);
}

}  // namespace
}  // namespace cb
