// The limited packages and the reforge offers that run through them: which lost stages count, the
// unlock after enough of them and again after an ended period, the windows (a reforge one starts
// at its first popup), the promotion that hides the other tracks, and a grant that is given once
// with its goods saved ahead of the package record.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/events/event_payloads.h"
#include "player/currency/currency_manager.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_fixture.h"
#include "shop/packages/reforge_package_manager.h"

namespace cb::testing {
namespace {

using T = ELimitedPackageUnlockType;

// Rows that share a productId are the goods of one package. The Gold row of cb_limited_pack_1 asks
// for 0 failures and 0 hours, yet the tests see 3 failures and 24 hours, so a row of zeros neither
// loosens nor shortens what the Gem row sets.
LimitedPackageData Row(std::string id, ECurrencyType type, int32_t amount, int32_t fails, int32_t hours,
                       T unlock = T::StageFailCount, int32_t stage = 0) {
    LimitedPackageData row;
    row.productId = std::move(id);
    row.currencyType = type;
    row.amount = amount;
    row.unlockType = static_cast<int32_t>(unlock);
    row.unlockStage = stage;
    row.unlockConditionValue = fails;
    row.availableDurationHours = hours;
    return row;
}

// The braces fill the struct by position, so a field added or moved in ReforgePackageData shifts
// these values.
ReforgePackageData Reforge(std::string id, int32_t amount, int32_t label = 0) {
    return {0, std::move(id), ECurrencyType::ReforgeCurrency, amount, label};
}

// Puts a started LimitedPackageManager on top of what PackageTest gives: the wallet, the server's
// upload batches and a clock that Advance moves by hours. The tables go in before Start, and the
// reforge tests below build on the same product ids.
class LimitedPackageTest : public PackageTest {
protected:
    LimitedPackageTest() {
        limited = Create<LimitedPackageManager>(325);
        limited->SetTables(
            {Row("cb_limited_pack_1", ECurrencyType::Gem, 300, 3, 24),
             Row("cb_limited_pack_1", ECurrencyType::Gold, 5000, 0, 0),
             Row("cb_limited_pack_late", ECurrencyType::Gem, 10, 1, 12, T::StageFailCount, 2010),
             Row("cb_limited_pack_level", ECurrencyType::Gem, 10, 1, 12, T::PlayerLevel)},
            {Reforge("cb_reforge_pack_1", 100, 30), Reforge("cb_reforge_pack_2", 200),
             Reforge("cb_reforge_equippromotion_pack_1", 300, 30)});
        Start(limited);
    }
    // The default stage 2005 is the lowest normal stage that counts, and the exit is not
    // voluntary, so each call adds one failure per turn of the loop.
    void Lose(int times, int32_t stage = 2005) {
        for (int i = 0; i < times; ++i) limited->CountStageFailure(stage, 0, false);
    }

    engine::Ref<LimitedPackageManager> limited;
};

TEST_F(LimitedPackageTest, OnlyLostNormalAndEliteStagesFromTheFifthCountAndAnEarlyExitDoesNot) {
    // The last three digits decide within a mode: 2004 and 3004 are too early, 2005 and 3005
    // count, and so does 2999, while 4001 belongs to neither mode. A voluntary exit at wave 8 is
    // ignored and one at wave 9 counts; a real loss counts even at wave 0.
    struct Case {
        int32_t stage, wave;
        bool voluntary, counts;
    } cases[] = {{2004, 0, false, false}, {2005, 0, false, true}, {3004, 5, false, false},
                 {3005, 0, false, true},  {2999, 0, false, true}, {4001, 0, false, false},
                 {2010, 8, true, false},  {2010, 9, true, true}};
    for (const Case& c : cases) {
        // The cases share one manager and its count keeps growing, so each case compares the
        // difference its own call makes.
        const int32_t before = limited->GetStageFailCount();
        limited->CountStageFailure(c.stage, c.wave, c.voluntary);
        EXPECT_EQ(limited->GetStageFailCount() - before, c.counts ? 1 : 0) << c.stage << " wave " << c.wave;
    }
}

TEST_F(LimitedPackageTest, ThreeFailuresOpenAWindowThatRunsOutAndCountsOnlyNewFailuresAfterIt) {
    Lose(2);
    EXPECT_FALSE(limited->IsUnlocked("cb_limited_pack_1"));
    Lose(1);
    // The assertion ends the test when no window is open, before the remaining time below is
    // dereferenced.
    ASSERT_TRUE(limited->CanPurchase("cb_limited_pack_1"));
    EXPECT_EQ(limited->GetActiveProductIds(), std::vector<std::string>{"cb_limited_pack_1"});
    EXPECT_TRUE(limited->HasNewlyUnlockedPackage(false));
    // This row needs a single failure and has had three, so it is the stage condition of 2010 that
    // keeps it closed.
    EXPECT_FALSE(limited->IsUnlocked("cb_limited_pack_late")) << "stage 2009 is not cleared";
    EXPECT_FALSE(limited->IsUnlocked("cb_limited_pack_level")) << "no rule unlocks other types";
    EXPECT_EQ(PackageClock::FormatHours(*limited->GetRemainingTime("cb_limited_pack_1")), "24:00:00");

    // The clock lands exactly on the end of the 24-hour window, which pins the limit: a limited
    // window excludes its own last instant.
    Advance(24);
    EXPECT_TRUE(limited->IsExpired("cb_limited_pack_1")) << "the end itself is past the window";
    // Clearing the state closes the period, and the three failures that opened it are spent. After
    // two more the total is 5 and the package is still locked; the sixth failure, the third new
    // one, opens it.
    limited->ClearUnlockState("cb_limited_pack_1");
    Lose(2);
    EXPECT_FALSE(limited->IsUnlocked("cb_limited_pack_1"));
    Lose(1);
    EXPECT_TRUE(limited->IsUnlocked("cb_limited_pack_1")) << "three more after the period";
}

TEST_F(LimitedPackageTest, TheGrantIsGivenOnceAndItsGoodsAreSavedBeforeTheRecord) {
    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    // Uploads made during setup would distort the order checked below, so the record of batches
    // starts empty here.
    server->batches.clear();
    // No stage was lost, so the package was never unlocked, and the purchase still grants its
    // goods: the grant does not depend on an open window.
    limited->PurchasePackage("cb_limited_pack_1", false);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 300);
    const std::vector<std::string> kinds = UploadedKinds();
    // An index as large as the list stands for a kind that was not uploaded. Checking this first
    // separates a wallet that was never sent from one that was sent too late.
    ASSERT_LT(FirstUpload(kinds, "currency"), static_cast<long>(kinds.size()))
        << "the wallet went to the server";
    // If the record were saved first and the save of the goods then failed, the package would
    // count as bought with nothing given for it.
    EXPECT_LT(FirstUpload(kinds, "currency"), FirstUpload(kinds, "limitedpackage"));

    limited->PurchasePackage("cb_limited_pack_1", false);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 300);
    // Five failures are more than the three required, so what blocks the unlock here is the
    // purchase.
    Lose(5);
    EXPECT_FALSE(limited->IsUnlocked("cb_limited_pack_1")) << "a bought package never returns";
}

TEST_F(LimitedPackageTest, AReforgeWindowStartsAtItsFirstPopupAndAPromotionHidesTheNormalTrack) {
    // Unlocks the offer directly, without a ReforgePackageManager, so the window rules are tested
    // apart from the unlock conditions.
    limited->UnlockPackage("cb_reforge_pack_1");
    // Far more than the 24-hour window passes, yet the countdown stays full because no popup has
    // been shown to start it.
    Advance(100);
    EXPECT_FALSE(limited->IsExpired("cb_reforge_pack_1"));
    EXPECT_EQ(PackageClock::FormatHours(*limited->GetRemainingTime("cb_reforge_pack_1")), "24:00:00");
    EXPECT_EQ(limited->GetProductData("cb_reforge_pack_1")->discountLabel, 30);

    limited->UnlockPackage("cb_reforge_equippromotion_pack_1");
    EXPECT_TRUE(limited->IsPromotionTrackActive());
    // Both offers are unlocked at this point. The display list is reduced to the promotion, while
    // the active list still holds two, so callers must pick the list that fits their screen.
    EXPECT_EQ(limited->GetDisplayProductIds(), std::vector<std::string>{"cb_reforge_equippromotion_pack_1"});
    EXPECT_EQ(limited->GetActiveProductIds().size(), 2u) << "the tabs still list the hidden offer";

    // Showing the popup starts this product's window alone: after 23.5 hours it has 30 minutes
    // left, while the normal offer, whose popup was not shown, still has its full 24 hours.
    limited->MarkUnlockPopupShown("cb_reforge_equippromotion_pack_1", true);
    Advance(23.5);
    EXPECT_EQ(PackageClock::FormatHours(*limited->GetRemainingTime("cb_reforge_equippromotion_pack_1")),
              "00:30:00");
    EXPECT_EQ(PackageClock::FormatHours(*limited->GetRemainingTime("cb_reforge_pack_1")), "24:00:00");
}

TEST(PackageClock, CountdownsKeepTheirHoursAndTrailingDigitsNameThePack) {
    using engine::TimeSpan;
    // Hours are not carried into days: 26 hours stay 26, and 309 seconds become 5 minutes and 9
    // seconds. Past 99 hours the field simply grows wider, and a negative span is shown as zero.
    EXPECT_EQ(PackageClock::FormatHours(TimeSpan::FromHours(26) + TimeSpan::FromSeconds(309)), "26:05:09");
    EXPECT_EQ(PackageClock::FormatHours(TimeSpan::FromHours(100) + TimeSpan::FromSeconds(5)), "100:00:05");
    EXPECT_EQ(PackageClock::FormatHours(TimeSpan::FromSeconds(-4)), "00:00:00");
    // Leading zeros are accepted. The second argument comes back when the id ends without digits,
    // and also when the digits do not fit a 32-bit integer, as with 99999999999.
    EXPECT_EQ(PackageClock::TrailingNumber("cb_package_new_007", 0), 7);
    EXPECT_EQ(PackageClock::TrailingNumber("cb_package_new_", -1), -1);
    EXPECT_EQ(PackageClock::TrailingNumber("cb_99999999999", -1), -1);
}

// Adds the manager that decides which reforge offer is due; the unlock state itself is still read
// from the limited manager. The base constructor has already started that one when this
// constructor runs.
class ReforgeTest : public LimitedPackageTest {
protected:
    ReforgeTest() {
        auto config = std::make_shared<ReforgePackageConfigSO>();
        config->_minOwnedRarityGate = EquipmentRarity::Common;
        auto entry = [&](std::string id, int32_t numbering, EReforgeUnlockCondition condition,
                         int32_t threshold) {
            ReforgeUnlockEntry e;
            e.productId = std::move(id);
            e.numbering = numbering;
            e.condition = condition;
            e.threshold = threshold;
            config->_unlockEntries.push_back(e);
        };
        // The second argument ranks the offers: when both conditions hold, the entry numbered 5
        // displaces the one numbered 2.
        entry("cb_reforge_pack_1", 2, EReforgeUnlockCondition::CumulativeRefineCount, 10);
        entry("cb_reforge_pack_2", 5, EReforgeUnlockCondition::SessionRefineStoneSpent, 500);
        // Both managers receive the same object, so they judge offers by the same entries. A test
        // that swaps the config has to set it on both.
        limited->SetReforgeConfig(config);
        reforge = Create<ReforgePackageManager>(326);
        reforge->SetConfig(config);
        Start(reforge);
    }
    // The cost is per refine, so Refine(2, 300) spends 600 stones. With the default cost of 0 a
    // refine still raises the cumulative count but adds nothing to the session's spending.
    void Refine(int times, int32_t cost = 0) {
        for (int i = 0; i < times; ++i) {
            EquipmentRefineExecutedEventData refine;
            refine.ReforgeCost = cost;
            reforge->OnRefineExecuted(refine);
        }
    }

    engine::Ref<ReforgePackageManager> reforge;
};

TEST_F(ReforgeTest, TheHighestSatisfiedNumberingIsOfferedAndTheOtherWaitsForIt) {
    Refine(9);
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_1"));
    Refine(1);
    EXPECT_TRUE(limited->IsUnlocked("cb_reforge_pack_1"));
    // Reading the popup also uses it up, so a caller that drops the result loses that popup.
    EXPECT_TRUE(reforge->RefreshForLobbyReturnAndConsumePopup());
    EXPECT_FALSE(reforge->RefreshForLobbyReturnAndConsumePopup()) << "the popup is due once";

    // Two refines at 300 pass the threshold of 500, and numbering 5 outranks numbering 2. The
    // lower offer is closed rather than kept open beside it.
    Refine(2, 300);
    EXPECT_TRUE(limited->IsUnlocked("cb_reforge_pack_2")) << "600 stones in one sitting";
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_1")) << "outranked: its period ends";

    limited->PurchasePackage("cb_reforge_pack_2", false);
    EXPECT_TRUE(limited->IsUnlocked("cb_reforge_pack_1")) << "the lower offer comes back";
    EXPECT_EQ(reforge->GetSaveData()->activeNormalProductId, "cb_reforge_pack_1");
}

TEST_F(ReforgeTest, AConsumedOfferNeedsItsConditionAnewAndClosingTheScreenRestartsTheSession) {
    Refine(10);
    // Starts the 24-hour window, so 25 hours later the offer is over and the refresh closes it.
    limited->MarkUnlockPopupShown("cb_reforge_pack_1", true);
    Advance(25);
    reforge->RefreshTracksForDisplay();
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_1")) << "its window ran out";
    // Nineteen refines have been made in all, but the ten that opened the first offer are used up,
    // so nine new ones are not enough.
    Refine(9);
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_1"));

    // Together 300 and 250 would pass the threshold of 500. Closing the tab resets the session's
    // sum, so the second refine starts again at 250.
    Refine(1, 300);
    reforge->OnRefineTabClosed();
    Refine(1, 250);
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_2")) << "the screen closed between the two";
}

TEST_F(ReforgeTest, AnOfferShownBeforeComesBackOnlyByItsRollAndWaitsADayAfterAFailedOne) {
    // The copy keeps the unlock entries and changes just the settings under test. Because the
    // managers share the pointer, the later edit of the chance reaches them without another
    // SetConfig.
    auto config = std::make_shared<ReforgePackageConfigSO>(*limited->GetReforgeConfig());
    config->_reShowPopupChancePercent = 0;
    config->_reShowFailCooldownHours = 0;
    limited->SetReforgeConfig(config);
    reforge->SetConfig(config);
    Refine(10);
    limited->MarkUnlockPopupShown("cb_reforge_pack_1", true);
    limited->PurchasePackage("cb_reforge_pack_2", false);  // out of the way of the other entry
    Advance(25);
    reforge->RefreshTracksForDisplay();
    // The condition is met again, but this offer has been shown before, so its return depends on
    // the roll, and the failed roll starts the cooldown.
    Refine(10);
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_1")) << "a chance of 0 never re-offers";
    const int64_t until = reforge->GetSaveData()->GetReShowCooldownUntil("cb_reforge_pack_1");
    EXPECT_EQ(until - PackageClock::NowSeconds(), 24 * 3600) << "0 hours of cooldown mean 24";

    config->_reShowPopupChancePercent = 100;
    Refine(1);
    EXPECT_FALSE(limited->IsUnlocked("cb_reforge_pack_1")) << "no roll during the cooldown";
    // The cooldown is over exactly at its stored time. One more refine is enough to trigger the
    // roll, since the progress made before the cooldown still satisfies the condition.
    Advance(24);
    Refine(1);
    EXPECT_TRUE(limited->IsUnlocked("cb_reforge_pack_1")) << "a chance of 100 always re-offers";
}

TEST_F(ReforgeTest, PromotionAndDungeonOffersAnswerTheirOwnEventsAndAnEndedPromotionLetsTheHiddenOneOut) {
    auto config = std::make_shared<ReforgePackageConfigSO>();
    config->_minOwnedRarityGate = EquipmentRarity::Common;
    // One entry per track: levelled keeps the default track, promotion answers acquired gear and
    // dungeon answers a sweep. They can therefore be unlocked side by side, unlike two entries of
    // the same track.
    ReforgeUnlockEntry levelled, promotion, dungeon;
    levelled.productId = "cb_reforge_pack_1";
    levelled.condition = EReforgeUnlockCondition::CumulativeRefineCount;
    levelled.threshold = 1;
    levelled.minPlayerLevel = 20;
    promotion.productId = "cb_reforge_equippromotion_pack_1";
    promotion.track = EReforgeTrack::Promotion;
    promotion.condition = EReforgeUnlockCondition::AcquireRarity;
    promotion.minRarity = EquipmentRarity::Epic;
    dungeon.productId = "cb_reforge_pack_2";
    dungeon.track = EReforgeTrack::LuckyDungeon;
    dungeon.condition = EReforgeUnlockCondition::LuckyDungeonStageClear;
    dungeon.threshold = 12;
    config->_unlockEntries = {levelled, promotion, dungeon};
    limited->SetReforgeConfig(config);
    reforge->SetConfig(config);

    Refine(1);
    EXPECT_FALSE(limited->IsUnlocked(levelled.productId)) << "level 1 is below the entry's gate";
    EquipmentAcquiredEventData gear;
    // Epic meets the required rarity, so the missing FromPromotion flag is the sole reason that
    // the first event unlocks nothing.
    gear.Rarity = EquipmentRarity::Epic;
    reforge->OnEquipmentAcquired(gear);
    EXPECT_FALSE(limited->IsUnlocked(promotion.productId)) << "gear that no promotion made";
    gear.FromPromotion = true;
    reforge->OnEquipmentAcquired(gear);
    EXPECT_TRUE(limited->IsUnlocked(promotion.productId));
    EXPECT_TRUE(reforge->RefreshForLobbyReturnAndConsumePopup());
    limited->MarkUnlockPopupShown(promotion.productId, true);

    // The threshold of 12 is compared with the stage number inside its mode: 6012 has the right
    // number in the wrong mode, 5011 is one short, and 5012 matches.
    for (int32_t stage : {6012, 5011}) reforge->OnLuckyDungeonSwept(LuckyDungeonSweepEventData(stage));
    EXPECT_FALSE(limited->IsUnlocked(dungeon.productId)) << "another mode's stage, or one too low";
    reforge->OnLuckyDungeonSwept(LuckyDungeonSweepEventData(5012));
    EXPECT_TRUE(limited->HasNewlyUnlockedLuckyDungeonReforgePackage());
    EXPECT_TRUE(reforge->RefreshLuckyDungeonForLobbyAndConsumePopup());

    // Level 20 equals the gate, which shows the minimum to be inclusive. A further refine event
    // then brings the unlock.
    profile->CurrentLevel = 20;
    Refine(1);
    EXPECT_TRUE(limited->IsUnlocked(levelled.productId));
    EXPECT_FALSE(limited->HasNewlyUnlockedReforgePackage()) << "hidden behind the running promotion";
    // This refresh runs while the promotion still hides the normal offer, and it must not use up
    // that offer's popup: the next refresh still has to report it as due.
    reforge->RefreshForLobbyReturnAndConsumePopup();
    // The promotion's window began at its popup above, so 25 hours end it. The hidden offer has
    // been unlocked just as long but has not expired, as its own popup has not been shown.
    Advance(25);
    EXPECT_TRUE(reforge->RefreshForLobbyReturnAndConsumePopup())
        << "the promotion ended: the hidden offer is due";
    EXPECT_FALSE(limited->IsExpired(levelled.productId)) << "its window waits for its own popup";
}

}  // namespace
}  // namespace cb::testing
