// The chip boxes' draws over the real chip inventory and wallet: every tenth draw without a chip of
// the box's rarity or better is drawn among those rarities, a ten draw can meet that draw part way,
// the keys pay a draw only when they cover all of it, and a draw that yields no chip costs nothing.
#include <gtest/gtest.h>

#include "meta/chips/chips_fixture.h"
#include "shop/gacha/gacha_config_data.h"
#include "shop/gacha/gacha_manager.h"
#include "shop/gacha/gacha_save_data.h"

namespace cb::testing {
namespace {

using R = EChipRarityType;

// Ordinary draws of these rows are always Common; their guaranteed draws are the box's own rarity.
GachaConfigDataSO OnlyCommon(EGachaType box) {
    GachaConfigDataSO row;
    row.gachaType = box;
    row.commonWeight = 100;
    row.currencyType = ECurrencyType::Gem;
    row.cost = 150;
    return row;
}

class GachaDrawTest : public ChipsTest {
protected:
    GachaDrawTest() {
        RunUntilDone(clock->WaitForSyncAsync());
        gacha = engine::Ref<GachaManager>(root->CreateManager<GachaManager>(335, false));
        RunUntilDone(gacha->InitializeAsync());
        gacha->SetConfigs({OnlyCommon(EGachaType::Rare), OnlyCommon(EGachaType::Epic)});
        gacha->OnGachaResult.Connect(gacha.Get(), [this](EGachaType, GachaManager::Chips chips) {
            for (const auto& chip : chips) drawn.push_back(chip->rarity);
        });
        wallet->SetCurrency(ECurrencyType::RareGachaKey, 0);
        wallet->SetCurrency(ECurrencyType::EpicGachaKey, 0);
        wallet->SetCurrency(ECurrencyType::Gem, 10000);
    }
    void Progress(EGachaType box, int32_t count) {
        GachaSaveDataType record;
        record.gachaProgressCounts.push_back({static_cast<int32_t>(box), count});
        gacha->LoadFromSaveData(&record);
    }
    int32_t Gems() const { return wallet->GetCurrency(ECurrencyType::Gem); }

    engine::Ref<GachaManager> gacha;
    std::vector<R> drawn;
};

TEST_F(GachaDrawTest, TheTenthDrawWithoutTheBoxsRarityIsDrawnAmongItAndStartsTheCountAgain) {
    EXPECT_EQ(gacha->GetRemainingCountForGuaranteed(EGachaType::Rare), 10);
    for (int i = 0; i < 9; ++i) ASSERT_TRUE(Await(gacha->DrawSingleGachaAsync(EGachaType::Rare)));
    EXPECT_EQ(gacha->GetRemainingCountForGuaranteed(EGachaType::Rare), 1);
    ASSERT_TRUE(Await(gacha->DrawSingleGachaAsync(EGachaType::Rare)));
    ASSERT_EQ(drawn.size(), 10u);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), R::Common), 9);
    EXPECT_EQ(drawn.back(), R::Rare);
    EXPECT_EQ(gacha->GetRemainingCountForGuaranteed(EGachaType::Rare), 10);
    EXPECT_EQ(gacha->GetRemainingCountForGuaranteed(EGachaType::Epic), 10) << "each box counts its own";
}

TEST_F(GachaDrawTest, ATenDrawFromSevenMeetsTheGuaranteeOnItsThirdDraw) {
    Progress(EGachaType::Epic, 7);
    EXPECT_EQ(gacha->GetRemainingCountForGuaranteed(EGachaType::Epic), 3);
    ASSERT_TRUE(Await(gacha->DrawTenGachaAsync(EGachaType::Epic)));
    ASSERT_EQ(drawn.size(), 10u);
    for (size_t i = 0; i < drawn.size(); ++i) EXPECT_EQ(drawn[i], i == 2 ? R::Epic : R::Common) << i;
    EXPECT_EQ(gacha->GetRemainingCountForGuaranteed(EGachaType::Epic), 3) << "seven draws since";
}

TEST_F(GachaDrawTest, KeysPayOnlyAWholeDrawAndOtherwiseTheRowsPriceIsPaidForEveryDraw) {
    wallet->SetCurrency(ECurrencyType::RareGachaKey, 9);
    EXPECT_EQ(gacha->CalculateGachaCost(EGachaType::Rare, 10), std::make_pair(ECurrencyType::Gem, 1500));
    ASSERT_TRUE(Await(gacha->DrawTenGachaAsync(EGachaType::Rare)));
    EXPECT_EQ(Gems(), 8500);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::RareGachaKey), 9);
    ASSERT_TRUE(Await(gacha->DrawSingleGachaAsync(EGachaType::Rare)));
    EXPECT_EQ(Gems(), 8500);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::RareGachaKey), 8);
    wallet->SetCurrency(ECurrencyType::Gem, 1499);
    wallet->SetCurrency(ECurrencyType::RareGachaKey, 0);
    EXPECT_FALSE(gacha->CanDrawGacha(EGachaType::Rare, 10));
    EXPECT_FALSE(Await(gacha->DrawTenGachaAsync(EGachaType::Rare)));
    EXPECT_EQ(Gems(), 1499);
    EXPECT_EQ(drawn.size(), 11u);
}

// Without the chip service (it did not start) no draw yields a chip: the keys come back.
class GachaWithoutChipsTest : public PlayerTest {};

TEST_F(GachaWithoutChipsTest, ADrawThatYieldsNoChipGivesItsPriceBack) {
    StartNewAccount();
    RunUntilDone(clock->WaitForSyncAsync());
    engine::Ref<GachaManager> gacha(root->CreateManager<GachaManager>(335, false));
    RunUntilDone(gacha->InitializeAsync());
    gacha->SetConfigs({OnlyCommon(EGachaType::Rare)});
    wallet->SetCurrency(ECurrencyType::RareGachaKey, 10);
    auto draw = gacha->DrawTenGachaAsync(EGachaType::Rare);
    RunUntilDone(draw);
    EXPECT_FALSE(draw.Result());
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::RareGachaKey), 10);
}

}  // namespace
}  // namespace cb::testing
