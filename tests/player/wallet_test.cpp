#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/records/record_json.h"
#include "player/currency/currency_save_data.h"
#include "player/player_fixture.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;

std::vector<CurrencyChangedEventData> g_events;
void Record(const CurrencyChangedEventData& data) { g_events.push_back(data); }

class WalletTest : public PlayerTest {
protected:
    WalletTest() {
        g_events.clear();
        EventManager::Subscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, &Record);
        server->newAccount = true;
        StartUp();
        g_events.clear();
    }
    ~WalletTest() override {
        EventManager::Unsubscribe<CurrencyChangedEventData>(GameEventType::CurrencyChanged, &Record);
    }
};

TEST_F(WalletTest, ANewPlayerStartsWithTheStartingWallet) {
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1000);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 10);
    EXPECT_EQ(wallet->GetCurrency(C::Stamina), 20);
    EXPECT_EQ(wallet->GetCurrency(C::TurretKit), 75);
    EXPECT_EQ(wallet->MaxStamina(), 30);
    EXPECT_TRUE(wallet->GetAllCurrencies().Contains(C::WasteLandCurrency_Water));
}

TEST_F(WalletTest, ChangesAreCheckedBoundedAndAnnounced) {
    EXPECT_FALSE(wallet->SpendCurrency(C::Gold, 1001));
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(wallet->ModifyCurrency(C::Gold, INT32_MIN));
    EXPECT_TRUE(wallet->SpendCurrency(C::Gold, 1000));
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 0);

    wallet->SetCurrency(C::Gold, 1'000'000'000);
    EXPECT_TRUE(wallet->ModifyCurrency(C::Gold, 2'000'000'000));
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 2147483647);
    EXPECT_EQ(g_events.back().ChangeAmount, 2'000'000'000);  // the requested change

    EXPECT_TRUE(wallet->ModifyCurrency(C::Gem, 0));
    EXPECT_EQ(g_events.back().CurrencyType, C::Gem);
    EXPECT_EQ(g_events.back().ChangeAmount, 0);

    EXPECT_TRUE(wallet->ModifyCurrency(C::ClanContribution, 50));
    wallet->SetCurrency(C::ClanContribution, 9);
    EXPECT_EQ(wallet->GetCurrency(C::ClanContribution), 0);
    EXPECT_FALSE(wallet->SpendCurrency(C::RandomKit, 1));  // tokens are never owned
}

TEST_F(WalletTest, StaminaCeilings) {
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
    EXPECT_EQ(kits, 75 + 3);
    EXPECT_EQ(wallet->GetCurrency(C::RandomKit), 0);
    Frames(3);
    // The grant started a wallet save of its own, so it is not lost without a later change.
    EXPECT_TRUE(saves->IsQueued(ESaveDataType::Currency) || server->batches.size() > 0);
    (void)queued;

    CurrencyManager::CurrencyMap granted;
    EXPECT_TRUE(wallet->HandleStageRandomKitReward(7, granted));
    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted.At(0).second, 4);
    EXPECT_EQ(granted.At(1).second, 3);
    EXPECT_NE(granted.At(0).first, granted.At(1).first);
    EXPECT_TRUE(wallet->HandleStageRandomKitReward(1, granted));
    EXPECT_EQ(granted.At(1).second, 0);

    EXPECT_TRUE(wallet->ModifyCurrency(C::skinbox_marine_1, 2, granted, false, true));
    int32_t skins = 0;
    for (const auto& [skin, count] : granted) {
        EXPECT_TRUE(IsHeroSkinCurrencyType(skin)) << engine::EnumName(skin);
        skins += count;
    }
    EXPECT_EQ(skins, 2);
    EXPECT_EQ(wallet->GetCurrency(C::skinbox_marine_1), 0);
}

TEST_F(WalletTest, ServerItemsSkipUndeclaredIdsAndSumRepeats) {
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
    EXPECT_FALSE(granted.Contains(C::skinbox_weapon_1));
    int32_t weaponSkins = 0;
    for (const auto& [type, count] : granted)
        if (IsWeaponSkinCurrencyType(type)) weaponSkins += count;
    EXPECT_EQ(weaponSkins, 1);
}

TEST_F(WalletTest, SkinConversionRedirectsGrantsAndSaturates) {
    wallet->RegisterSkinCurrencyConversion(C::marine_legendary_a, C::Gold);
    EXPECT_TRUE(wallet->ModifyCurrency(C::marine_legendary_a, 5));
    EXPECT_EQ(wallet->GetCurrency(C::Gold), 1005);
    EXPECT_EQ(g_events.back().CurrencyType, C::Gold);

    wallet->SetCurrency(C::marine_legendary_b, 10);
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
            EXPECT_NE(entry.currencyType, static_cast<int32_t>(C::ArkGold));
        }
        EXPECT_TRUE(found);
    }
    wallet->SetCurrency(C::Revival_Injection, 4);
    EXPECT_EQ(wallet->BuildCurrencySaveData().revivalInjection, 0);  // the silent save leaves it to the list
    EXPECT_EQ(wallet->GetCurrencyDataForSave().revivalInjection, 4);
    EXPECT_EQ(wallet->GetCurrencyDataForSave().marineMythicSkinC, 0);
}

TEST_F(WalletTest, TheDailyDoubleRewardAllowsThree) {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(wallet->IncrementDailyDoubleRewardCount());
    EXPECT_FALSE(wallet->IncrementDailyDoubleRewardCount());
    EXPECT_FALSE(wallet->CanUseDoubleReward());
    wallet->LoadDailyDoubleRewardData(3, engine::DateTime::Make(2020, 1, 1));
    EXPECT_EQ(wallet->GetDailyDoubleRewardCount(), 0);  // a new day
}

}  // namespace
}  // namespace cb::testing
