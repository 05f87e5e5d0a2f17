/*
 * Checks how stage ids split into a normal and an elite ladder, how selecting and stepping move
 * along them, and how the player HUD writes amounts and times. Rows enter the stage module through
 * its test setter, and the module then answers with its ladder, selection and index. The module
 * keeps its selection between calls, so the steps within a test build on each other and their
 * order matters. The HUD checks call static functions and need no fixture.
 */
#include <gtest/gtest.h>

#include "lobby/lobby_stage_module.h"
#include "lobby/player_info_hud.h"

namespace cb {
namespace {

// A stage module over a few rows and no other managers: nothing is unlocked and nothing is saved,
// so only the ladders and the selection rules show.
class LobbyStageModuleTest : public ::testing::Test {
protected:
    // The map sorts by id and holds one row per id, so the order of the list does not matter.
    void SetRows(std::initializer_list<int32_t> ids) {
        std::map<int32_t, StageRow> rows;
        for (int32_t id : ids) {
            auto row = std::make_shared<StageDataSO>();
            row->stageID = id;
            rows[id] = row;
        }
        stages->SetStageDataForTest(std::move(rows));
    }

    // Declared before stages, which is built on data.get(); members are destroyed in reverse, so
    // data outlives its user.
    ModulePtr<LobbyDataModule> data = MakeModule<LobbyDataModule>(nullptr);
    ModulePtr<LobbyStageModule> stages = MakeModule<LobbyStageModule>(nullptr, data.get());
};

TEST_F(LobbyStageModuleTest, IdsFallIntoTheirLadders) {
    SetRows({2001, 2002, 2999, 3001, 3002, 3999, 4000, 5001, 7000});
    EXPECT_EQ(stages->AvailableStageIDs(), (std::vector<int32_t>{2001, 2002, 2999, 4000, 5001, 7000}));
    EXPECT_EQ(stages->SelectedStageID(), 2001);
    struct Case {
        int32_t id;
        bool accepted;
        EStageType ladder;
    };
    // Having a row is not enough: 4000 is refused, while 7000 is accepted. The order counts: 3002
    // moves to the elite ladder, 3500 has no row and is refused there, and 2999 leads back.
    for (const Case& c : {Case{4000, false, EStageType::Normal}, Case{6999, false, EStageType::Normal},
                          Case{7000, true, EStageType::Normal}, Case{3002, true, EStageType::Elite},
                          Case{3500, false, EStageType::Elite}, Case{2999, true, EStageType::Normal}}) {
        EXPECT_EQ(stages->SetSelectedStage(c.id), c.accepted) << c.id;
        EXPECT_EQ(stages->CurrentStageType(), c.ladder) << c.id;
        if (c.accepted) EXPECT_EQ(stages->SelectedStageID(), c.id);
    }
}

TEST_F(LobbyStageModuleTest, SteppingStaysInsideTheLadder) {
    SetRows({2001, 2002, 2003});
    EXPECT_FALSE(stages->MoveToPreviousStage());
    EXPECT_TRUE(stages->MoveToNextStage());
    EXPECT_TRUE(stages->MoveToNextStage());
    EXPECT_FALSE(stages->MoveToNextStage());
    EXPECT_EQ(stages->SelectedStageID(), 2003);
    EXPECT_EQ(stages->CurrentStageIndex(), 2);
    // Nothing is unlocked here, so the next arrow has nowhere to lead.
    ASSERT_TRUE(stages->MoveToPreviousStage());
    // The pair is previous, next. From 2002 the next arrow is off, though MoveToNextStage above
    // reached 2003 without an unlock.
    EXPECT_EQ(stages->GetNavigationAvailability(), std::make_pair(true, false));
}

TEST_F(LobbyStageModuleTest, NoRowsLeaveBothLaddersEmpty) {
    SetRows({});
    EXPECT_TRUE(stages->AvailableStageIDs().empty());
    // An empty ladder still reports its first id, 2001 or 3001, and index 0, so neither proves
    // that a stage exists.
    EXPECT_EQ(stages->SelectedStageID(), 2001);
    EXPECT_FALSE(stages->SetSelectedStage(2001));
    EXPECT_FALSE(stages->MoveToPreviousStage());
    EXPECT_FALSE(stages->MoveToNextStage());
    stages->SwitchStageType(EStageType::Elite);
    EXPECT_EQ(stages->SelectedStageID(), 3001);
    EXPECT_EQ(stages->CurrentStageIndex(), 0);
}

TEST(PlayerInfoHUDText, AmountsAndCountdowns) {
    struct Case {
        int32_t amount;
        std::string text;
    };
    // Amounts stay whole up to 9999. The unit is chosen before rounding: 999999 / 1000 = 999.999,
    // which prints as 1000.0K, not 1.0M.
    for (const Case& c : {Case{0, "0"}, Case{9999, "9999"}, Case{10000, "10.0K"}, Case{12345, "12.3K"},
                          Case{999999, "1000.0K"}, Case{1500000, "1.5M"}})
        EXPECT_EQ(PlayerInfoHUD::FormatCurrency(c.amount), c.text) << c.amount;
    // Minutes do not roll over into hours: 3725 = 62 * 60 + 5.
    EXPECT_EQ(PlayerInfoHUD::FormatTime(3725), "62:05");
    EXPECT_EQ(PlayerInfoHUD::FormatTime(59), "00:59");
}

}  // namespace
}  // namespace cb
