/*
 * Plays the player's currency wallet, started through PlayerTest on a new account, from the
 * starting amounts to the record that is saved. The tests change balances with SetCurrency,
 * ModifyCurrency and reward calls, then read back the amounts, the map of granted items or the
 * save records. Change events are gathered in one vector shared by the whole file, which the
 * fixture empties and a test reads through its last entry. Some tests create further managers
 * under the same root after start-up, because the wallet's answers depend on them.
 */
#include <gtest/gtest.h>

#include "core/data/balance_data_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/records/record_json.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/currency/currency_save_data.h"
#include "player/player_fixture.h"
#include "player/save/progress_records.h"
#include "shop/membership/membership_manager.h"
#include "shop/membership/membership_rows.h"
#include "support/stored_balance_tables.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

// Global because the subscriber is the plain function Record, which has no object to write to. It
// outlives each test, so the fixture has to empty it.
std::vector<CurrencyChangedEventData> g_events;
void Record(const CurrencyChangedEventData& data) { g_events.push_back(data); }

class WalletTest : public PlayerTest {
protected:
    WalletTest() {
        g_events.clear();
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, &Record);
        // Has to be set before StartUp(), since the tests count on the amounts of a new account,
        // such as 1000 gold.
        server->newAccount = true;
        StartUp();
        // Drops whatever start-up itself announced, so that a test which expects no event starts
        // from an empty list.
        g_events.clear();
    }
    ~WalletTest() override {
        // The subscription is held by EventManager and not by the fixture, so without this it
        // could stay behind for the next test.
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, &Record);
    }
};

TEST_F(WalletTest, ANewPlayerStartsWithTheStartingWallet) {
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1000);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 10);
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 20);
    EXPECT_EQ(wallet->GetCurrency(C::TurretKit), 75);
    EXPECT_EQ(wallet->MaxStamina(), 30);
    // Tests presence in the map only; the amount is left open.
    EXPECT_TRUE(wallet->GetAllCurrencies().Contains(C::WasteLandCurrency_Water));
}

TEST_F(WalletTest, ChangesAreCheckedBoundedAndAnnounced) {
    // One more than the 1000 owned is refused as a whole: nothing is taken and no event is sent.
    EXPECT_FALSE(wallet->SpendCurrency(C::Gold, 1001));
    EXPECT_TRUE(g_events.empty());
    // INT32_MIN has no positive counterpart in 32 bits, so a check that negates the change would
    // overflow. It must be refused with the balance intact, since the next line still spends the
    // full 1000.
    EXPECT_FALSE(wallet->ModifyCurrency(C::Gold, INT32_MIN));
    EXPECT_TRUE(wallet->SpendCurrency(C::Gold, 1000));
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 0);

    wallet->SetCurrency(C::Gold, 1'000'000'000);
    // 1,000,000,000 + 2,000,000,000 does not fit in an int32_t, so the balance stops at 2147483647
    // and the call still succeeds. Only 1147483647 is really added, while the event below carries
    // the full request.
    EXPECT_TRUE(wallet->ModifyCurrency(C::Gold, 2'000'000'000));
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 2147483647);
    EXPECT_EQ(g_events.back().ChangeAmount, 2'000'000'000);  // the requested change

    // A change of zero counts as a success and is announced like any other, so listeners must cope
    // with an amount of 0.
    EXPECT_TRUE(wallet->ModifyCurrency(C::Gem, 0));
    EXPECT_EQ(g_events.back().CurrencyType, C::Gem);
    EXPECT_EQ(g_events.back().ChangeAmount, 0);

    // For this type both calls are accepted, yet the balance reads 0 afterwards: the wallet does
    // not hold it.
    EXPECT_TRUE(wallet->ModifyCurrency(C::ClanContribution, 50));
    wallet->SetCurrency(C::ClanContribution, 9);
    EXPECT_EQ(wallet->GetCurrency(C::ClanContribution), 0);
    EXPECT_FALSE(wallet->SpendCurrency(C::RandomKit, 1));  // tokens are never owned
}

TEST_F(WalletTest, RegainedStaminaStopsAtTheCapAndGrantedStaminaAtTheCeiling) {
    // The natural flag goes to ModifyCurrency as its third argument. Natural gains stop at
    // MaxStamina(), 30 here: 25 + 10 gives 30. Granted stamina may pass that and gives 35, but 25
    // + 20000 stops at 10000.
    struct Case {
        int32_t start;
        int32_t change;
        bool natural;
        int32_t expected;
    } cases[] = {
        {25, 10, true, 30}, {25, 10, false, 35}, {25, 20000, false, 10000},
        {29, 5, true, 30},  {32, -5, false, 27},
    };
    for (const Case& c : cases) {
        // Each row sets its own start, so rows do not affect each other. A start of 32 is kept
        // although it lies above the cap: 32 - 5 gives 27, where a start cut to 30 would have
        // given 25.
        wallet->SetCurrency(C::Stamina, c.start);
        EXPECT_TRUE(wallet->ModifyCurrency(C::Stamina, c.change, c.natural)) << c.start << " " << c.change;
        EXPECT_EQ(wallet->GetCurrency(C::Stamina), c.expected) << c.start << " " << c.change;
    }
}

TEST_F(WalletTest, TokensBecomeItemsAndAreSaved) {
    const size_t queued = saves->QueuedCount();
    EXPECT_TRUE(wallet->ModifyCurrency(C::RandomKit, 3));
    int32_t kits = 0;
    for (C kit : {C::TurretKit, C::ArchonKit, C::MarauderKit}) kits += wallet->GetCurrency(kit);
    // Which kits are drawn is left to chance, so only the sum is fixed: the 75 turret kits of the
    // starting wallet plus the three drawn.
    EXPECT_EQ(kits, 75 + 3);
    EXPECT_EQ(wallet->GetCurrency(C::RandomKit), 0);
    // Gives the save a few frames to get under way. By then it may be waiting in the queue or
    // already sent, and the check below accepts both.
    Frames(3);
    // The grant started a wallet save of its own, so it is not lost without a later change.
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Currency) || server->batches.size() > 0);
    (void)queued;

    CurrencyManager::CurrencyMap granted;
    // A stage reward is split over two different kits with the larger half first: 7 becomes 4 and
    // 3.
    EXPECT_TRUE(wallet->HandleStageRandomKitReward(7, granted));
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted.At(0).second, 4);
    EXPECT_EQ(granted.At(1).second, 3);
    EXPECT_NE(granted.At(0).first, granted.At(1).first);
    // With a single kit the second entry stays in the map with a count of 0, so code that walks
    // the map can meet zeros. The 3 of the previous call is gone: the map describes the latest
    // call alone.
    EXPECT_TRUE(wallet->HandleStageRandomKitReward(1, granted));
    EXPECT_EQ(granted.At(1).second, 0);

    EXPECT_TRUE(wallet->ModifyCurrency(C::skinbox_marine_1, 2, granted, false, true));
    int32_t skins = 0;
    // The kits granted above would fail the skin check, so this also shows that the map was
    // emptied before the two skins went in.
    for (const auto& [skin, count] : granted) {
        EXPECT_TRUE(IsHeroSkinCurrencyType(skin)) << engine::EnumName(skin);
        skins += count;
    }
    EXPECT_EQ(skins, 2);
    EXPECT_EQ(wallet->GetCurrency(C::skinbox_marine_1), 0);
}

TEST_F(WalletTest, ServerItemsSkipUndeclaredIdsAndSumRepeats) {
    // An id may be a declared name or its number: "Gold" and "1" are the same currency and add up
    // to 100 + 50 = 150. "9999" is a number too, but no declared currency has it, so it is skipped
    // just like the unknown name.
    std::vector<RewardItem> items = {{"Gold", 100, ""},
                                     {"9999", 5, ""},
                                     {"1", 50, ""},
                                     {"NoSuchThing", 1, ""},
                                     {"skinbox_weapon_1", 1, ""}};
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    auto granted = wallet->ApplyChangedItemRewards(items, chips, equipment);
    EXPECT_EQ(granted.GetOr(C::Gold, 0), 150);
    EXPECT_FALSE(granted.Contains(C(9999)));
    EXPECT_FALSE(wallet->GetAllCurrencies().Contains(C(9999)));
    // A box is reported by what came out of it, one weapon skin, and not as a box.
    EXPECT_FALSE(granted.Contains(C::skinbox_weapon_1));
    int32_t weaponSkins = 0;
    for (const auto& [type, count] : granted)
        if (IsWeaponSkinCurrencyType(type)) weaponSkins += count;
    EXPECT_EQ(weaponSkins, 1);
}

// The wallet keeps the request ids of the grants it holds, once each and the newest last, and its
// saved record carries them: a launch tells by them which written-down grants it already holds.
TEST_F(WalletTest, AGrantsRequestIdTravelsWithItsItemsInTheSavedWallet) {
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    wallet->ApplyChangedItemRewards({{"Gold", 5, ""}}, chips, equipment, "first");
    // The repeated id is listed once. The next call grants no items, so its id is not listed at
    // all.
    wallet->ApplyChangedItemRewards({{"Gold", 5, ""}}, chips, equipment, "first");
    wallet->ApplyChangedItemRewards({}, chips, equipment, "nothing granted");
    EXPECT_EQ(wallet->GrantIds(), std::vector<std::string>{"first"});
    // Together with "first" this makes one id more than the wallet keeps, so exactly one has to
    // go.
    for (size_t i = 0; i < CurrencyManager::kKeptGrantIds; ++i)
        wallet->ApplyChangedItemRewards({{"Gem", 1, ""}}, chips, equipment, "grant " + std::to_string(i));
    ASSERT_EQ(wallet->GrantIds().size(), CurrencyManager::kKeptGrantIds);
    EXPECT_EQ(wallet->GrantIds().front(), "grant 0") << "the oldest goes first";
    // The save record can be built in three ways, and each of them must carry the ids.
    for (const CurrencySaveDataType& record :
         {wallet->BuildFullCurrencySaveData(), wallet->BuildCurrencySaveData(),
          wallet->GetCurrencyDataForSave()})
        EXPECT_EQ(record.grantIds, wallet->GrantIds());
}

TEST_F(WalletTest, SkinConversionRedirectsGrantsAndSaturates) {
    // From here on a grant of the skin is paid in gold, one for one: 1000 + 5 = 1005. The event
    // names gold, the currency that really changed.
    wallet->RegisterSkinCurrencyConversion(C::marine_legendary_a, C::Gold);
    EXPECT_TRUE(wallet->ModifyCurrency(C::marine_legendary_a, 5));
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1005);
    EXPECT_EQ(g_events.back().CurrencyType, C::Gold);

    wallet->SetCurrency(C::marine_legendary_b, 10);
    // Leaves room for 7 more. Converting 10 fills the balance to its limit, yet all 10 are
    // reported as converted and used up, so a second conversion finds 0.
    wallet->SetCurrency(C::RareHeroSkin, 2147483640);
    EXPECT_EQ(wallet->ConvertOwnedSkinCurrency(C::marine_legendary_b, C::RareHeroSkin), 10);
    EXPECT_EQ(wallet->GetCurrency(C::RareHeroSkin), 2147483647);
    EXPECT_EQ(wallet->ConvertOwnedSkinCurrency(C::marine_legendary_b, C::RareHeroSkin), 0);
}

TEST_F(WalletTest, EveryBuilderCarriesTheCurrenciesWithoutAFieldOfTheirOwn) {
    wallet->SetCurrency(C::LuckyRollCurrency, 6);
    wallet->SetCurrency(C::ArkGold, 9);
    for (const CurrencySaveDataType& record :
         {wallet->GetCurrencyDataForSave(), wallet->BuildCurrencySaveData()}) {
        bool found = false;
        for (const CurrencyEntrySaveData& entry : record.additionalCurrencies) {
            found = found ||
                    (entry.currencyType == static_cast<int32_t>(C::LuckyRollCurrency) && entry.amount == 6);
            // A balance of 9 was set, but this currency must stay out of the list.
            EXPECT_NE(entry.currencyType, static_cast<int32_t>(C::ArkGold));
        }
        EXPECT_TRUE(found);
    }
    wallet->SetCurrency(C::Revival_Injection, 4);
    EXPECT_EQ(wallet->BuildCurrencySaveData().revivalInjection, 0);  // the silent save leaves it to the list
    EXPECT_EQ(wallet->GetCurrencyDataForSave().revivalInjection, 4);
    EXPECT_EQ(wallet->GetCurrencyDataForSave().marineMythicSkinC, 0);
}

TEST_F(WalletTest, RandomKitsAreDrawnFromTheUnitsTheGateHasOpened) {
    auto gate = engine::Ref<ContentUnlockManager>(root->CreateManager<ContentUnlockManager>(321, false));
    gate->UnlockContent(EContentType::Unit_Carrier);
    // The first units are always open; the hero's kit is never drawn.
    const std::vector<C> open = {C::ArchonKit, C::CarrierKit, C::DrFrostKit, C::TurretKit};
    // Compares the order as well as the contents.
    EXPECT_EQ(wallet->GetUnlockedUnitKits(), open);
    CurrencyManager::CurrencyMap granted;
    // The draw is random, so a large count is asked for: with 60 kits over four open kinds the
    // carrier's kit can be expected to turn up.
    ASSERT_TRUE(wallet->HandleRandomKitReward(60, granted));
    for (const auto& [kit, count] : granted)
        EXPECT_NE(std::find(open.begin(), open.end(), kit), open.end()) << engine::EnumName(kit);
    EXPECT_TRUE(granted.Contains(C::CarrierKit));
}

TEST_F(WalletTest, RecordsAreStampedWithTheServerClock) {
    const auto serverNow = engine::DateTime::Make(2031, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc);
    // A date far from the device's own clock, so a stamp taken from the device could not pass by
    // chance.
    clock->ApplyServerTime(serverNow);
    EXPECT_EQ(RecordNow(), serverNow);
    EXPECT_EQ(SaveDataManager::GenerateDefaultCurrencyData().lastStaminaUpdate, PackDate(serverNow));
    wallet->ResetToDefault();
    EXPECT_EQ(wallet->LastStaminaUpdate, serverNow);
}

// The tables as the game server delivers them, stored on the device as the balance service keeps
// them.
TEST_F(WalletTest, TheServersCurrencyTablesComeBeforeThePackedCopies) {
    StoredBalanceTables tables("wallet-tables");
    ASSERT_TRUE(tables.IsOpen());
    tables.Store("CurrencySettingsData", R"({"datas":[{"settingID":"GEM_START","defaultValue":25}]})");
    tables.Store("StaminaSettingData", R"({"datas":[{"settingID":0,"value":45}]})");
    root->CreateManager<BalanceDataManager>(171, false);

    // Start-up ran before these tables were stored, so the settings are loaded again, and only
    // then does the reset apply the new starting amounts.
    wallet->LoadCurrencySettings();
    wallet->ResetToDefault();
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 25);
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1000);  // the server's table wholly, without GOLD_START
    EXPECT_EQ(wallet->GetConfiguredMaxStamina(), 45);
    EXPECT_TRUE(wallet->GetCurrencyData(C::Gold));  // a table the server lacks: the packed copy

    const CurrencySaveDataType start = SaveDataManager::GenerateDefaultCurrencyData();
    EXPECT_EQ(start.gem, 25);
    EXPECT_EQ(start.gold, 1000);
    EXPECT_EQ(start.maxStamina, 45);
}

TEST_F(WalletTest, MembershipDaysShowAmongTheGrantedItems) {
    auto membership = engine::Ref<MembershipManager>(root->CreateManager<MembershipManager>(298, false));
    // The tables are handed over before InitializeAsync() runs.
    membership->SetTables(MembershipRows());
    RunUntilDone(membership->InitializeAsync());
    std::vector<std::shared_ptr<Chip>> chips;
    std::vector<std::shared_ptr<Equipment>> equipment;
    // The days appear in the returned map for display, but they go to the membership and never
    // become a wallet balance.
    auto granted = wallet->ApplyChangedItemRewards({{"VIPMembershipDay", 7, ""}}, chips, equipment);
    EXPECT_EQ(granted.GetOr(C::VIPMembershipDay, 0), 7);
    EXPECT_TRUE(membership->IsMembershipActive("cb_membership_1"));
    EXPECT_FALSE(wallet->GetAllCurrencies().Contains(C::VIPMembershipDay));
}

TEST_F(WalletTest, AnOpenedSkinBoxIsReportedToTheServersLog) {
    CurrencyManager::CurrencyMap skins;
    skins[C::marine_legendary_a] = 2;
    const AnalyticsEventParams event =
        CurrencyManager::SkinBoxOpenEvent(C::skinbox_marine_1, 2, skins, true, "");
    EXPECT_EQ(event.EventName, "skinbox_open");
    EXPECT_TRUE(event.SendToServer);
    EXPECT_FALSE(event.SendToAnalytics);
    EXPECT_FALSE(event.SendToAttribution);
    ASSERT_TRUE(event.Parameters);
    std::vector<std::string> keys;
    for (const auto& [key, value] : *event.Parameters) keys.push_back(key);
    // The order is part of the check, and the lookup by position below relies on it:
    // obtained_skins is the fifth key, index 4.
    EXPECT_EQ(keys, (std::vector<std::string>{"gamer_id", "acquired_at", "skinbox_type", "amount",
                                              "obtained_skins", "success"}));
    EXPECT_EQ(analytics_values::ToJson(event.Parameters->At(4).second).Dump(),
              R"([{"skin":"marine_legendary_a","amount":2}])");
    const AnalyticsEventParams failed =
        CurrencyManager::SkinBoxOpenEvent(C::skinbox_marine_1, 1, {}, false, "drop_data_not_found");
    EXPECT_EQ(failed.Parameters->GetOr("failure_reason", AnalyticsValue{}),
              AnalyticsValue{std::string("drop_data_not_found")});
}

TEST_F(WalletTest, TheDailyDoubleRewardAllowsThree) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(wallet->IncrementDailyDoubleRewardCount());
    EXPECT_FALSE(wallet->IncrementDailyDoubleRewardCount());
    EXPECT_FALSE(wallet->CanUseDoubleReward());
    // Loads a used-up count of 3 with a past date, which must not carry over to today.
    wallet->LoadDailyDoubleRewardData(3, engine::DateTime::Make(2020, 1, 1));
    EXPECT_EQ(wallet->GetDailyDoubleRewardCount(), 0);  // a new day
}

}  // namespace
}  // namespace cb::testing
