// Chips that a treasure box grants come out of the wallet without a save of their own: the claim
// starts the chip save, or the chips would be gone on quitting while the claim itself is stored.
#include <gtest/gtest.h>

#include "meta/chips/chips_fixture.h"
#include "meta/treasure/treasure_box_manager.h"

namespace cb::testing {
namespace {

TEST_F(ChipsTest, ChipsFromATreasureBoxAreSaved) {
    auto boxes = engine::Ref<TreasureBoxManager>(root->CreateManager<TreasureBoxManager>(334, false));
    auto init = boxes->InitializeAsync();
    RunUntilDone(init);
    StageRewardDataSO row;
    row.stageID = 2003;
    row.firstClearTreasureType1 = ECurrencyType::RandomEpic;
    row.firstClearTreasureCount1 = 2;
    boxes->UseRows({row});
    boxes->UpdateTreasureBoxStatesByGameResult(2003, 40, false);
    boxes->UpdateStageTreasureBoxInfo(2003);
    ASSERT_FALSE(saves->IsQueued(ESaveDataType::Chips));

    TreasureRewards granted;
    TreasureBoxManager::ChipList made;
    TreasureBoxManager::EquipmentList equipment;
    ASSERT_TRUE(boxes->ClaimAllAvailableTreasureBoxReward(2003, granted, made, equipment));
    EXPECT_EQ(made.size(), 2u);
    EXPECT_GE(Units(EChipRarityType::Epic, made.front()->slotType), 1);
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Chips));
}

}  // namespace
}  // namespace cb::testing
