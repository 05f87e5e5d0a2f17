// The windowed, stage-clear, power-up and newbie packages: the window's roll (its end inside it,
// missed periods skipped at once, a period of no length that no longer hangs the game), the chain's
// offer and its limits, the forced high-tier clear offers, the young-account offer's tests and its
// day of quiet, and newbie days that become claimable one by one and are claimed together.
#include <gtest/gtest.h>

#include "player/currency/currency_manager.h"
#include "shop/packages/clear_package_manager.h"
#include "shop/packages/enchant_package_manager.h"
#include "shop/packages/gem_package_manager.h"
#include "shop/packages/newbie_package_manager.h"
#include "shop/packages/package_clock.h"
#include "shop/packages/package_fixture.h"
#include "shop/packages/revival_package_manager.h"
#include "shop/packages/screens/clear_package_item.h"

namespace cb::testing {
namespace {

using engine::TimeSpan;

// With the defaults one period lasts 48 hours, 36 open and 12 of cooldown. A purchase limit of 0
// means no limit, and prev names the pack that must be bought first.
RevivalPackageData Revival(std::string id, int32_t limit, std::string prev = {}, int32_t active = 36,
                           int32_t cooldown = 12) {
    RevivalPackageData row;
    row.productId = std::move(id);
    row.currencyType1 = ECurrencyType::Gem;
    row.amount1 = 100;
    row.prevProductID = std::move(prev);
    row.activeHours = active;
    row.cooldownHours = cooldown;
    row.purchaseLimit = limit;
    return row;
}

TEST_F(PackageTest, AWindowKeepsItsEndAndSkipsTheMissedPeriodsInOneRoll) {
    auto revival = Create<RevivalPackageManager>(339);
    revival->SetRows({Revival("cb_revival_a", 1), Revival("cb_revival_b", 0, "cb_revival_a")});
    Start(revival);
    EXPECT_FALSE(revival->IsIconActive()) << "not activated";
    revival->EnsureDevWindow();
    const engine::DateTime start = now;
    ASSERT_EQ(revival->GetCurrentPackage()->productId, "cb_revival_a");
    // The clock stands exactly on the end, which still belongs to this window, unlike the end of a
    // limited package's window.
    Advance(36);
    EXPECT_TRUE(revival->IsIconActive()) << "the end is inside the window";
    // Hour 40 lies in the cooldown. The start has already moved to hour 48, so a stored start can
    // lie in the future and the icon has to stay off until then.
    Advance(4);
    EXPECT_FALSE(revival->IsIconActive());
    EXPECT_EQ(revival->GetStartTime(), start.AddHours(48)) << "rolled into a window that starts later";
    // The clock reaches hour 100, past the whole period that began at hour 48. The next query
    // rolls straight to the one starting at 96, which closes at 132 and leaves 32 hours.
    Advance(60);
    revival->GetCurrentPackage();
    EXPECT_EQ(revival->GetStartTime(), start.AddHours(96)) << "one roll over the whole absence";
    EXPECT_TRUE(revival->IsWithinActiveWindow());
    EXPECT_EQ(PackageClock::FormatHours(revival->GetRemainingTime()), "32:00:00");

    // The limit of 1 is now used up, so the offer moves on to the pack that names this one as its
    // predecessor.
    revival->HandlePurchaseComplete("cb_revival_a");
    EXPECT_EQ(revival->GetCurrentPackage()->productId, "cb_revival_b") << "its successor is unlocked";
    revival->HandlePurchaseComplete("cb_revival_b");
    EXPECT_EQ(revival->GetCurrentPackage()->productId, "cb_revival_b") << "no limit: offered again";
    EXPECT_EQ(revival->GetPurchaseCount("cb_revival_a"), 1);
}

TEST_F(PackageTest, APeriodOfNoLengthRollsByTheDefaultHoursInsteadOfForever) {
    auto gems = Create<GemPackageManager>(325);
    // The row sets no hours, so its window ends at the moment it opens. Rolling by a length of
    // zero would never get past the present time.
    GemPackageSO row;
    row.index = 1;
    row.productId = "cb_gem_zero";
    row.currencyType = ECurrencyType::Gem;
    row.amount = 10;
    // The same row is passed twice to show that a purchase grants a repeated id once: 10 gems, not
    // 20.
    gems->SetRows({row, row});
    Start(gems);
    gems->EnsureDevWindow();
    Advance(1);
    EXPECT_FALSE(gems->IsIconActive()) << "a window of no hours has passed";
    Advance(1000);
    // That this call returns at all shows that the roll ends, and the new window has the default
    // length of 24 hours.
    EXPECT_TRUE(gems->GetCurrentPackage());
    EXPECT_EQ(gems->GetEndTime() - gems->GetStartTime(), TimeSpan::FromHours(24));

    const int32_t before = wallet->GetCurrency(ECurrencyType::Gem);
    gems->HandlePurchaseComplete("cb_gem_zero");
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), before + 10) << "a doubled id is granted once";
    EXPECT_EQ(gems->GetPurchaseCount("cb_gem_zero"), 1);
}

// A chipId of 0 marks a row that gives currency; any row built here has an amount of 100.
ClearPackageRewardData Clear(std::string id, int32_t stage, std::string currency, int32_t chip = 0) {
    ClearPackageRewardData row;
    row.productId = std::move(id);
    row.requiredStageId = stage;
    row.currencyType = std::move(currency);
    row.amount = 100;
    row.chipId = chip;
    return row;
}

TEST_F(PackageTest, HighTierClearPackagesAreForcedTenStagesOnLowestFirstAndEachOnce) {
    auto clear = Create<ClearPackageManager>(325);
    // The stages are out of order on purpose, so that the lowest-first rule cannot pass by
    // following the table. 2060 and 2059 lie on either side of the high tier's lower limit.
    clear->SetRows({Clear("cb_clear_a", 2005, "Gem"), Clear("cb_clear_b", 2080, "Gem"),
                    Clear("cb_clear_c", 2060, "Gem"), Clear("cb_clear_d", 2059, "Gem")});
    Start(clear);
    // Clearing 2069 unlocks the packs of 2005, 2060 and 2059, but the forced offer for 2060 needs
    // ten stages more, so it is due from 2070 and there is none yet.
    profile->AddStageClearRecord(2069, 100, true);
    EXPECT_EQ(clear->GetPurchasablePackages(),
              (std::vector<std::string>{"cb_clear_a", "cb_clear_c", "cb_clear_d"}));
    EXPECT_TRUE(clear->HasNewlyUnlockedPackage());
    EXPECT_EQ(clear->GetNextHighTierForcedProductId(), "");
    // Now 2060 and 2080 are both at least ten stages behind, and the lower one goes first. Showing
    // its popup removes it from the queue; buying the other removes that one too.
    profile->AddStageClearRecord(2090, 100, true);
    EXPECT_EQ(clear->GetNextHighTierForcedProductId(), "cb_clear_c");
    clear->MarkHighTierForcedPopupShown("cb_clear_c");
    EXPECT_EQ(clear->GetNextHighTierForcedProductId(), "cb_clear_b");
    clear->PurchasePackage("cb_clear_b", false);
    EXPECT_EQ(clear->GetNextHighTierForcedProductId(), "") << "2059 is below the high tier";
    clear->MarkAllNewlyUnlockedPopupsShown();
    EXPECT_FALSE(clear->HasNewlyUnlockedPackage());
}

TEST_F(PackageTest, AClearRowOfBothAChipAndACurrencyGivesOnlyTheChip) {
    auto clear = Create<ClearPackageManager>(325);
    // Two rows make up one pack. The first carries a chip as well as Gem, and the chip takes
    // precedence, so the gems stay unchanged while the Gold row still pays its 100.
    clear->SetRows({Clear("cb_clear_a", 2001, "Gem", 52001), Clear("cb_clear_a", 2001, "Gold")});
    Start(clear);
    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);
    clear->PurchasePackage("cb_clear_a", false);
    clear->PurchasePackage("cb_clear_a", false);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 100) << "once";
    EXPECT_TRUE(clear->IsPurchased("cb_clear_a"));
}

TEST_F(PackageTest, TheEnchantOfferRunsItsWindowAndAClosedPopupQuietsTheRestOfTheDay) {
    auto enchant = Create<EnchantPackageManager>(339);
    EnchantPackageRaw row;
    row.index = 1;
    row.productId = "cb_enchant_a";
    row.requiredStageId = 2006;
    row.activeHours = 72;
    row.currencyType = ECurrencyType::Gold;
    row.amount = 500;
    enchant->SetRows({row});
    Start(enchant);
    EXPECT_FALSE(enchant->IsActive());
    enchant->TryActivate(2010);
    EXPECT_FALSE(enchant->IsActive()) << "no account age without a server";
    // The account-age rule is played on the real game; here the window and the popups.
    enchant->GetSaveData()->hasActivated = true;
    // Times are saved in the stored form, so they must pass through ToStored. The start, the end
    // and the activation flag together stand in for a real activation.
    enchant->GetSaveData()->activatedTimeBinary = PackageClock::ToStored(now);
    enchant->GetSaveData()->endTimeBinary = PackageClock::ToStored(now.AddHours(72));
    EXPECT_TRUE(enchant->ShouldShowFirstPopup());
    EXPECT_EQ(PackageClock::FormatHours(enchant->GetRemainingTime()), "72:00:00");
    enchant->MarkPopupClosed();
    EXPECT_FALSE(enchant->ShouldShowFirstPopup()) << "suppressed for the day";
    Advance(12);
    EXPECT_TRUE(enchant->ShouldShowFirstPopup()) << "a new server day";
    // Of the 72 hours, 12 and 36 have passed, which leaves the 24 at which the reminder is due,
    // limit included.
    Advance(36);
    EXPECT_TRUE(enchant->ShouldShowEndingReminder()) << "exactly 24 hours left";
    Advance(25);
    EXPECT_FALSE(enchant->IsActive());
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);
    // The window closed an hour ago and the purchase is still honoured, so a payment that
    // completes late does not lose its goods. The repeat adds nothing.
    enchant->PurchasePackage("cb_enchant_a");
    enchant->PurchasePackage("cb_enchant_a");
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 500) << "granted after the window, once";
}

NewbiePackageRewardData Day(std::string id, int32_t day, int32_t amount) {
    NewbiePackageRewardData row;
    row.productId = std::move(id);
    row.days = day;
    row.currencyType = "Gem";
    row.amount = amount;
    return row;
}

// A locked stage-clear pack names its stage even when a translation breaks the format.
TEST(ClearPackageButton, ALockedPackNamesItsStageEvenThroughABrokenTranslation) {
    struct Case {
        std::optional<std::string> format;
        const char* shown;
    };
    // Both placeholder spellings receive the stage within its chapter, 10 for 2010. If the format
    // is malformed or names an argument that does not exist, the text is kept and the full id is
    // appended, so the player still sees a stage. With no format at all a fixed text is returned.
    const Case cases[] = {
        {"Clear stage {0}", "Clear stage 10"},
        {"Clear stage {arg1}", "Clear stage 10"},
        {"Clear stage {0", "Clear stage {0 2010"},
        {"Clear {1}", "Clear {1} 2010"},
        {std::nullopt, "Format Error"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearPackageItem::FormatStageRequired(c.format, 2010), c.shown)
            << c.format.value_or("none");
}

TEST(NewbiePackageOrder, TheTrailingDigitsOrderThePackagesAndOnlyTheFirstFourAreOffered) {
    EXPECT_EQ(NewbiePackageManager::GetPackageOrder("cb_package_new_3"), 3);
    EXPECT_EQ(NewbiePackageManager::GetPackageOrder("cb_package_new_007"), 7);
    // An id without trailing digits and one whose number overflows get the same kNoOrder, so
    // neither can pass for a low-numbered pack.
    EXPECT_EQ(NewbiePackageManager::GetPackageOrder("cb_package_new"), NewbiePackageManager::kNoOrder);
    EXPECT_EQ(NewbiePackageManager::GetPackageOrder("cb_99999999999"), NewbiePackageManager::kNoOrder);
}

TEST_F(PackageTest, NewbieDaysComeDueADayApartPileUpAndAreClaimedTogetherOnce) {
    auto newbie = Create<NewbiePackageManager>(325);
    // The days are listed as 1, 3, 2 to show that claims follow the table. Pack 5 lies beyond the
    // four on offer, and 9x does not end in a digit, so neither is unlocked.
    newbie->SetRows({Day("cb_package_new_1", 1, 1), Day("cb_package_new_1", 3, 100),
                     Day("cb_package_new_1", 2, 10), Day("cb_package_new_5", 1, 1),
                     Day("cb_package_new_9x", 1, 1)});
    Start(newbie);
    EXPECT_EQ(newbie->GetUnlockedProductIds(), std::vector<std::string>{"cb_package_new_1"});
    EXPECT_FALSE(newbie->IsAllPackagesPurchased());
    newbie->PurchasePackage("cb_package_new_1");
    EXPECT_EQ(newbie->GetClaimableDays("cb_package_new_1"), std::vector<int32_t>{1});
    // Day 1 is due at the purchase, day 2 after 24 hours and day 3 after 48, so all three are
    // waiting now.
    Advance(48);
    EXPECT_EQ(newbie->GetClaimableDays("cb_package_new_1"), (std::vector<int32_t>{1, 3, 2})) << "table order";

    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    server->batches.clear();
    std::vector<int32_t> claimed;
    newbie->OnRewardClaimed.Connect(root, [&](std::string, int32_t day) { claimed.push_back(day); });
    auto claim = newbie->ClaimAllAvailableRewards("cb_package_new_1", false);
    // Both claims are started before either is run to its end. The first marks the days as claimed
    // before it waits for its saves, so the second finds day 2 taken and pays nothing.
    auto again = newbie->ClaimDayReward("cb_package_new_1", 2, false);
    RunUntilDone(claim);
    RunUntilDone(again);
    EXPECT_TRUE(claim.Result());
    EXPECT_FALSE(again.Result()) << "the day was claimed before the first claim's saves";
    // The amounts 1, 100 and 10 differ in their digits, so the sum of 111 shows that each day was
    // paid exactly once.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 111);
    EXPECT_EQ(claimed, (std::vector<int32_t>{1, 3, 2}));
    // The packs that are not on offer were never bought, and they do not keep this from being
    // true.
    EXPECT_TRUE(newbie->IsAllPackagesCompleted());
    const std::vector<std::string> kinds = UploadedKinds();
    EXPECT_LT(FirstUpload(kinds, "currency"), FirstUpload(kinds, "newbiepackage"))
        << "the goods reach the server no later than the claimed days";
}

}  // namespace
}  // namespace cb::testing
