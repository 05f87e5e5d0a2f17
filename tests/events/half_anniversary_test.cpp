// The HalfAnniversary manager over the real wallet and save service: its packed tables and what
// they drop, the edition from the server's find reply (a new active edition starts the progress
// again and takes both event currencies; an inactive one never does), the end, the kills weighted by
// the kind of battle, the kill tiers capped at the goal with the final one known to the server, the
// flip board's costs, skins and growing target chance, the mileage tiers, the shop's periods and the gem
// exchange.
#include <gtest/gtest.h>

#include "core/assets/resource_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "events/half_anniversary/half_anniversary_manager.h"
#include "events/half_anniversary/half_anniversary_ui_utils.h"
#include "player/player_fixture.h"
#include "player/profile/player_data_manager.h"
#include "shop/gold/gold_shop_manager.h"
#include "shop/time_limited/time_limited_shop_data.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

GlobalKillCountEventFindResponse Reply(std::string eventId, bool active = true, int64_t total = 0,
                                       std::string expires = "2099-01-01T00:00:00Z") {
    GlobalKillCountEventFindResponse reply;
    reply.active = active;
    reply.eventId = std::move(eventId);
    reply.eventExpiredTime = std::move(expires);
    reply.goalKillCount = 1000;
    reply.totalKillCount = total;
    return reply;
}

class HalfAnniversaryTest : public PlayerTest {
protected:
    HalfAnniversaryTest() {
        StartNewAccount();
        event = engine::Ref<HalfAnniversaryManager>(root->CreateManager<HalfAnniversaryManager>(330, false));
        RunUntilDone(event->InitializeAsync());
    }
    void KillOne() {
        EnemyEventData data;
        EventManager::Dispatch(GameEventType::EnemyDied, data);
    }
    static HalfAnniversaryTables Tiers() {
        HalfAnniversaryTables tables;
        tables.killRewards = {
            {1, 100, C::Gold, 10, false}, {2, 500, C::Gold, 20, false}, {3, 1000, C::Gem, 5, true}};
        tables.killRates = {{EStageGroupType::Normal, 2.5f}};
        return tables;
    }

    engine::Ref<HalfAnniversaryManager> event;
};

TEST_F(HalfAnniversaryTest, ThePackedTablesLoadAndDropWhatNamesNoReward) {
    ASSERT_EQ(event->KillRewards().size(), 5u) << "an unknown currency and a zero amount are dropped";
    EXPECT_TRUE(event->FinalKillReward()->isFinalReward);
    EXPECT_EQ(event->FinalKillReward()->killEnemyCount, 1000000);
    ASSERT_EQ(event->FlipTable().size(), 12u) << "a card of no currency stays, undrawn";
    EXPECT_EQ(event->FlipTable().back().currencyType, C::None);
    EXPECT_EQ(event->FlipGroups().size(), 3u);
    ASSERT_EQ(event->Tiers().size(), 4u) << "the disabled tier is left out";
    const CumulativeRechargeTier& second = event->Tiers()[1];
    ASSERT_EQ(second.Rewards.size(), 1u) << "gold in lower case reads; a name of no currency does not";
    EXPECT_EQ(second.Rewards[0].Type, C::Gold);
    EXPECT_EQ(event->Tiers().back().RewardFrameId, 4);
    EXPECT_EQ(event->SaveData().haFlipBoardRewardIndexes, std::vector<int32_t>(12, -1));
}

TEST_F(HalfAnniversaryTest, CurrencyNamesStayPairedWithTheirAmounts) {
    EXPECT_EQ(CurrencyNameListParser::ToCurrencyTypes({"Gem", "NoSuch", "gold", "", "2"}),
              (std::vector<C>{C::Gem, C::None, C::Gold, C::None, C::Gem}));
    EXPECT_EQ(HalfAnniversaryDataParser::ToCurrencyType(-1), C::None);
    EXPECT_EQ(HalfAnniversaryDataParser::ToCurrencyType(1366), C::AnniversaryCurrency);
}

// Inactive until the first reply; a new active edition resets and takes both currencies; the same
// edition again, or a new one that does not run, keeps everything.
TEST_F(HalfAnniversaryTest, ANewEditionStartsTheProgressAgain) {
    EXPECT_FALSE(event->IsEventActive());
    EXPECT_EQ(event->RemainingTime(), engine::TimeSpan::Zero());
    wallet->SetCurrency(C::AnniversaryCurrency, 300);
    wallet->SetCurrency(C::AnniversaryMileage, 40);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    EXPECT_TRUE(event->IsEventActive());
    EXPECT_EQ(event->SaveData().lastEventId, "ha_1");
    EXPECT_EQ(event->SaveData().haSkinResetRemainCount, HalfAnniversaryManager::SkinResetMaxCount);
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 0);
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryMileage), 0);

    wallet->SetCurrency(C::AnniversaryCurrency, 50);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    event->ApplyFindReplyForTest(Reply("ha_2", false));
    EXPECT_EQ(event->SaveData().lastEventId, "ha_1");
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 50);
    EXPECT_FALSE(event->IsEventActive());
}

// The lobby's button and the showcase wait for stage 2004 as well as for a running edition.
TEST_F(HalfAnniversaryTest, TheButtonAndTheShowcaseWaitForStage2004) {
    const IEventShowcaseProvider& showcase = *event;
    event->ApplyFindReplyForTest(Reply("ha_1"));
    profile->AddStageClearRecord(2003, 100, true);
    EXPECT_TRUE(showcase.IsEventActive());
    EXPECT_FALSE(event->IsLobbyButtonVisible());
    EXPECT_FALSE(showcase.IsShowcaseOffered());
    profile->AddStageClearRecord(2004, 100, true);
    EXPECT_TRUE(event->IsLobbyButtonVisible());
    EXPECT_TRUE(showcase.IsShowcaseOffered());
    event->ApplyFindReplyForTest(Reply("ha_1", false));
    EXPECT_FALSE(showcase.IsShowcaseOffered());
}

// The showcase is seen once an edition: the same edition keeps it seen, the next one shows it again.
TEST_F(HalfAnniversaryTest, TheShowcaseComesBackWithTheNextEdition) {
    IEventShowcaseProvider& showcase = *event;
    event->ApplyFindReplyForTest(Reply("ha_1"));
    EXPECT_FALSE(showcase.HasSeenShowcaseForCurrentSeason());
    showcase.MarkShowcaseSeen();
    event->ApplyFindReplyForTest(Reply("ha_1"));
    event->ApplyFindReplyForTest(Reply("ha_2", false));
    EXPECT_TRUE(showcase.HasSeenShowcaseForCurrentSeason());
    event->ApplyFindReplyForTest(Reply("ha_2"));
    EXPECT_FALSE(showcase.HasSeenShowcaseForCurrentSeason());
}

TEST_F(HalfAnniversaryTest, AnEndInThePastOrUnreadableDecidesTheEnd) {
    event->ApplyFindReplyForTest(Reply("ha_1", true, 0, "2020-01-01T00:00:00Z"));
    EXPECT_TRUE(event->IsExpired());
    EXPECT_FALSE(event->IsEventActive());
    event->ApplyFindReplyForTest(Reply("ha_1", true, 0, "not a date"));
    EXPECT_FALSE(event->IsExpired()) << "without an end the event never ends by time";
    EXPECT_EQ(event->RemainingTime(), engine::TimeSpan::Zero());
    EXPECT_TRUE(event->IsEventActive());
    event->ApplyFindReplyForTest(Reply("ha_1", true, 0, "2099-01-01T00:00:00"));
    EXPECT_GT(event->RemainingTime(), engine::TimeSpan::Zero()) << "a zone-less end reads as UTC";
}

// 2.5 a kill: one kill makes two and carries a half, the next makes three; nothing counts while
// the event does not run.
TEST_F(HalfAnniversaryTest, KillsCountAtTheirBattlesRate) {
    event->UseTablesForTest(Tiers());
    KillOne();
    EXPECT_EQ(event->SaveData().haPendingKillCount, 0) << "no event yet";
    event->ApplyFindReplyForTest(Reply("ha_1"));
    KillOne();
    EXPECT_EQ(event->SaveData().haPendingKillCount, 2);
    KillOne();
    EXPECT_EQ(event->SaveData().haPendingKillCount, 5);
}

// The total stops at the goal; a claim pays every open tier once, summed by currency.
TEST_F(HalfAnniversaryTest, TiersOpenWithTheCommunitysTotalAndPayOnce) {
    event->UseTablesForTest(Tiers());
    event->ApplyFindReplyForTest(Reply("ha_1", true, 1200));
    EXPECT_EQ(event->TotalKillCount(), 1000);
    for (const HalfAnniversaryDataData& row : event->KillRewards())
        EXPECT_EQ(event->GetKillRewardState(row), HalfAnniversaryManager::ERewardState::Claimable) << row.id;
    const int32_t gold = wallet->GetCurrency(C::Gold);
    auto claim = event->ClaimAllKillRewardsAsync();
    RunUntilDone(claim);
    EXPECT_EQ(claim.Result().GetOr(C::Gold, 0), 30);
    EXPECT_EQ(claim.Result().GetOr(C::Gem, 0), 5);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), gold + 30);
    EXPECT_TRUE(event->SaveData().haFinalRewardClaimed);
    EXPECT_FALSE(event->HasClaimableKillReward());
    auto again = event->ClaimAllKillRewardsAsync();
    RunUntilDone(again);
    EXPECT_TRUE(again.Result().empty());
}

TEST_F(HalfAnniversaryTest, AFinalRewardTheServerRecordedIsClaimedWithoutAGrant) {
    event->UseTablesForTest(Tiers());
    GlobalKillCountEventFindResponse reply = Reply("ha_1", true, 1000);
    reply.myReceivedReward = true;
    const int32_t gems = wallet->GetCurrency(C::Gem);
    event->ApplyFindReplyForTest(reply);
    EXPECT_EQ(event->GetKillRewardState(event->KillRewards().back()),
              HalfAnniversaryManager::ERewardState::Claimed);
    EXPECT_EQ(event->GetKillRewardState(event->KillRewards().front()),
              HalfAnniversaryManager::ERewardState::Claimable);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems);
}

// A board of a target of weight 10 in 1000: its chance 0.01, then 1.98 times more with each flip.
HalfAnniversaryTables Board() {
    HalfAnniversaryTables tables;
    tables.flipTable = {{1, true, C::None, 1, 10, true}, {2, true, C::None, 1, 50, false},
                        {3, true, C::None, 1, 5, false}, {4, false, C::Gold, 100, 935, false},
                        {5, false, C::Gem, 7, 0, false}, {6, false, C::None, 1, 50, false}};
    tables.flipGroups = {{7, 1, C::marine_mythic_event_a, C::dragoon_mythic_a, C::weapon_mythic_event_a,
                          ESkinRarity::Mythic, 0}};
    tables.flipCosts = {{1, ESkinRarity::Mythic, 100, 20}};
    tables.mileageTiers = {{1, 10, {{C::Gold, 5}}}, {2, 30, {{C::Gem, 3}}}, {3, 100, {{C::Gem, 9}}}};
    return tables;
}

TEST_F(HalfAnniversaryTest, TheTargetsChanceGrowsWithEveryFlip) {
    HalfAnniversaryTables tables = Board();
    tables.flipTable = {tables.flipTable[0]};
    for (int32_t index = 2; index <= 11; ++index)
        tables.flipTable.push_back({index, false, C::Gold, 10, 99, false});
    event->UseTablesForTest(tables);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    ASSERT_TRUE(event->SelectSkinGroup(7));
    EXPECT_FLOAT_EQ(event->GetCurrentTargetRate(), 0.01f) << "10 of the 1000 drawable weights";
    const float expected[] = {0.0198f, 0.039204f, 0.07762392f};
    wallet->SetCurrency(C::AnniversaryCurrency, 10000);
    int flips = 0;
    for (float chance : expected) {
        // Flip cards until one more flip is on the board without finding the target.
        for (int slot = 0; slot < 11; ++slot)
            if (event->CanFlip(slot)) {
                auto result = event->TryFlip(slot);
                ASSERT_TRUE(result);
                if (result->wasTarget) GTEST_SKIP() << "the target came early";
                break;
            }
        ++flips;
        EXPECT_NEAR(event->GetCurrentTargetRate(), chance, 1e-5f) << flips;
    }
}

// Flips cost 100, 120, 140 ...; the two other skins are the unit skin (the lighter) and the weapon.
TEST_F(HalfAnniversaryTest, FlipsCostMoreAndSkinsResolveThroughTheGroup) {
    event->UseTablesForTest(Board());
    event->ApplyFindReplyForTest(Reply("ha_1"));
    EXPECT_FALSE(event->CanFlip(0)) << "no group chosen";
    EXPECT_FALSE(event->SelectSkinGroup(99));
    ASSERT_TRUE(event->SelectSkinGroup(7));
    EXPECT_FALSE(event->SelectSkinGroup(7)) << "one group at a time";
    EXPECT_EQ(event->GetResolvedRowCurrency(&event->FlipTable()[0]), C::marine_mythic_event_a);
    EXPECT_EQ(event->GetResolvedRowCurrency(&event->FlipTable()[1]), C::weapon_mythic_event_a);
    EXPECT_EQ(event->GetResolvedRowCurrency(&event->FlipTable()[2]), C::dragoon_mythic_a);
    EXPECT_EQ(event->GetCurrentFlipCost(), 100);
    wallet->SetCurrency(C::AnniversaryCurrency, 99);
    EXPECT_FALSE(event->CanFlip(0)) << "too little currency";
    wallet->SetCurrency(C::AnniversaryCurrency, 1000);
    EXPECT_FALSE(event->CanFlip(-1));
    EXPECT_FALSE(event->CanFlip(6));
    auto first = event->TryFlip(0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(event->CanFlip(0)) << "the card shows its reward";
    if (first->wasTarget) GTEST_SKIP() << "the target came first";
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 900);
    EXPECT_EQ(event->GetCurrentFlipCost(), 120);
    EXPECT_EQ(event->SkinResetRemainCount(), 10);
    ASSERT_TRUE(event->ResetSkinSelection());
    EXPECT_EQ(event->SkinResetRemainCount(), 9);
    EXPECT_EQ(event->FlipBoard(), std::vector<int32_t>(6, -1)) << "the revealed card is given up";
    ASSERT_TRUE(event->SelectSkinGroup(7));
    EXPECT_EQ(event->GetCurrentFlipCost(), 100);
}

// With every other card shown, the next flip finds the target and grants what is still hidden:
// the zero-weight card too, never the card of no currency.
TEST_F(HalfAnniversaryTest, FindingTheTargetGrantsTheRestAndFreesTheGroup) {
    HalfAnniversaryTables tables = Board();
    tables.flipTable = {tables.flipTable[0], tables.flipTable[4], tables.flipTable[5]};
    event->UseTablesForTest(tables);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    ASSERT_TRUE(event->SelectSkinGroup(7));
    EXPECT_FLOAT_EQ(event->GetCurrentTargetRate(), 1) << "no other card can be drawn";
    wallet->SetCurrency(C::AnniversaryCurrency, 100);
    const int32_t gems = wallet->GetCurrency(C::Gem);
    auto result = event->TryFlip(2);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->wasTarget);
    EXPECT_EQ(result->grantedType, C::marine_mythic_event_a);
    ASSERT_EQ(result->bonusGrants.size(), 1u);
    EXPECT_EQ(result->bonusGrants[0], (std::pair<C, int32_t>{C::Gem, 7}));
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 7);
    EXPECT_FALSE(event->HasSelectedGroup());
    EXPECT_EQ(event->SkinResetRemainCount(), 10) << "the freed choice uses no change";
    EXPECT_EQ(event->SaveData().haFieldResetCount, 1);
    EXPECT_EQ(event->FlipBoard(), std::vector<int32_t>(3, -1));
}

// A flip table that grows or shrinks between launches keeps the cards already shown and the board's
// price: a board turned face-down would pay its rewards again at the raised price.
TEST_F(HalfAnniversaryTest, AChangedFlipTableKeepsTheShownCards) {
    event->UseTablesForTest(Board());
    event->ApplyFindReplyForTest(Reply("ha_1"));
    ASSERT_TRUE(event->SelectSkinGroup(7));
    wallet->SetCurrency(C::AnniversaryCurrency, 1000);
    auto first = event->TryFlip(0);
    ASSERT_TRUE(first);
    if (first->wasTarget) GTEST_SKIP() << "the target came first";
    const std::vector<int32_t> shown = event->FlipBoard();

    HalfAnniversaryTables longer = Board();
    for (int32_t index = 20; index < 20 + static_cast<int32_t>(shown.size()) + 2; ++index)
        longer.flipTable.push_back({index, false, C::Gold, 10, 99, false});
    event->UseTablesForTest(longer);
    std::vector<int32_t> grown = shown;
    grown.resize(longer.flipTable.size(), -1);
    EXPECT_EQ(event->FlipBoard(), grown) << "face-down slots added after the shown ones";
    EXPECT_EQ(event->GetCurrentFlipCost(), 120);

    event->UseTablesForTest(Board());
    EXPECT_EQ(event->FlipBoard(), grown) << "a shorter table takes no slot away";
    EXPECT_EQ(event->GetCurrentFlipCost(), 120);
}

TEST_F(HalfAnniversaryTest, TheChancesOfTheHiddenCardsAddUpToOne) {
    event->UseTablesForTest(Board());
    event->ApplyFindReplyForTest(Reply("ha_1"));
    ASSERT_TRUE(event->SelectSkinGroup(7));
    float sum = 0;
    for (const HalfAnniversaryFlipTableDataData& row : event->FlipTable())
        sum += event->GetRowProbability(&row).second;
    EXPECT_NEAR(sum, 1, 1e-5f);
    EXPECT_EQ(event->GetRowProbability(&event->FlipTable()[5]), (std::pair<float, float>{0, 0}))
        << "no currency";
}

// Mileage is added only while the event runs; tiers open with the balance and pay once.
TEST_F(HalfAnniversaryTest, MileageTiersOpenWithTheBalance) {
    event->UseTablesForTest(Board());
    event->TryGrantMileage(50);
    EXPECT_EQ(event->MileageBalance(), 0) << "no event yet";
    event->ApplyFindReplyForTest(Reply("ha_1"));
    event->TryGrantMileage(0);
    event->TryGrantMileage(35);
    EXPECT_EQ(event->MileageBalance(), 35);
    const auto& tiers = event->Tiers();
    EXPECT_EQ(event->GetState(tiers[0]), ECumulativeRewardState::Claimable);
    EXPECT_EQ(event->GetState(tiers[1]), ECumulativeRewardState::Claimable);
    EXPECT_EQ(event->GetState(tiers[2]), ECumulativeRewardState::Locked);
    CumulativeClaimResult result;
    ASSERT_TRUE(event->Claim(1, result));
    EXPECT_EQ(result.Obtained.GetOr(C::Gold, 0), 5);
    EXPECT_EQ(event->GetState(tiers[0]), ECumulativeRewardState::Claimed);
    EXPECT_EQ(event->MileageBalance(), 35) << "claims do not spend";
    EXPECT_FALSE(event->Claim(1, result));
    EXPECT_TRUE(result.Obtained.empty());
    EXPECT_FALSE(event->Claim(99, result));
}

HalfAnniversaryShopDataData Product(int32_t id, EShopCycleType cycle, int32_t limit, std::string iap = "",
                                    EPurchaseType type = EPurchaseType::IAP, bool isAd = false) {
    HalfAnniversaryShopDataData product;
    product.id = id;
    product.purchaseType = static_cast<int32_t>(type);
    product.rewardAmount = 100;
    product.isAd = isAd;
    product.mileageAmount = 30;
    product.iapProductId = std::move(iap);
    product.purchaseLimit = limit;
    product.shopCycleType = static_cast<int32_t>(cycle);
    return product;
}

// Periods are UTC days, ISO weeks (Monday first, the ISO year), months and the edition.
TEST_F(HalfAnniversaryTest, ShopPeriodsFollowTheUtcCalendar) {
    using S = EShopCycleType;
    clock->ApplyServerTime(*engine::DateTime::ParseIso("2027-01-03T23:59:00Z"));
    EXPECT_EQ(event->ShopPeriodKey(static_cast<int32_t>(S::Daily)), "20270103");
    EXPECT_EQ(event->ShopPeriodKey(static_cast<int32_t>(S::Weekly)), "2026W53");
    EXPECT_EQ(event->ShopPeriodKey(static_cast<int32_t>(S::Monthly)), "202701");
    EXPECT_EQ(event->ShopPeriodKey(static_cast<int32_t>(S::Seasonal)), "season");
    clock->ApplyServerTime(*engine::DateTime::ParseIso("2027-01-04T00:00:00Z"));
    EXPECT_EQ(event->ShopPeriodKey(static_cast<int32_t>(S::Weekly)), "2027W01");
    event->ApplyFindReplyForTest(Reply("ha_7"));
    EXPECT_EQ(event->ShopPeriodKey(static_cast<int32_t>(S::Seasonal)), "ha_7");
    EXPECT_EQ(event->ShopPeriodKey(9), "");
}

// A store order of a known product is granted and counted, with its mileage while the event runs;
// one of no product grants nothing and says so. A daily count reads 0 on the next UTC day.
TEST_F(HalfAnniversaryTest, StoreOrdersGrantAndCountPerPeriod) {
    HalfAnniversaryTables tables;
    tables.shopProducts = {Product(1, EShopCycleType::Daily, 1, "ha_pack_1"),
                           Product(2, EShopCycleType::Seasonal, 0, "", EPurchaseType::Free)};
    event->UseTablesForTest(tables);
    clock->ApplyServerTime(*engine::DateTime::ParseIso("2027-01-03T23:59:00Z"));
    event->ApplyFindReplyForTest(Reply("ha_1"));
    EXPECT_FALSE(event->OnIapPurchased("no_such_product"));
    ASSERT_TRUE(event->OnIapPurchased("ha_pack_1"));
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 100);
    EXPECT_EQ(event->MileageBalance(), 30);
    const HalfAnniversaryShopDataData& daily = event->ShopProducts()[0];
    EXPECT_EQ(event->GetShopPurchasedCount(&daily), 1);
    EXPECT_TRUE(event->IsShopPurchaseLimitReached(&daily));
    EXPECT_TRUE(event->HasClaimableFreeShopProduct()) << "an unlimited free product stays free";
    clock->ApplyServerTime(*engine::DateTime::ParseIso("2027-01-04T00:00:00Z"));
    EXPECT_EQ(event->GetShopPurchasedCount(&daily), 0);
    EXPECT_FALSE(event->IsShopPurchaseLimitReached(&daily));
}

// Without the advert service an advert product is refused, and one that is no advert never runs.
TEST_F(HalfAnniversaryTest, AdvertProductsNeedTheirAdvert) {
    HalfAnniversaryTables tables;
    tables.shopProducts = {Product(1, EShopCycleType::Daily, 3, "", EPurchaseType::Ad, true),
                           Product(2, EShopCycleType::Daily, 3, "ha_pack_2")};
    event->UseTablesForTest(tables);
    event->ApplyFindReplyForTest(Reply("ha_1"));
    std::vector<bool> answers;
    event->PurchaseAdProduct(&event->ShopProducts()[1], [&](bool granted) { answers.push_back(granted); });
    event->PurchaseAdProduct(&event->ShopProducts()[0], [&](bool granted) { answers.push_back(granted); });
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 0);
}

// The exchange takes gems at the price it opened with and gives the event currency; too few gems
// or a quantity of none change nothing.
TEST_F(HalfAnniversaryTest, GemsExchangeForTheEventCurrency) {
    wallet->SetCurrency(C::Gem, 100);
    HalfAnniversaryUIUtils::OnCurrencyExchangePurchase(0, 20);
    HalfAnniversaryUIUtils::OnCurrencyExchangePurchase(6, 20);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 100);
    HalfAnniversaryUIUtils::OnCurrencyExchangePurchase(3, 20);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 40);
    EXPECT_EQ(wallet->GetCurrency(C::AnniversaryCurrency), 3);
}

}  // namespace
}  // namespace cb::testing
