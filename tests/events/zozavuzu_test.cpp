// The Zozavuzu roulette over the real wallet, save service and game constants: the jackpot of a
// group, the guard that holds it back, the draw once every other slot is claimed, the season and
// field resets, the price steps and the daily gem.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "core/data/balance_data_manager.h"
#include "core/data/balance_value_manager.h"
#include "events/kit/target_display_component.h"
#include "events/zozavuzu/zozavuzu_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

struct SlotRow {
    int32_t index, target, start, end;
    C currency;
    int32_t amount, weight;
};

std::string SlotTable(const std::vector<SlotRow>& rows) {
    std::string out;
    for (const SlotRow& r : rows)
        out += fmt::format(
            R"({}{{"index":{},"target":{},"startLevel":{},"endLevel":{},"currencyType":{},"isSkinBox":false,"rewardBoxId":0,"amount":{},"weight":{}}})",
            out.empty() ? "" : ",", r.index, r.target, r.start, r.end, static_cast<int32_t>(r.currency),
            r.amount, r.weight);
    return R"({"datas":[)" + out + "]}";
}

// Levels 1-10 of the currency kind: the jackpot (10), two plain slots (30, 60) and one never drawn;
// a unit-skin group for season 2; two price steps of each.
const std::vector<SlotRow> kSlots = {
    {1, 0, 1, 10, C::Gem, 500, 10},  {2, 0, 1, 10, C::Gold, 100, 30}, {3, 0, 1, 10, C::Gold, 200, 60},
    {4, 0, 1, 10, C::Stamina, 5, 0}, {5, 0, 5, 20, C::Gem, 1, 1},     {6, 2, 1, 10, C::Gold, 1, 40},
    {7, 2, 1, 10, C::Gold, 2, 40},
};
constexpr const char* kTargets = R"({"datas":[{"season":1,"target":0},{"season":2,"target":2}]})";
constexpr const char* kPrices =
    R"({"datas":[{"index":1,"productId":"p_c1","target":0},{"index":2,"productId":"p_c2","target":0},)"
    R"({"index":3,"productId":"p_u1","target":2}]})";

class ZozavuzuTest : public PlayerTest {
protected:
    ZozavuzuTest() {
        StartNewAccount();
        root->CreateManager<BalanceDataManager>(171, false);  // not synchronised: the packed values
        values = engine::Ref<BalanceValueManager>(root->CreateManager<BalanceValueManager>(172, false));
        RunUntilDone(values->InitializeAsync());
        SetGuard(2);
        manager = engine::Ref<ZozavuzuManager>(root->CreateManager<ZozavuzuManager>(363, false));
        RunUntilDone(manager->InitializeAsync());
        manager->RouletteService()->LoadFromTexts(kTargets, SlotTable(kSlots), kPrices);
    }
    void SetGuard(int guard) {
        values->ParseBalanceData(fmt::format(
            R"({{"datas":[{{"id":19,"name":"g","value":{}}},{{"id":20,"name":"d","value":50}}]}})", guard));
    }
    void Prepare(int32_t season) { RunUntilDone(manager->PrepareForSeasonAsync(season)); }
    ZozavuzuSaveData& Record() { return *manager->GetSaveData(); }

    engine::Ref<BalanceValueManager> values;
    engine::Ref<ZozavuzuManager> manager;
};

TEST(ZozavuzuRouletteServiceTest, GroupsFindTheirJackpotAndTheDrawKeepsItsShare) {
    ZozavuzuRouletteService service;
    service.LoadFromTexts(kTargets, SlotTable(kSlots), kPrices);
    ASSERT_TRUE(service.IsDataLoaded());
    service.ApplyTargetFilter(1);
    ASSERT_NE(service.GetTargetItemForLevel(3), nullptr);
    EXPECT_EQ(service.GetTargetItemForLevel(3)->index, 1);
    EXPECT_EQ(service.GetSlotDataForLevel(7).size(), 4u);  // the overlapping later range loses
    EXPECT_EQ(service.GetTotalWeightForLevel(3, false, nullptr), 100);
    EXPECT_EQ(service.GetTotalWeightForLevel(3, true, nullptr), 90);
    const std::vector<int32_t> claimedA = {2};
    EXPECT_EQ(service.GetTotalWeightForLevel(3, false, &claimedA), 70);

    // Guarded, the jackpot never comes while another slot is open; once all are claimed, it does.
    std::map<int32_t, int> guarded;
    for (int i = 0; i < 300; ++i) ++guarded[service.SelectByWeightForLevel(3, true, nullptr)];
    EXPECT_EQ(guarded.count(1), 0u);
    EXPECT_EQ(guarded.count(4), 0u);
    const std::vector<int32_t> allOthers = {2, 3};
    EXPECT_EQ(service.SelectByWeightForLevel(3, true, &allOthers), 1);

    // Unguarded with A claimed: the jackpot keeps about 10 %, B takes the rest, A never comes.
    std::map<int32_t, int> open;
    for (int i = 0; i < 2000; ++i) ++open[service.SelectByWeightForLevel(3, false, &claimedA)];
    EXPECT_EQ(open.count(2), 0u);
    EXPECT_NEAR(open[1] / 2000.0, 0.10, 0.03);
    EXPECT_NEAR(open[3] / 2000.0, 0.90, 0.03);

    // Outside every range: the first row of the kind, and no board.
    EXPECT_TRUE(service.GetSlotDataForLevel(50).empty());
    EXPECT_EQ(service.SelectByWeightForLevel(50, false, nullptr), 1);

    // Price steps clamp at both ends; another season's kind filters rows and prices.
    EXPECT_EQ(service.GetNextPriceData(-3)->productId, "p_c1");
    EXPECT_EQ(service.GetNextPriceData(9)->productId, "p_c2");
    service.ApplyTargetFilter(2);
    EXPECT_EQ(service.GetTargetItemForLevel(3)->index, 6);  // equal weights: the first
    EXPECT_EQ(service.GetNextPriceData(0)->productId, "p_u1");
    service.ApplyTargetFilter(77);  // not listed: the currency kind
    EXPECT_EQ(service.CurrentTarget(), ETargetItemType::Currency);

    ZozavuzuRouletteService empty;
    empty.LoadFromTexts(kTargets, R"({"datas":[]})", kPrices);
    EXPECT_FALSE(empty.IsDataLoaded());
}

TEST_F(ZozavuzuTest, SpinsPayAndClaimSlotsAndTheJackpotClearsTheField) {
    Prepare(1);
    EXPECT_EQ(Record().gbEventStartLevel, 1);
    EXPECT_FALSE(manager->CanSpin());
    EXPECT_EQ(manager->Spin().ErrorMessage, ZozavuzuManager::kNoTicketMessage);

    wallet->ModifyCurrency(C::ZozavuzuCurrency, 10, false, false);
    const int32_t gold = wallet->GetCurrency(C::Gold);
    // The guard of 2 holds the jackpot back in the first two spins; then only it is left.
    const ZozavuzuSpinResult first = manager->Spin();
    const ZozavuzuSpinResult second = manager->Spin();
    ASSERT_TRUE(first.Success && second.Success);
    EXPECT_FALSE(first.IsTargetItem || second.IsTargetItem);
    EXPECT_NE(first.WinningIndex, second.WinningIndex);  // a claimed slot is not drawn again
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 300);
    EXPECT_EQ(Record().gbClaimedIndexes.size(), 2u);
    manager->OnIapPurchased();
    EXPECT_EQ(manager->GetCurrentIapProduct()->productId, "p_c2");

    const ZozavuzuSpinResult jackpot = manager->Spin();
    EXPECT_TRUE(jackpot.IsTargetItem);
    EXPECT_EQ(jackpot.WinningIndex, 1);
    EXPECT_TRUE(Record().gbClaimedIndexes.empty());
    EXPECT_EQ(Record().gbCurrentFieldSpins, 0);
    EXPECT_EQ(Record().gbIapPurchaseIndex, 0);
    EXPECT_EQ(Record().gbFieldResetCount, 1);
    EXPECT_EQ(Record().gbSeasonTotalSpins, 3);
    EXPECT_EQ(wallet->GetCurrency(C::ZozavuzuCurrency), 8);  // 10 + 1 bought − 3 spun
}

TEST_F(ZozavuzuTest, ADrawWithoutARowKeepsTheTicket) {
    manager->RouletteService()->LoadFromTexts(R"({"datas":[{"season":1,"target":4}]})", SlotTable(kSlots),
                                              kPrices);
    Prepare(1);
    wallet->ModifyCurrency(C::ZozavuzuCurrency, 1, false, false);
    const ZozavuzuSpinResult result = manager->Spin();
    EXPECT_FALSE(result.Success);
    EXPECT_EQ(wallet->GetCurrency(C::ZozavuzuCurrency), 1);
    EXPECT_EQ(Record().gbSeasonTotalSpins, 0);
}

TEST_F(ZozavuzuTest, ANewSeasonClearsTheFieldAndTicketsButKeepsSettings) {
    Prepare(1);
    wallet->ModifyCurrency(C::ZozavuzuCurrency, 3, false, false);
    manager->Spin();
    Record().gbSkipAnimationEnabled = true;
    Record().gbDailyGemClaimTimestamp = 1234;
    profile->CurrentLevel = 7;
    Prepare(1);  // the same season again changes nothing
    EXPECT_EQ(Record().gbSeasonTotalSpins, 1);
    Prepare(2);
    EXPECT_EQ(Record().seasonNumber, 2);
    EXPECT_TRUE(Record().gbClaimedIndexes.empty());
    EXPECT_EQ(Record().gbSeasonTotalSpins, 0);
    EXPECT_EQ(Record().gbEventStartLevel, 7);
    EXPECT_EQ(wallet->GetCurrency(C::ZozavuzuCurrency), 0);
    EXPECT_TRUE(Record().gbSkipAnimationEnabled);
    EXPECT_EQ(Record().gbDailyGemClaimTimestamp, 1234);
}

TEST_F(ZozavuzuTest, TheDailyGemRenewsAtMidnightUtcOfTheServerClock) {
    Prepare(1);
    clock->ApplyServerTime(engine::DateTime::Make(2030, 5, 1, 23, 59));
    ASSERT_TRUE(manager->CanClaimDailyGem());
    const int32_t gems = wallet->GetCurrency(C::Gem);
    auto granted = manager->ClaimDailyGem();
    ASSERT_TRUE(granted.has_value());
    EXPECT_EQ((*granted)[C::Gem], 50);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 50);
    EXPECT_FALSE(manager->CanClaimDailyGem());
    EXPECT_FALSE(manager->ClaimDailyGem().has_value());
    clock->ApplyServerTime(engine::DateTime::Make(2030, 5, 2, 0, 0));
    EXPECT_TRUE(manager->CanClaimDailyGem());
}

}  // namespace
}  // namespace cb::testing
