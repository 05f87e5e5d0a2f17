// The LuckyRoll and LuckyCapsule managers and their roulettes over the real wallet, save service,
// box table and calendar: spins, the guaranteed reward of each event, the refusals that give the
// tickets back, the coalesced save, a failed load and the edition switch.
#include <gtest/gtest.h>

#include "core/events/event_payloads.h"
#include "engine/device/device.h"
#include "engine/scene/node.h"
#include "events/kit/event_save_debounce.h"
#include "events/lucky_capsule/lucky_capsule_event_panel.h"
#include "events/lucky_capsule/lucky_capsule_manager.h"
#include "events/lucky_capsule/lucky_capsule_roulette_panel.h"
#include "events/lucky_roll/lucky_roll_manager.h"
#include "events/schedule/event_schedule_manager.h"
#include "meta/skins/skin_manager.h"
#include "player/player_fixture.h"
#include "shop/shop_manager.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

using C = ECurrencyType;
using E = EEventType;
// Ids in the real box table. A spin landing on a slot of box 4 counts as a jackpot, one landing on
// a slot of box 6 does not.
constexpr int32_t kHeroBox = 4;
constexpr int32_t kWeaponBox = 6;

// Without a box the slot pays its plain currency. A box id other than 0 also sets isSkinBox, and
// reward and amount then become what a spin without a valid choice reports. The row index runs one
// ahead of the wheel position: slot 0 has index 1.
RouletteSlotRow Slot(int32_t slotIndex, C reward, int32_t amount, int32_t weight, int32_t box = 0) {
    RouletteSlotRow row;
    row.index = slotIndex + 1;
    row.slotIndex = slotIndex;
    row.rewardType = reward;
    row.rewardAmount = amount;
    row.weight = weight;
    row.isSkinBox = box != 0;
    row.rewardBoxId = box;
    return row;
}

// The second value is the ticket count that opens the reward: 10 needs ten counted tickets, 0
// leaves it open before any spin.
RouletteProgressRow Progress(int32_t index, int32_t tickets, C reward, int32_t amount) {
    return {index, tickets, reward, amount, false};
}

// Holds the calendar and both lucky managers over a new account. The constructor prepares no
// season, so a test runs PrepareRoll, or the capsule's own prepare, before it reaches for the
// roulette, shop, pass or quest service.
class LuckyEventsTest : public PlayerTest {
protected:
    // Each awaited InitializeAsync is run to its end before the next manager is created, so no
    // test starts on a half-loaded one. The ShopManager is created here but its initialisation is
    // not run.
    LuckyEventsTest() {
        StartNewAccount();
        root->CreateManager<ShopManager>(329, false);
        calendar = engine::Ref<EventScheduleManager>(root->CreateManager<EventScheduleManager>(356, false));
        RunUntilDone(calendar->InitializeAsync());
        roll = engine::Ref<LuckyRollManager>(root->CreateManager<LuckyRollManager>(361, false));
        RunUntilDone(roll->InitializeAsync());
        capsule = engine::Ref<LuckyCapsuleManager>(root->CreateManager<LuckyCapsuleManager>(362, false));
        RunUntilDone(capsule->InitializeAsync());
    }
    // Runs the prepare to its end. While one edition is active a request for the other leaves it
    // in place, so a test that switches calls SetEventActive(false) first.
    void PrepareRoll(int32_t season, E edition = E::LuckyRoll) {
        RunUntilDone(roll->PrepareForSeasonAsync(season, edition));
    }
    // One spin. The choices map a slot index to the wanted skin, and no choices reach the roulette
    // as a null pointer. The pointer aims at this function's own parameter, so it is good for the
    // length of the call and no longer.
    RouletteSpinResult Spin(TicketRoulette& roulette,
                            std::optional<RouletteSkinChoices> choices = std::nullopt) {
        return roulette.Spin(1, choices ? &*choices : nullptr);
    }

    // A LuckyRoll week running now, so the shop sells.
    void RunLuckyRollWeek() {
        // The week opens 100 seconds before this moment and closes seven days after it, so a test
        // can move the clock on by a whole day and still be inside. The row goes in before At,
        // whose tick then finds it.
        const int64_t now = 1800000000;
        EventScheduleSO row;
        row.index = 1;
        row.eventType = E::LuckyRoll;
        row.seasonNumber = 1;
        row.startTimestamp = now - 100;
        row.endTimestamp = now + 7 * 86400;
        calendar->UseRowsForTest({row});
        At(now);
    }
    // Moves the server clock and then ticks the calendar by hand, so that the calendar has seen
    // the new time before the test goes on.
    void At(int64_t seconds) {
        clock->ApplyServerTime(engine::DateTime::FromUnixSeconds(seconds));
        calendar->OnTimeTicked(0);
    }

    engine::Ref<EventScheduleManager> calendar;
    engine::Ref<LuckyRollManager> roll;
    engine::Ref<LuckyCapsuleManager> capsule;
};

TEST_F(LuckyEventsTest, TheTablesLoadForEachWheel) {
    PrepareRoll(1);
    ASSERT_TRUE(roll->RouletteService());
    EXPECT_EQ(roll->RouletteService()->GetAllSlotData().size(), 8u);
    EXPECT_EQ(roll->RouletteService()->GetAllProgressRewardData().size(), 5u);
    EXPECT_EQ(roll->RouletteService()->GetLowestWeightReward().first, C::skinbox_marine_5)
        << "the guarantee grants the hero-skin box";
    RunUntilDone(capsule->PrepareForSeasonAsync(1));
    ASSERT_TRUE(capsule->RouletteService());
    EXPECT_EQ(capsule->RouletteService()->GetAllSlotData().size(), 8u);
}

// Tickets are spent and counted; at 200 the guarantee is due, a multi-spin stops there, and the
// claim grants the first lowest-weight slot and keeps what lies beyond 200.
TEST_F(LuckyEventsTest, LuckyRollSpinsCountTicketsAndStopAtTheGuarantee) {
    PrepareRoll(1);
    LuckyRollRouletteService& roulette = *roll->RouletteService();
    // The weights make the two rewards tell apart: Gem at 1 is rarer than Gold at 5, so the
    // guarantee must pay the 2 gems. The progress reward opens at 10 tickets.
    roulette.UseRowsForTest({Slot(0, C::Gold, 100, 5), Slot(1, C::Gem, 2, 1)}, {Progress(1, 10, C::Gem, 7)});
    wallet->SetCurrency(C::LuckyRollCurrency, 300);
    const int32_t gems = wallet->GetCurrency(C::Gem);

    RouletteSpinResult one = Spin(roulette);
    ASSERT_TRUE(one.Success) << one.ErrorMessage;
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), 299);
    EXPECT_EQ(one.TotalTicketUsed, 1);
    EXPECT_EQ(roll->GetRemainingSpinsForGuaranteed(), 199);

    // The request is for 250 and 299 tickets are left, so neither number ends the series. One spin
    // is already counted, and 199 more reach 200.
    engine::Task<std::vector<RouletteSpinResult>> series = roulette.MultiSpinAsync(250, std::nullopt);
    RunUntilDone(series);
    EXPECT_EQ(series.Result().size(), 199u) << "stops on the spin that makes the guarantee due";
    EXPECT_TRUE(roll->CanClaimGuaranteedReward());
    EXPECT_EQ(roll->GetRemainingSpinsForGuaranteed(), 0);

    // Counts tickets without a spin. The claim takes 200 off the 205, which leaves 5 counted and
    // 195 to go.
    roll->AddTicketUsage(5);  // 205 counted
    // Both are filled in by the claim and have no value before it, so they are read after it has
    // returned true.
    ECurrencyType type;
    int32_t amount;
    // Read again here because the 200 spins may have paid gems of their own. The difference of 2
    // then belongs to the claim alone.
    const int32_t gemsBefore = wallet->GetCurrency(C::Gem);
    ASSERT_TRUE(roll->ClaimGuaranteedReward(type, amount));
    EXPECT_EQ(type, C::Gem) << "the first slot of the lowest weight";
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gemsBefore + 2);
    EXPECT_EQ(roll->GetGuaranteedProgress(), 5);
    EXPECT_EQ(roll->GetRemainingSpinsForGuaranteed(), 195);
    EXPECT_FALSE(roll->ClaimGuaranteedReward()) << "claimed once";
    // How many spins landed on the gem slot is random, so only a lower bound can be checked
    // against the balance from the start.
    EXPECT_GE(wallet->GetCurrency(C::Gem), gems);

    // The guarantee now stands at 5, below the 10 this reward needs, and the reward is open all
    // the same: progress rewards are measured by a count that the guarantee's claim does not
    // lower.
    EXPECT_EQ(roulette.GetClaimableProgressIndices(), std::vector<int32_t>{1});
    RouletteProgressClaim claim = roulette.ClaimProgressReward(1);
    EXPECT_TRUE(claim.success);
    EXPECT_TRUE(roll->IsProgressRewardClaimed(1));
    EXPECT_FALSE(roulette.ClaimProgressReward(1).success);
}

TEST_F(LuckyEventsTest, RemainingTicketsOfEachGuarantee) {
    PrepareRoll(1);
    RunUntilDone(capsule->PrepareForSeasonAsync(1));
    struct Case {
        int32_t progress, luckyRoll, luckyCapsule;
    };
    // The two events treat an overshoot differently. LuckyRoll starts the next round, so 250 is 50
    // into it and leaves 150, while exact multiples such as 200 and 400 read as due, not as 200 to
    // go. LuckyCapsule stays at 0 once 200 is reached, however far the count runs on.
    for (Case c : {Case{0, 200, 200}, Case{200, 0, 0}, Case{250, 150, 0}, Case{400, 0, 0}}) {
        // The count is written straight into the save data, which reaches each case without
        // spinning for it.
        roll->GetSaveData()->lrGuaranteedProgress = c.progress;
        capsule->GetSaveData()->lcGuaranteedProgress = c.progress;
        EXPECT_EQ(roll->GetRemainingSpinsForGuaranteed(), c.luckyRoll) << c.progress;
        EXPECT_EQ(capsule->GetRemainingSpinsForGuaranteed(), c.luckyCapsule) << c.progress;
    }
}

// A reward the wallet refuses costs no ticket and counts nothing; the progress claim stays open.
TEST_F(LuckyEventsTest, ARefusedGrantGivesTheTicketsBack) {
    PrepareRoll(1);
    LuckyRollRouletteService& roulette = *roll->RouletteService();
    // With a single slot each draw lands on the refused currency. The progress reward needs 0
    // tickets, so its failed claim comes from the refused grant and not from a missing count.
    roulette.UseRowsForTest({Slot(0, C::ArkGold, 5, 1)}, {Progress(1, 0, C::ArkGold, 5)});
    wallet->SetCurrency(C::LuckyRollCurrency, 3);
    RouletteSpinResult refused = Spin(roulette);
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.ErrorMessage, TicketRoulette::kGrantFailed);
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), 3);
    EXPECT_EQ(roll->GetSeasonTotalSpins(), 0);
    EXPECT_FALSE(roulette.ClaimProgressReward(1).success);
    EXPECT_FALSE(roll->IsProgressRewardClaimed(1));

    wallet->SetCurrency(C::LuckyRollCurrency, 0);
    EXPECT_EQ(Spin(roulette).ErrorMessage, TicketRoulette::kNotEnoughTickets);
    // A ticket is put back in the wallet along with the empty tables, so the refusal must come
    // from the missing rows and not from the balance.
    roulette.UseRowsForTest({}, {});
    wallet->SetCurrency(C::LuckyRollCurrency, 1);
    EXPECT_EQ(Spin(roulette).ErrorMessage, "Roulette data not loaded");
    RunUntilDone(capsule->PrepareForSeasonAsync(1));
    capsule->RouletteService()->UseRowsForTest({}, {});
    wallet->SetCurrency(C::LuckyCapsuleCurrency, 1);
    // The capsule words the same refusal differently, so the text is checked for each event. The
    // ticket is kept here as well.
    EXPECT_EQ(Spin(*capsule->RouletteService()).ErrorMessage, "Data not loaded");
    EXPECT_EQ(wallet->GetCurrency(C::LuckyCapsuleCurrency), 1);
}

// A skin choice is granted only when it is an entry of the slot's own box; a hero-skin box is the
// jackpot and clears the guarantee, a weapon-skin box is not.
TEST_F(LuckyEventsTest, ASkinChoiceOutsideTheBoxIsNoChoice) {
    PrepareRoll(1);
    LuckyRollRouletteService& roulette = *roll->RouletteService();
    wallet->SetCurrency(C::LuckyRollCurrency, 10);
    // One slot, so the draw is certain. Its Gold stands in as the reported reward whenever no
    // valid skin is chosen.
    roulette.UseRowsForTest({Slot(0, C::Gold, 10, 1, kHeroBox)}, {});
    // At 150 the guarantee is not yet due. The 0 found after the spin is therefore the jackpot's
    // clearing and not a claim's subtraction of 200.
    roll->GetSaveData()->lrGuaranteedProgress = 150;

    RouletteSpinResult stray = Spin(roulette, RouletteSkinChoices{{0, C::Gem}});
    ASSERT_TRUE(stray.Success);
    EXPECT_EQ(stray.RewardType, C::Gold) << "a currency outside the box is ignored";
    EXPECT_TRUE(stray.IsJackpot);
    // The spin that hits the jackpot is itself counted in the number it reports, so the first spin
    // gives 1 and not 0.
    EXPECT_EQ(stray.SpinsSinceLastJackpot, 1);
    EXPECT_EQ(roll->GetGuaranteedProgress(), 0);

    // This skin is an entry of the hero box. The choice replaces the slot's amount as well as its
    // type: one skin, not the 10 of the row.
    RouletteSpinResult chosen = Spin(roulette, RouletteSkinChoices{{0, C::marine_transcend_b}});
    ASSERT_TRUE(chosen.Success);
    EXPECT_EQ(chosen.RewardAmount, 1);
    EXPECT_FALSE(chosen.ObtainedRewards.empty()) << "one of the chosen skin";

    roulette.UseRowsForTest({Slot(0, C::Gold, 10, 1, kWeaponBox)}, {});
    EXPECT_FALSE(Spin(roulette).IsJackpot);
}

// The capsule's guarantee is the player's stored skin, granted once per 200 tickets.
TEST_F(LuckyEventsTest, TheCapsuleGrantsTheChosenSkin) {
    RunUntilDone(capsule->PrepareForSeasonAsync(1));
    // 205 is past the 200 needed, so the first refusal below can only come from the missing
    // choice. A refused claim leaves the count as it was.
    capsule->GetSaveData()->lcGuaranteedProgress = 205;
    capsule->SetGuaranteedSkinSelection(C::None);
    EXPECT_FALSE(capsule->ClaimGuaranteedReward()) << "no choice";
    EXPECT_EQ(capsule->GetGuaranteedProgress(), 205);
    // The choice is kept in the device store. Without a store it does not read back, and the claim
    // below is then skipped rather than failed.
    capsule->SetGuaranteedSkinSelection(C::marine_transcend_a);
    if (capsule->GetGuaranteedSkinSelection() == C::marine_transcend_a) {  // a device store is there
        EXPECT_TRUE(capsule->ClaimGuaranteedReward());
        EXPECT_EQ(capsule->GetGuaranteedProgress(), 5);
        EXPECT_EQ(capsule->GetRemainingSpinsForGuaranteed(), 195);
    }
}

// Only a hero skin chosen in one of the machine's boxes becomes the capsule's guaranteed skin.
TEST_F(LuckyEventsTest, TheCapsulePageTakesOnlyAHeroSkinAsTheGuarantee) {
    // Declared before the device so that it is destroyed after it: the device is closed before its
    // folder goes. The open device is what lets the selection be kept in this test.
    ScratchFolder folder{"capsule_choice", ScratchFolder::Made::Later};
    std::string error;
    std::unique_ptr<engine::Device> device = engine::Device::Open(folder.String(), &error);
    ASSERT_TRUE(device) << error;
    auto* skins = root->CreateManager<SkinManager>(333, false);
    RunUntilDone(static_cast<IBaseManager*>(skins)->InitializeAsync());
    engine::Node* node = engine::Node::Create("LuckyCapsuleEventPanel");
    auto* page = node->AddComponent<LuckyCapsuleEventPanel>();
    auto* machine = node->AddChild("Machine")->AddComponent<LuckyCapsuleRoulettePanel>();
    // The page is given its machine by hand, since it is built in code here, and this happens
    // before InitializeAsync so that the machine is in place when the page starts up.
    page->_roulettePanel = engine::Ref<LuckyCapsuleRoulettePanel>(machine);
    RunUntilDone(page->InitializeAsync(nullptr));
    // Starts from no selection, so what is read after the signal must have been put there by the
    // page.
    capsule->SetGuaranteedSkinSelection(C::None);
    // The test rests on the real skin table, where 1001 is a hero skin and 2001 a weapon skin. A
    // choice is named by the currency that unlocks the skin.
    const C heroSkin = skins->GetSkinData(1001)->UnlockCurrencyType();
    const C weaponSkin = skins->GetSkinData(2001)->UnlockCurrencyType();
    machine->OnSlotSkinSelected.Emit(0, heroSkin);
    EXPECT_EQ(capsule->GetGuaranteedSkinSelection(), heroSkin);
    // The weapon skin neither replaces the hero skin nor clears it.
    machine->OnSlotSkinSelected.Emit(1, weaponSkin);
    EXPECT_EQ(capsule->GetGuaranteedSkinSelection(), heroSkin) << "a weapon skin is no guarantee";
    // The page goes while the managers and the device it works with are still there.
    node->DestroyImmediate();
}

// An older record is reset at the first prepare of a run; a season change in the run offers the
// previous season's reward. Tickets of both editions go.
TEST_F(LuckyEventsTest, SeasonsResetTheRecordAndOfferThePreviousSeason) {
    // A record from season 2 meets season 3 in the first prepare. The season's 40 spins go back to
    // 0, the 90 lifetime pulls stay, and no reward is offered for season 2.
    roll->GetSaveData()->seasonNumber = 2;
    roll->GetSaveData()->lrSeasonTotalSpins = 40;
    roll->GetSaveData()->lrLifetimeTotalPulls = 90;
    wallet->SetCurrency(C::LuckyRoll2Currency, 4);
    PrepareRoll(3);
    EXPECT_EQ(roll->GetSeasonTotalSpins(), 0);
    EXPECT_EQ(roll->GetLifetimeTotalPulls(), 90);
    EXPECT_FALSE(roll->HasUnclaimedPreviousSeasonReward()) << "a stale record is only reset";
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRoll2Currency), 0);
    // Season 3 was prepared in this same run, so moving on to 4 is a real season change and the
    // offer names season 3.
    PrepareRoll(4);
    EXPECT_TRUE(roll->HasUnclaimedPreviousSeasonReward());
    EXPECT_EQ(roll->GetSaveData()->lrPrevSeasonRewardSeasonId, 3);

    capsule->GetSaveData()->seasonNumber = 3;
    capsule->GetSaveData()->lcSeasonTotalSpins = 12;
    RunUntilDone(capsule->PrepareForSeasonAsync(4));
    EXPECT_EQ(capsule->GetSeasonTotalSpins(), 0);
}

// After an edition switch the other edition's season says nothing: a record already of the
// requested season is kept.
TEST_F(LuckyEventsTest, AnEditionSwitchKeepsARecordOfTheRequestedSeason) {
    // The second edition has a document of its own, and it must be on the server before the switch
    // loads it.
    server->SetDocument("luckyroll2", R"({"seasonNumber":1,"lrSeasonTotalSpins":33})");
    PrepareRoll(5);
    PrepareRoll(1, E::LuckyRoll2);
    EXPECT_EQ(roll->ActiveEventType(), E::LuckyRoll) << "the running edition keeps the manager";
    // Lets go of the first edition. The same request, refused above, now goes through, and the
    // ticket currency changes with it.
    roll->SetEventActive(false);
    PrepareRoll(1, E::LuckyRoll2);
    EXPECT_EQ(roll->ActiveEventType(), E::LuckyRoll2);
    EXPECT_EQ(roll->RouletteService()->SpinCostCurrency(), C::LuckyRoll2Currency);
    // Season 5 belonged to the other edition. Were it compared with the 1 asked for here, the
    // switch would pass for a season change and offer a reward.
    EXPECT_FALSE(roll->HasUnclaimedPreviousSeasonReward());
}

// Each package pays 5 tickets unless a test changes it. No store product id is set, and the isAd
// mark is separate from the purchase type, so a Free package can carry it too.
TicketPackageRow Package(int32_t id, EPurchaseType type, int32_t limit, EShopCycleType cycle,
                         bool isAd = false) {
    TicketPackageRow row;
    row.id = id;
    row.purchaseType = type;
    row.rewardAmount = 5;
    row.purchaseLimit = limit;
    row.shopCycleType = cycle;
    row.isAd = isAd;
    return row;
}

// Limits count per server day or per season; 0 is sold out from the start yet open to the badge;
// a negative limit never runs out.
TEST_F(LuckyEventsTest, TicketPackagesCountTheirLimits) {
    // Free claims are refused while the event is not running, so the week must be on before the
    // limits can be tested.
    RunLuckyRollWeek();
    PrepareRoll(1);
    LuckyRollShopService& shop = *roll->ShopService();
    shop.UseRowsForTest({Package(1, EPurchaseType::Free, 2, EShopCycleType::Daily),
                         Package(2, EPurchaseType::Free, 0, EShopCycleType::Daily),
                         Package(3, EPurchaseType::Ad, -1, EShopCycleType::Weekly),
                         Package(4, EPurchaseType::Free, 1, EShopCycleType::Seasonal, true)});
    const int32_t tickets = wallet->GetCurrency(C::LuckyRollCurrency);
    EXPECT_TRUE(shop.ClaimFreePackage(1));
    EXPECT_TRUE(shop.ClaimFreePackage(1));
    EXPECT_FALSE(shop.ClaimFreePackage(1)) << "two a day";
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), tickets + 10);
    EXPECT_TRUE(shop.IsSoldOut(1));
    EXPECT_TRUE(shop.IsSoldOut(2));
    EXPECT_EQ(shop.GetRemainingPurchaseCount(2), 0);
    EXPECT_TRUE(shop.HasFreePackageAvailable()) << "the badge reads a limit of 0 as open";
    EXPECT_FALSE(shop.ClaimFreePackage(2));
    EXPECT_EQ(shop.GetRemainingPurchaseCount(3), TicketPackageShop::kUnlimited);
    EXPECT_FALSE(shop.ClaimFreePackage(3)) << "an advert package is not free";
    EXPECT_TRUE(shop.CompleteAdPurchase(3));
    // One day on is still inside the seven-day week. No reset is called, so the count of package 1
    // must be read against the new day by itself.
    At(1800000000 + 86400);
    EXPECT_FALSE(shop.IsSoldOut(1)) << "a new server day, before any reset";

    // Package 4 is left alone in the table because the limit of 0 on package 2 would light the
    // badge by itself. The advert mark darkens the badge but does not stop the claim.
    shop.UseRowsForTest({Package(4, EPurchaseType::Free, 1, EShopCycleType::Seasonal, true)});
    EXPECT_FALSE(shop.HasFreePackageAvailable()) << "an advert-marked free package lights no badge";
    EXPECT_TRUE(shop.ClaimFreePackage(4));
}

// A paid order is granted whatever the week or the limit; a product of the other edition finds
// no package and grants nothing, so the order stays with the store.
TEST_F(LuckyEventsTest, AStoreOrderGrantsItsTicketsOnce) {
    PrepareRoll(1);
    LuckyRollShopService& shop = *roll->ShopService();
    const int32_t tickets = wallet->GetCurrency(C::LuckyRollCurrency);
    EXPECT_TRUE(shop.OnIapProductPurchased("cb_luckyroll_ticket_30")) << "the event need not run";
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), tickets + 30);
    EXPECT_FALSE(shop.OnIapProductPurchased("cb_luckyroll2_ticket_30"));
    EXPECT_FALSE(shop.OnIapProductPurchased(""));
    EXPECT_EQ(shop.GetRemainingPurchaseCount(1005), 1) << "counted against its weekly limit";
    EXPECT_FALSE(shop.ClaimFreePackage(1001)) << "the event is not running";
}

// Of two rows sharing a product id, the one loaded later is the one a paid order grants, whatever
// their ids; a row repeating an id is dropped whole, its product id too.
TEST_F(LuckyEventsTest, AShopProductIdGoesToTheRowLoadedLast) {
    PrepareRoll(1);
    LuckyRollShopService& shop = *roll->ShopService();
    // The earlier row has the higher id, 9 against 3, so a winner picked by id order in either
    // direction can be told from one picked by loading order through the amounts, 5 against 7.
    TicketPackageRow first = Package(9, EPurchaseType::IAP, -1, EShopCycleType::Seasonal);
    first.iapProductId = "shared";
    TicketPackageRow later = Package(3, EPurchaseType::IAP, -1, EShopCycleType::Seasonal);
    later.iapProductId = "shared";
    later.rewardAmount = 7;
    // Repeats id 3, so of the three rows two remain and this product id leads to no package.
    TicketPackageRow repeated = Package(3, EPurchaseType::IAP, -1, EShopCycleType::Seasonal);
    repeated.iapProductId = "repeated";
    shop.UseRowsForTest({first, later, repeated});
    const int32_t tickets = wallet->GetCurrency(C::LuckyRollCurrency);
    EXPECT_TRUE(shop.OnIapProductPurchased("shared"));
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), tickets + 7);
    EXPECT_FALSE(shop.OnIapProductPurchased("repeated"));
    EXPECT_EQ(shop.GetPackages().size(), 2u);
}

// A gem package takes its price once and grants its tickets; the season's end empties the counts.
TEST_F(LuckyEventsTest, ACurrencyPackageTakesItsPrice) {
    RunLuckyRollWeek();
    PrepareRoll(1);
    LuckyRollShopService& shop = *roll->ShopService();
    wallet->SetCurrency(C::Gem, 700);
    // Package 1003 of the packed table costs 300 gems and may be bought five times a season: 700
    // becomes 400, and 4 purchases are left until the next season brings back the 5.
    engine::Task<bool> bought = shop.PurchasePackageWithCurrencyAsync(1003);
    RunUntilDone(bought);
    EXPECT_TRUE(bought.Result());
    EXPECT_EQ(wallet->GetCurrency(C::Gem), 400);
    EXPECT_EQ(shop.GetRemainingPurchaseCount(1003), 4);
    engine::Task<bool> free = shop.PurchasePackageWithCurrencyAsync(1001);
    RunUntilDone(free);
    EXPECT_FALSE(free.Result()) << "not a currency package";
    PrepareRoll(2);
    EXPECT_EQ(shop.GetRemainingPurchaseCount(1003), 5);
}

// Takes the XP total second, although the row keeps it last. A premium reward of None with amount
// 0 makes an empty cell.
EventPassRow Level(int32_t level, int32_t xp, C free, int32_t freeAmount, C premium, int32_t premiumAmount) {
    return {level, free, freeAmount, premium, premiumAmount, xp};
}

// Levels stand on XP totals; one gain that crosses two levels says so once; the premium track
// opens once and its reached rewards become claimable; claim-all sums one currency.
TEST_F(LuckyEventsTest, ThePassClimbsOnTotalsAndClaimsBothTracks) {
    RunLuckyRollWeek();
    PrepareRoll(1);
    LuckyRollPassService& pass = *roll->PassService();
    EXPECT_EQ(pass.GetPassData().size(), 10u) << "the packed table";
    // The XP numbers are totals and not steps: level 2 stands at 100 and level 3 at 250, so 99 is
    // still level 1, exactly 100 is level 2, and anything beyond the last row stays at level 3.
    pass.UseRowsForTest({Level(1, 0, C::Gem, 5, C::Gem, 7), Level(2, 100, C::Gold, 10, C::None, 0),
                         Level(3, 250, C::Gem, 1, C::Gem, 2)});
    EXPECT_EQ(pass.CalculateLevel(99), 1);
    EXPECT_EQ(pass.CalculateLevel(100), 2);
    EXPECT_EQ(pass.CalculateLevel(10000), 3);
    std::vector<int32_t> levelUps;
    // Connected before the XP is given, so the list holds each signal of that gain.
    pass.OnLevelUp.Connect(roll.Get(), [&levelUps](int32_t level) { levelUps.push_back(level); });
    // Pass XP is a wallet currency, and the pass follows its changes. 300 passes both 100 and 250
    // in one step.
    wallet->ModifyCurrency(C::LuckyRollXP, 300, false, false);
    EXPECT_EQ(pass.GetProgress().CurrentLevel, 3);
    EXPECT_EQ(levelUps, std::vector<int32_t>{3}) << "once, with the final level";
    wallet->ModifyCurrency(C::LuckyRollXP, -300, false, false);
    EXPECT_EQ(pass.GetProgress().CurrentXP, 300) << "a spend never lowers pass XP";

    EventPass::Rewards rewards;
    EXPECT_FALSE(pass.TryClaimReward(1, true, rewards)) << "premium is locked";
    EXPECT_TRUE(pass.UnlockPremium(true));
    EXPECT_TRUE(pass.UnlockPremium(true)) << "again: already open";
    EXPECT_FALSE(pass.TryClaimReward(2, true, rewards)) << "an empty premium cell";
    const int32_t gems = wallet->GetCurrency(C::Gem);
    ASSERT_TRUE(pass.TryClaimAllRewards(rewards));
    ASSERT_TRUE(rewards.Find(C::Gem));
    // Level 1 gives 5 free and 7 premium, level 3 gives 1 and 2. The 10 gold of level 2 is kept
    // under its own currency.
    EXPECT_EQ(*rewards.Find(C::Gem), 5 + 7 + 1 + 2);
    EXPECT_EQ(wallet->GetCurrency(C::Gem), gems + 15);
    EXPECT_TRUE(pass.HasClaimableReward()) << "the empty premium cell of level 2 still reads as claimable";
    EXPECT_FALSE(pass.TryClaimAllRewards(rewards)) << "nothing left to grant";
}

// Tickets and XP are separate rewards, and either may be 0. The quests made here share one name.
EventQuestRow Quest(int32_t id, EDailyQuestCondition condition, int32_t required, int32_t tickets,
                    int32_t xp) {
    return {id, "lr_quest_1", condition, required, tickets, xp};
}

// Counters are per condition and stop at the largest requirement; a battle's kills go in at its
// end; the login counts once a server day; a claim pays tickets and pass XP once.
TEST_F(LuckyEventsTest, QuestsCountLaddersAndPayOnce) {
    RunLuckyRollWeek();
    PrepareRoll(1);
    LuckyRollQuestService& quests = *roll->QuestService();
    EXPECT_EQ(quests.GetAllQuests().size(), 14u) << "the packed table";
    using Q = EDailyQuestCondition;
    // Quests 1 and 2 share the kill counter and form a ladder of 100 and 500. Quest 4 asks for 0,
    // which is read as 1.
    quests.UseRowsForTest({Quest(1, Q::KillEnemies, 100, 0, 30), Quest(2, Q::KillEnemies, 500, 5, 0),
                           Quest(3, Q::LoginDaily, 1, 2, 10), Quest(4, Q::SelectCard, 0, 1, 0)});
    EXPECT_EQ(quests.GetOrderedQuestList().front().eventquestID, 3) << "login quests first";
    EXPECT_TRUE(quests.CanClaimQuest(3)) << "today's login is counted";
    quests.PerformDailyResetIfNeeded();
    EXPECT_EQ(quests.GetQuestProgressById(3)->current, 1) << "once a day";

    // 600 kills stop at 500, the top of the ladder. Quest 1 shows 500 as well, although it needs
    // 100, because both read the same counter.
    quests.IncrementQuestProgressCapped(Q::KillEnemies, 600);
    EXPECT_EQ(quests.GetQuestProgressById(1)->current, 500) << "capped at the largest requirement";
    EXPECT_TRUE(quests.CanClaimQuest(1));
    EXPECT_TRUE(quests.CanClaimQuest(2));

    StageEventData stage;
    // Card choices are held back from the start of the battle until OnGameOver. The two made here
    // then end as 1, the cap of quest 4.
    quests.OnStageStarted(stage);
    quests.OnCardSelected();
    quests.OnCardSelected();
    EXPECT_FALSE(quests.CanClaimQuest(4)) << "counted when the battle ends";
    quests.OnGameOver();
    EXPECT_EQ(quests.GetQuestProgressById(4)->current, 1) << "a requirement of 0 needs one, and caps there";
    EXPECT_TRUE(quests.CanClaimQuest(4));

    // Both balances are read just before the claim, so the 2 tickets and 10 XP are this quest's
    // alone.
    const int32_t tickets = wallet->GetCurrency(C::LuckyRollCurrency);
    const int32_t xp = roll->PassService()->GetProgress().CurrentXP;
    ASSERT_TRUE(quests.ClaimQuest(3));
    EXPECT_EQ(wallet->GetCurrency(C::LuckyRollCurrency), tickets + 2);
    EXPECT_EQ(roll->PassService()->GetProgress().CurrentXP, xp + 10) << "the XP reaches the pass";
    EXPECT_FALSE(quests.ClaimQuest(3)) << "once";

    CurrencyChangedEventData spent;
    spent.CurrencyType = C::LuckyRoll2Currency;
    // A spend arrives as a negative change, and its size is what counts: -10 fills a requirement
    // of 10.
    spent.ChangeAmount = -10;
    quests.OnCurrencyChanged(spent);
    // The quest is loaded after the spend and is complete at once, so the count belongs to the
    // condition and not to the row, and it outlives a change of rows.
    quests.UseRowsForTest({Quest(5, Q::LuckyRollEventCount, 10, 1, 0)});
    EXPECT_TRUE(quests.CanClaimQuest(5)) << "either edition's tickets count";
}

// Five requests 0.1 s apart make one write about 0.2 s after the last, and all complete with it.
// A request right after an immediate save starts a wait of its own.
TEST_F(LuckyEventsTest, SaveRequestsCoalesce) {
    int writes = 0;
    // The write only counts itself and completes at once, so the times below are the debounce's
    // own.
    EventSaveDebounce saves([&writes] {
        ++writes;
        return engine::Task<>::Completed();
    });
    std::vector<engine::Task<>> waiting;
    // Each request comes before the 0.2 s wait of the one before has run out and starts it anew.
    // The last is made at 0.4 s, so at 0.5 s nothing is written yet, and at 0.8 s the single write
    // is done.
    for (int i = 0; i < 5; ++i) {
        waiting.push_back(saves.SaveAsync());
        Seconds(0.1);
    }
    EXPECT_EQ(writes, 0);
    Seconds(0.3);
    EXPECT_EQ(writes, 1);
    for (const engine::Task<>& task : waiting) EXPECT_TRUE(task.IsDone());

    // This request is still waiting when the immediate save comes. That save cancels the wait and
    // completes the request with its own write, so the count goes to 2 and not 3.
    engine::Task<> before = saves.SaveAsync();
    RunUntilDone(saves.SaveImmediateAsync());
    EXPECT_EQ(writes, 2);
    EXPECT_TRUE(before.IsDone());
    engine::Task<> after = saves.SaveAsync();
    Seconds(0.4);
    EXPECT_TRUE(after.IsDone()) << "a request after the cancel is not left waiting";
    EXPECT_EQ(writes, 3);
}

}  // namespace
}  // namespace cb::testing
