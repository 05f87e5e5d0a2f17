// The Ark manager over its packed tables, the real wallet and save service and a server clock
// that the tests move: the record's defaults and season reset, the season entry's reply, the
// wallet, the stage ladder, attack upgrades, unit slots and ranks, modules and the two clocks.
#include <gtest/gtest.h>

#include "battle/enemies/snake/snake_messages.h"
#include "engine/device/device.h"
#include "engine/signals/message_broker.h"
#include "modes/ark/ark_fixture.h"
#include "modes/ark/ark_manager.h"
#include "modes/ark/ark_schedule_service.h"

namespace cb::testing {
namespace {

using engine::DateTime;

DateTime Utc(int y, int m, int d, int h = 0, int min = 0) {
    return DateTime::Make(y, m, d, h, min, 0, engine::DateTimeKind::Utc);
}

// A successful reply whose season differs only in its two dates. The ban is written in lower case
// so that a test can ask for it in another case. The return type can also hold no reply at all,
// which the failure test passes as nullopt.
ServerReply<ArkEnterResponse> SeasonReply(const std::string& start, const std::string& end) {
    ServerResponse<ArkEnterResponse> reply;
    ArkEnterResponse data;
    ArkSeasonData season;
    season._id = "ark-20250103";
    season.rankingStartDate = start;
    season.rankingEndDate = end;
    season.bannedUnits = {"thor"};
    season.bannedModuleIds = {999};
    data.seasonData = season;
    reply.data = data;
    return reply;
}

TEST(ArkSaveData, UnitRanksCountEquippedUnitsAtLeastOne) {
    ArkSaveDataType record;
    // Equipped entries are slot, then unit: the Marine (0) in slot 2 and Thor (11) in slot 1. Rank
    // entries begin with unit and rank, here Thor and the Marauder (4) at 0 and the Templer (5) at
    // 3. Being equipped lifts a missing or zero rank to 1; otherwise the stored value stands.
    record.equippedUnits = {{2, 0}, {1, 11}};
    record.unitRanks = {{11, 0, 0}, {4, 0, 0}, {5, 3, 0}};
    EXPECT_EQ(record.GetUnitRank(EUnitType::Thor), 1) << "equipped, stored at 0";
    EXPECT_EQ(record.GetUnitRank(EUnitType::Marine), 1) << "equipped, no entry";
    EXPECT_EQ(record.GetUnitRank(EUnitType::Marauder), 0) << "unequipped, stored at 0";
    EXPECT_EQ(record.GetUnitRank(EUnitType::Templer), 3);
    EXPECT_EQ(record.GetUnitRank(EUnitType::Ninja), 0);
    // Asking for a configuration creates it when it is missing. The second call must find that
    // same entry, or edits made through an earlier reference would land in a lost duplicate.
    ArkUnitConfiguration* first = &record.GetUnitConfiguration(EUnitType::Thor);
    EXPECT_EQ(first, &record.GetUnitConfiguration(EUnitType::Thor));
    EXPECT_EQ(record.unitConfigurations.size(), 1u);
    // Copies add up, 2 + 1 = 3, while the id enters the plain list only once.
    record.AddCard(7, 2);
    record.AddCard(7, 1);
    EXPECT_EQ(record.GetCardOwnedCount(7), 3);
    EXPECT_EQ(record.ownedCardIds, std::vector<int32_t>{7});
}

TEST(ArkSaveData, RepairMigratesCardsAndOpensTheHeroSlot) {
    ArkSaveDataType record;
    // The older id list holds 7 twice, but the migrated entry gets a count of 1: a repeated id
    // there is not read as a second copy.
    record.ownedCardIds = {5, 7, 7};
    record.unlockedUnitSlots = std::vector<int32_t>{1};
    record.equippedUnits = {{1, 4}, {3, kArkNoUnit}};
    EXPECT_TRUE(record.RepairDefaults());
    ASSERT_EQ(record.ownedCards.size(), 2u);
    EXPECT_EQ(record.ownedCards[1].cardId, 7);
    EXPECT_EQ(record.ownedCards[1].count, 1);
    // The hero's slot 2 is missing from both lists and is added to each. In equippedUnits it goes
    // to the back, so that list is not ordered by slot and must be searched by slotIndex.
    EXPECT_EQ(*record.unlockedUnitSlots, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(record.equippedUnits.back().slotIndex, 2);
    EXPECT_EQ(record.GetUnitRank(EUnitType::Marauder), 1);
    EXPECT_EQ(record.unitRanks.size(), 2u) << "the hero and the marauder; the empty slot has none";
    // The return value tells whether anything was changed. A second pass finds nothing to do, so
    // the repair can be run on each load.
    EXPECT_FALSE(record.RepairDefaults());
}

TEST(ArkSeason, OneStartWrittenInTwoZonesIsOneSeason) {
    // Starts are compared as moments: 09:00 at +09:00 is 00:00 UTC, so those two are one season.
    // An empty incoming date never starts a season, while an empty stored one lets the first date
    // in. Text that cannot be read as a date is not new against the same text, but is new when a
    // real date replaces it.
    struct Case {
        const char* stored;
        const char* incoming;
        bool isNew;
    } cases[] = {
        {"", "2025-01-03T00:00:00Z", true},
        {"2025-01-03T00:00:00Z", "", false},
        {"2025-01-03T00:00:00Z", "2025-01-03T09:00:00+09:00", false},
        {"2025-01-03T00:00:00Z", "2025-01-03T00:00:00.000Z", false},
        {"2025-01-03T00:00:00Z", "2025-01-10T00:00:00Z", true},
        {"not a date", "not a date", false},
        {"not a date", "2025-01-03T00:00:00Z", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArkSeasonService::IsNewSeasonStart(c.stored, c.incoming), c.isNew)
            << c.stored << " / " << c.incoming;
}

TEST(ArkSeason, ANewSeasonResetsTheSeasonBoundRecordAndKeepsTheRest) {
    ArkSaveDataType record;
    record.lastSeasonStartDate = "2024-12-27T00:00:00Z";
    record.maxClearedStage = 12;
    record.prevSeasonHighestClearedStage = 8;
    record.arkGold = 500;
    record.arkCurrency = 7;
    record.hpLevel = 3;
    record.hasPendingSeasonReward = true;
    record.arkEventShopTabNew = true;
    record.unlockedUnitSlots = std::vector<int32_t>{0, 1, 2, 3, 4};
    record.ownedModules = {"101"};
    int saves = 0;
    // The service gets callbacks and no record of its own, so it works on the caller's record
    // directly. The counter shows how often it asks for a save.
    ArkSeasonService season([&] { return &record; }, [&] { ++saves; });
    ArkEnterResult result =
        season.ApplyEnterReply(SeasonReply("2025-01-03T00:00:00Z", "2025-01-06T00:00:00Z"));
    EXPECT_TRUE(result.IsSuccess);
    EXPECT_TRUE(result.IsNewSeason);
    // The old best has to be read before the reset sets it to 0. It goes to the result and to both
    // previous-season fields, where 12 takes the place of the 8.
    EXPECT_EQ(result.PreviousSeasonMaxStage, 12);
    EXPECT_EQ(record.prevSeasonMaxClearedStage, 12);
    EXPECT_EQ(record.prevSeasonHighestClearedStage, 12);
    EXPECT_EQ(record.maxClearedStage, 0);
    EXPECT_EQ(record.arkGold, 0);
    EXPECT_EQ(record.hpLevel, 0);
    EXPECT_TRUE(record.ownedModules.empty());
    // Only the hero's slot stays open after a season change, though all five were open before.
    EXPECT_EQ(*record.unlockedUnitSlots, std::vector<int32_t>{2});
    EXPECT_EQ(record.GetUnitRank(EUnitType::Marine), 1);
    // The season token, the pending reward and the shop tab's badge belong to what outlives a
    // season. A field newly added to the record has to be put on one side or the other of this
    // reset.
    EXPECT_EQ(record.arkCurrency, 7);
    EXPECT_TRUE(record.hasPendingSeasonReward);
    EXPECT_TRUE(record.arkEventShopTabNew);
    // The whole reset is written with one save, not one for each field.
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(season.HasEnteredThisSeason());
    EXPECT_TRUE(season.IsUnitBanned("Thor")) << "bans compare without case";
    EXPECT_TRUE(season.IsModuleBanned(999));

    // The same start written with an offset is no new season: the text is stored, nothing reset.
    record.arkGold = 40;
    result = season.ApplyEnterReply(SeasonReply("2025-01-03T09:00:00+09:00", "2025-01-06T09:00:00+09:00"));
    EXPECT_FALSE(result.IsNewSeason);
    EXPECT_EQ(record.arkGold, 40);
    EXPECT_EQ(record.lastSeasonStartDate, "2025-01-03T09:00:00+09:00");
}

TEST(ArkSeason, AFailedEntryKeepsTheRecordAndNamesTheCode) {
    ArkSaveDataType record;
    record.lastSeasonStartDate = "2025-01-03T00:00:00Z";
    record.arkGold = 10;
    ArkSeasonService season([&] { return &record; }, [] {});
    ServerResponse<ArkEnterResponse> refused;
    refused.hasError = true;
    refused.code = 6001;
    // The server's code is carried out to the caller. Neither this reply nor the absent one that
    // follows may mark the season as entered or touch the gold.
    ArkEnterResult result = season.ApplyEnterReply(refused);
    EXPECT_FALSE(result.IsSuccess);
    EXPECT_EQ(result.ErrorCode, 6001);
    EXPECT_EQ(season.ApplyEnterReply(std::nullopt).ErrorMessage, "Unknown error");
    EXPECT_EQ(record.arkGold, 10);
    EXPECT_FALSE(season.HasEnteredThisSeason());
}

class ArkTest : public ArkFixture {
protected:
    ArkTest() : ArkFixture("ark") {
        // The clock is set before the manager starts, because the start stamps lastPlayTime from
        // it. The new-account test compares that stamp with exactly this noon.
        clock->ApplyServerTime(Utc(2025, 1, 3, 12));  // a Friday
        StartArk();
    }
};

TEST_F(ArkTest, ANewAccountStartsWithEveryQuotedSlotOpenAndTheHeroInTheCentre) {
    ASSERT_TRUE(ark->SaveData());
    // A new account has all five slots open, unlike a record that went through a season reset,
    // which keeps only slot 2.
    EXPECT_EQ(*ark->SaveData()->unlockedUnitSlots, (std::vector<int32_t>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ark->SaveData()->GetUnitRank(EUnitType::Marine), 1);
    EXPECT_NE(ark->SaveData()->lastPlayTime, 0);
    // The time is stored as one integer in DateTime's binary form, so it has to go through
    // FromBinary before it can be compared.
    EXPECT_EQ(DateTime::FromBinary(ark->SaveData()->lastPlayTime), Utc(2025, 1, 3, 12));
}

TEST_F(ArkTest, TheWalletSpendsOnlyWhatItHoldsAndRefusesTheSeasonToken) {
    // The limit is inclusive: 51 of 50 is refused without taking anything, and exactly 50 empties
    // the wallet.
    Record().arkGold = 50;
    EXPECT_FALSE(ark->SpendCurrency(ECurrencyType::ArkGold, 51));
    EXPECT_TRUE(ark->SpendCurrency(ECurrencyType::ArkGold, 50));
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 0);
    ark->AddCurrencies({{ECurrencyType::ArkGold, 100}, {ECurrencyType::ArkCurrency, 5}});
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 0) << "a map naming the token is ignored whole";
    // An entry of 0 is harmless and does not stop the others in the map, unlike the token, which
    // voids the map.
    ark->AddCurrencies({{ECurrencyType::ArkGem, 0}, {ECurrencyType::ArkRareGachaKey, 2}});
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkRareGachaKey), 2);
    // The token is dropped without an error here too, so a caller cannot learn from this call that
    // nothing was added.
    ark->AddCurrency(ECurrencyType::ArkCurrency, 9);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkCurrency), 0);
    // The main wallet sends the Ark's currencies here.
    EXPECT_TRUE(wallet->ModifyCurrency(ECurrencyType::ArkGem, 30));
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGem), 30);
    EXPECT_FALSE(wallet->ModifyCurrency(ECurrencyType::ArkGem, -31));
}

TEST_F(ArkTest, StageClearsKeepTheBestAndAttackGrowsWithUpgrades) {
    // A stage id is 6000 plus the stage number, and the current stage is the one after the best
    // clear: 6001 with none, 6007 after stage 6. The later clear of stage 3 does not lower the
    // best. Ids 6001 to 6999 are valid.
    EXPECT_EQ(ark->GetCurrentArkStageID(), 6001);
    ark->RecordStageClear(6006);
    ark->RecordStageClear(6003);
    EXPECT_EQ(ark->GetLastClearStage(), 6);
    EXPECT_EQ(ark->GetCurrentArkStageID(), 6007);
    EXPECT_FALSE(ArkManager::IsArkStageID(6000));
    EXPECT_TRUE(ArkManager::IsArkStageID(6999));
    EXPECT_FALSE(ArkManager::IsArkStageID(7000));

    EXPECT_EQ(ark->GetArkBaseAttackPower(), 100);
    // Both kinds of level count alike, 20 attack each on a base of 100: 100 + 20 * (4 + 2) = 220.
    // One more level of either kind gives 240.
    Record().atkLevel = 4;
    Record().atkPremiumLevel = 2;
    EXPECT_EQ(ark->GetArkBaseAttackPower(), 220);
    EXPECT_EQ(ark->GetArkBaseAttackPowerAtLevel(ark->GetCurrentAtkTotalLevel() + 1), 240);
    // The packed rows: a normal upgrade costs 100 + 50 a level bought, a premium one 10 + 5.
    EXPECT_EQ(ark->GetUpgradeCost(false), 300);
    // Both prices rise with the normal level alone, which is 4 here: 100 + 50 * 4 = 300 and 10 + 5
    // * 4 = 30. With the two premium levels counted in, this would be 40.
    EXPECT_EQ(ark->GetUpgradeCost(true), 30);
    ark->UpgradeStat(true);
    EXPECT_EQ(ark->GetUpgradeCost(true), 30) << "premium levels do not raise either price";
}

TEST_F(ArkTest, SlotsOpenInTheirOrderAndAnUnpayablePriceIsRefused) {
    // Slots do not open by number: from the hero's slot 2 the next is 1, then 3.
    Record().unlockedUnitSlots = std::vector<int32_t>{2};
    EXPECT_EQ(ark->GetNextUnlockableSlotIndex(), 1);
    // Exactly the price of slot 1, so the purchase must be allowed to take the balance to 0.
    Record().arkGold = 300;
    EXPECT_TRUE(ark->UnlockUnitSlot(1));
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 0);
    EXPECT_EQ(ark->GetNextUnlockableSlotIndex(), 3);
    // Opening a slot also appends its entry to equippedUnits, marked as holding no unit.
    EXPECT_EQ(Record().equippedUnits.back().unitType, kArkNoUnit);
    ark->SetUnitInSlot(1, static_cast<int32_t>(EUnitType::Thor));
    EXPECT_EQ(Record().GetUnitRank(EUnitType::Thor), 1);
    ark->SetUnitInSlot(4, static_cast<int32_t>(EUnitType::Ninja));
    EXPECT_EQ(Record().GetUnitRank(EUnitType::Ninja), 0) << "a locked slot takes no unit";

    // Slot 7 does not exist and rank 3 is the last: 99999 is no price, even when held.
    Record().arkGold = 99999;
    EXPECT_FALSE(ark->UnlockUnitSlot(7));
    // Written into the list directly, since the Templer is in no slot. Rank 3 has no next step, so
    // the upgrade must fail and cost nothing.
    Record().unitRanks.push_back({static_cast<int32_t>(EUnitType::Templer), 3, 0});
    EXPECT_FALSE(ark->UpgradeUnitRank(EUnitType::Templer));
    EXPECT_EQ(Record().GetUnitRank(EUnitType::Templer), 3);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 99999);
    // Thor reached rank 1 by being placed, and the step to rank 2 costs 1500, leaving 98499.
    EXPECT_TRUE(ark->UpgradeUnitRank(EUnitType::Thor));
    EXPECT_EQ(Record().GetUnitRank(EUnitType::Thor), 2);
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), 99999 - 1500);
}

TEST_F(ArkTest, ModulesActOnlyWhenOnAndOnlyInAnArkBattle) {
    ark->AddModule(102);  // projectile damage, E1 = 10
    ark->AddModule(102);
    // Adding a module again changes nothing. The owned list keeps ids as text and the new list as
    // numbers, so code that compares the two has to convert.
    EXPECT_EQ(Record().ownedModules, std::vector<std::string>{"102"});
    EXPECT_EQ(Record().newModules, std::vector<int32_t>{102});
    EXPECT_EQ(ark->GetProjectileTypeDamageBonus(), 0) << "outside a battle";
    // Damage bonuses are gated by the battle mode. The table's 10 is a percentage and comes back
    // as the fraction 0.1.
    ark->EnterArkMode();
    EXPECT_FLOAT_EQ(ark->GetProjectileTypeDamageBonus(), 0.1f);
    ark->ToggleModule(102);
    EXPECT_EQ(ark->GetProjectileTypeDamageBonus(), 0);
    ark->ToggleModule(102);
    // The count includes this module itself: 102 and 122 are owned, so 3 % * 2 = 0.06.
    ark->AddModule(122);  // E1 = 3 per owned module
    EXPECT_FLOAT_EQ(ark->GetModuleCountDamageBonus(), 0.06f);
    ark->AddModule(137);  // a periodic pick without its rounds: no effect, no division
    EXPECT_EQ(ark->CalculateModuleEffect(static_cast<int32_t>(EModuleType::PeriodicCardSelection), 2), 0);
    // The values are indexed from 0, so index 2 asks for a third value that the row lacks and gets
    // 0 instead of reading past the end.
    EXPECT_EQ(ark->GetModuleEffectValue(121, 2), 0) << "a row with two values";
    EXPECT_EQ(ark->GetModuleStatus(102), ArkModuleService::EModuleStatus::Owned);
    EXPECT_EQ(ark->GetModuleStatus(103), ArkModuleService::EModuleStatus::NotOwned);
    EXPECT_EQ(ark->GetModuleData(0), nullptr) << "a row without an id is dropped";
    ark->ExitArkMode();
    EXPECT_EQ(ark->GetModuleCountDamageBonus(), 0);
}

// The economy's modules change prices and yields in and out of battles; the damage bonus of a low
// bunker and of a revival come from one module; the chances are rolled against a draw of 0 to 100,
// the survival winning "at most" at its chance, the double reward and the extra card "below" it.
TEST_F(ArkTest, TheEconomyModulesCapPricesAndTheirChancesHoldAtTheirEdges) {
    // Forty copies of one card count as forty owned cards. Before any module the prices follow the
    // plain rule: 100 + 50 * 10 = 600 gold and 50 + 25 * 5 = 175 gems.
    Record().AddCard(1101, 40);
    Record().atkLevel = 10;
    Record().specialGachaRefreshCount = 5;
    EXPECT_EQ(ark->GetUpgradeCost(false), 600);
    EXPECT_EQ(ark->GetGachaCost(ArkGachaService::kSpecialGacha, ECurrencyType::ArkGem), 175);
    for (int32_t module : {101, 121, 128, 129, 130, 131, 132, 135, 136}) ark->AddModule(module);
    // This bonus is a flat amount and no percentage, so it is added straight to the attack: 100 +
    // 200 + 80 = 380.
    EXPECT_FLOAT_EQ(ark->CalculateModuleAttackBonus(), 80) << "2 for each of 40 owned cards";
    EXPECT_FLOAT_EQ(ark->GetArkBaseAttackPower(), 100 + 20 * 10 + 80);
    EXPECT_EQ(ark->GetUpgradeCost(false), 500) << "the gold upgrade capped";
    EXPECT_EQ(ark->GetUpgradeCost(true), 60) << "the premium upgrade is not";
    // The sixth special draw would cost 175; the cap brings it down to 150.
    EXPECT_EQ(ark->GetGachaCost(ArkGachaService::kSpecialGacha, ECurrencyType::ArkGem), 150);
    EXPECT_FLOAT_EQ(ark->GetArkGemRewardBonus(), 0.1f);
    EXPECT_EQ(ark->GetGachaGoldBonus(), 20);
    EXPECT_EQ(ark->GetGachaExtraSlotCount(), 1);
    // These two rates are in percent, 15 and 20, to be held against a draw of 0 to 100, while the
    // gem bonus above is the fraction 0.1.
    EXPECT_FLOAT_EQ(ark->GetStageRewardDoubleChanceRate(), 15);
    EXPECT_FLOAT_EQ(ark->GetNormalGachaExtraCardChanceRate(), 20);
    EXPECT_EQ(ark->GetLowHealthDamageBonus(0.29f), 0) << "outside a battle";

    float draw = 0;
    // The hook is static and so shared beyond this manager. It refers to a local variable, so it
    // must be set back to nullptr before the test returns.
    ArkModuleService::drawPercent = [&draw] { return draw; };
    EXPECT_FALSE(ark->CheckStageRewardDoubleChance()) << "no double reward outside a battle";
    EXPECT_TRUE(ark->CheckNormalGachaExtraCardChance()) << "the lobby's draws roll too";
    ark->AddModule(118);  // 30 % to survive a game over
    // The rows stand on both sides of each edge. At 15 the double reward is already lost and at 20
    // the extra card is, since both need a draw below their rate. At 30 the survival still holds,
    // and 30.1 is the first to lose it.
    struct Case {
        float draw;
        bool doubled, extraCard, survived;
    } cases[] = {
        {14.9f, true, true, true}, {15, false, true, true},  {19.9f, false, true, true},
        {20, false, false, true},  {30, false, false, true}, {30.1f, false, false, false},
    };
    for (const Case& c : cases) {
        // A revival can be tried once a battle, so each row starts a new battle. Without this the
        // rows after the first would fail whatever they drew.
        ark->EnterArkMode();
        draw = c.draw;
        EXPECT_EQ(ark->CheckStageRewardDoubleChance(), c.doubled) << c.draw;
        EXPECT_EQ(ark->CheckNormalGachaExtraCardChance(), c.extraCard) << c.draw;
        EXPECT_EQ(ark->TryGameOverRevival(), c.survived) << c.draw;
    }
    ArkModuleService::drawPercent = nullptr;

    // Module 121 (30, 20): +20 % at or below 30 % bunker health; +30 % on every hit after a revival.
    EXPECT_FLOAT_EQ(ark->GetLowHealthDamageBonus(0.3f), 0.2f);
    // The health is given as a fraction and compared with the module's 30 %: 0.3 is still inside,
    // 0.31 is not.
    EXPECT_EQ(ark->GetLowHealthDamageBonus(0.31f), 0);
    EXPECT_EQ(ark->GetAfterRevivalDamageBonus(), 0);
    // The revival is announced by a message, not by a call on the manager. The bonus is 0 right
    // before it and applies right after.
    engine::MessageBroker::Publish(OnClickArkRevival{true});
    EXPECT_FLOAT_EQ(ark->GetAfterRevivalDamageBonus(), 0.3f);
    ark->EnterArkMode();
    EXPECT_EQ(ark->GetAfterRevivalDamageBonus(), 0) << "a new battle has not revived yet";
    ark->ExitArkMode();
}

TEST_F(ArkTest, TheHoldsBeforeAGameOverFireOncePerBattle) {
    ark->AddModule(111);  // paralysis of 5 s when a head nears the end
    ark->AddModule(119);  // enemies' health 10 % lower
    ark->EnterArkMode();
    EXPECT_TRUE(ark->HasPreGameOverParalysisModule());
    // A refused call does not use up the hold: the next one, at 0.98, still fires. The threshold
    // itself counts as reached.
    EXPECT_FALSE(ark->CheckAndApplyPreGameOverParalysis(0.97f)) << "below the threshold";
    EXPECT_TRUE(ark->CheckAndApplyPreGameOverParalysis(0.98f));
    EXPECT_FALSE(ark->CheckAndApplyPreGameOverParalysis(0.99f)) << "once a battle";
    ark->SetPreGameOverParalysisEffectApplied(true, 0);
    EXPECT_FALSE(ark->IsPreGameOverParalysisEffectApplied()) << "a duration of 0 applies nothing";
    ark->SetPreGameOverParalysisEffectApplied(true, 5);
    EXPECT_TRUE(ark->IsPreGameOverParalysisActive());
    EXPECT_FLOAT_EQ(ark->GetEnemyHealthReductionPercent(), 0.1f);
    EXPECT_FALSE(ark->TryGameOverRevival()) << "no revival module: the attempt is not used up";
    // Added in the middle of the battle and effective at once.
    ark->AddModule(118);  // 30 % chance to survive
    EXPECT_TRUE(ark->HasPreGameOverRevival());
    // The result is left unchecked because the 30 % roll is random here. Won or lost, it uses up
    // the battle's only attempt, so the next call must return false.
    ark->TryGameOverRevival();
    EXPECT_FALSE(ark->TryGameOverRevival()) << "one attempt a battle";
    // Entering again resets the once-a-battle flags even though ExitArkMode was not called in
    // between.
    ark->EnterArkMode();
    EXPECT_TRUE(ark->CheckAndApplyPreGameOverParalysis(0.98f)) << "a new battle starts afresh";
    ark->ExitArkMode();
    EXPECT_EQ(ark->GetEnemyHealthReductionPercent(), 0);
}

TEST_F(ArkTest, TheRevivalInjectionIsOneABattle) {
    EXPECT_FALSE(ark->CanUseArkRevivalInjection());
    ark->EnterArkMode();
    EXPECT_TRUE(ark->CanUseArkRevivalInjection());
    ark->UseArkRevivalInjection();
    EXPECT_FALSE(ark->CanUseArkRevivalInjection());
    ark->EnterArkMode();
    EXPECT_TRUE(ark->CanUseArkRevivalInjection());
    // The saved choice and its effect are separate: automatic selection needs the saved flag and a
    // running battle. Leaving the battle turns off the effect and keeps the choice.
    ArkManager::SetSavedAutoMode(true);
    EXPECT_TRUE(ark->IsAutoSelectEnabled());
    ark->ExitArkMode();
    EXPECT_FALSE(ark->IsAutoSelectEnabled());
    EXPECT_TRUE(ArkManager::GetSavedAutoMode());
    // The setting is reached through static calls and survives leaving the battle, so it is put
    // back for the tests that follow.
    ArkManager::SetSavedAutoMode(false);
}

TEST_F(ArkTest, TheWeekAndTheSeasonAreTwoClocks) {
    // The state follows the weekday and hour of the server clock, in UTC. Sunday is playable to
    // its last minute, results are gathered in the first hours of Monday, and from 03:00 sharp the
    // mode is closed.
    struct Case {
        DateTime now;
        EDungeonScheduleState state;
    } cases[] = {
        {Utc(2025, 1, 5, 23, 59), EDungeonScheduleState::Playable},
        {Utc(2025, 1, 6, 2, 59), EDungeonScheduleState::RankingAggregating},
        {Utc(2025, 1, 6, 3), EDungeonScheduleState::Closed},
        {Utc(2025, 1, 8, 12), EDungeonScheduleState::Closed},
    };
    for (const Case& c : cases) {
        clock->ApplyServerTime(c.now);
        EXPECT_EQ(ark->GetArkPlayState(), c.state) << *c.now.Format("ddd HH:mm");
    }
    // Counts to the next Friday at 00:00 UTC, so Thursday 22:00 leaves 2 hours and Saturday 00:00
    // leaves 6 days.
    EXPECT_EQ(ArkScheduleService::GetTimeUntilNextFridayUtc(Utc(2025, 1, 2, 22)),
              engine::TimeSpan::FromHours(2));
    EXPECT_EQ(ArkScheduleService::GetTimeUntilNextFridayUtc(Utc(2025, 1, 4)), engine::TimeSpan::FromDays(6));
    // Friday itself already counts towards the following week: 7 days less the 10 hours gone is 6
    // days and 14 hours.
    EXPECT_EQ(ArkScheduleService::GetTimeUntilNextFridayUtc(Utc(2025, 1, 3, 10)),
              engine::TimeSpan::FromDays(6) + engine::TimeSpan::FromHours(14));
    EXPECT_FALSE(ark->IsArkScheduleActive()) << "no season before the first entry";
}

}  // namespace
}  // namespace cb::testing
