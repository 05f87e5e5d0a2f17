// Chips that a treasure box or a fast patrol grants come out of the wallet without a save of their
// own: the claim starts the chip save, or the chips would be gone on quitting while the claim
// itself is stored.
#include <gtest/gtest.h>

#include <algorithm>

#include "meta/chips/chips_fixture.h"
#include "meta/patrol/patrol_manager.h"
#include "meta/treasure/treasure_box_manager.h"
#include "player/save/save_kinds.h"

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

TEST_F(ChipsTest, ChipsFromAFastPatrolAreSaved) {
    auto patrol = engine::Ref<PatrolManager>(root->CreateManager<PatrolManager>(334, false));
    PatrolRewardDataSO row;
    row.currencyType = ECurrencyType::RandomEpic;
    row.patrolType = EPatrolType::Fast;
    row.baseAmount = 2;
    auto init = patrol->InitializeAsync();
    RunUntilDone(init);
    patrol->InitializeForFirstTime();
    patrol->UseTables({row}, FastPatrolRewardDataSO{});
    wallet->SetCurrency(ECurrencyType::Stamina, 100);
    ASSERT_FALSE(saves->IsQueued(ESaveDataType::Chips));

    const PatrolManager::FastPatrolResult result = Await(patrol->ExecuteFastPatrol(false));
    ASSERT_TRUE(result.success);
    EXPECT_FALSE(result.chips.empty());
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Chips));
}

// The chips of a mail or coupon grant go up in the same batch as the first wallet that names the
// grant: a wallet stored with its id alone would tell the next launch that the grant is held, and
// chips still waiting in the queue would be lost with a killed game.
TEST_F(ChipsTest, AGrantsChipsTravelWithTheFirstWalletThatNamesIt) {
    Frames(10);
    const size_t before = server->batches.size();
    std::vector<std::shared_ptr<Chip>> made;
    std::vector<std::shared_ptr<Equipment>> equipment;
    wallet->ApplyChangedItemRewards({{"RandomEpic", 2, ""}}, made, equipment, "grant-1");
    ASSERT_EQ(made.size(), 2u);
    Frames(10);
    ASSERT_GT(server->batches.size(), before);
    std::vector<std::pair<std::string, std::string>> batch = server->Batch(before);
    auto has = [&](ESaveDataType kind) {
        return std::any_of(batch.begin(), batch.end(),
                           [&](const auto& item) { return item.first == GetSaveKey(kind); });
    };
    ASSERT_TRUE(has(ESaveDataType::Currency));
    EXPECT_TRUE(has(ESaveDataType::Chips)) << "the wallet that names the grant went up without its chips";
}

}  // namespace
}  // namespace cb::testing
