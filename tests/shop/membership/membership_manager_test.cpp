// The membership service over the four test rows, the real wallet and save service, and a server
// clock that the tests move: activation and extension, permanent memberships replacing their
// time-limited ones, benefits, the daily reward and the expiry check.
#include <gtest/gtest.h>

#include "core/managers/cb_constants.h"
#include "lobby/badges/red_dot_manager.h"
#include "player/player_fixture.h"
#include "shop/membership/membership_badges.h"
#include "shop/membership/membership_manager.h"
#include "shop/membership/membership_rows.h"

namespace cb::testing {
namespace {

// Four products in two tiers: the first two run for a limited time, the last two are permanent,
// and buying cb_membership_3 replaces cb_membership_1.
const std::string kVip = "cb_membership_1";
const std::string kVvip = "cb_membership_2";
const std::string kVipForever = "cb_membership_3";
const std::string kVvipForever = "cb_membership_4";
// The expiry check runs once a minute of game time.
constexpr int kExpiryCheckFrames = 61 * 60;

class MembershipTest : public PlayerTest {
protected:
    MembershipTest() {
        // The account, the manager and its rows are prepared before StartUp(). The manager is
        // initialised only at the very end, when the clock already shows the test's time.
        server->newAccount = true;
        membership = engine::Ref<MembershipManager>(root->CreateManager<MembershipManager>(298, false));
        membership->SetTables(MembershipRows());
        StartUp();
        // The fixture's own synchronisation must not land after the test's clock.
        RunUntilDone(clock->WaitForSyncAsync());
        clock->ApplyServerTime(now);
        RunUntilDone(membership->InitializeAsync());
    }

    // Steps at most 60 frames for the task to finish. False means refused or still unfinished; the
    // result is read only when the task is done.
    bool Buy(const std::string& productId) {
        auto task = membership->ActivateMembershipAsync(productId);
        for (int i = 0; i < 60 && !task.IsDone(); ++i) Frames(1);
        return task.IsDone() && task.Result();
    }
    bool Claim(const std::string& productId) {
        auto task = membership->ClaimDailyMembershipRewardAsync(productId);
        for (int i = 0; i < 60 && !task.IsDone(); ++i) Frames(1);
        return task.IsDone() && task.Result();
    }
    // Moves the expected time together with the server clock, so after a jump now.AddDays(30)
    // counts from the new moment.
    void MoveClock(double days) {
        now = now.AddDays(days);
        clock->ApplyServerTime(now);
    }
    // Finds a record whether or not it is still running, and gives null when there is none. The
    // pointer leads into the manager's own list, so the tests fetch it again after each purchase,
    // claim or load and do not keep it.
    const ActiveMembershipData* Record(const std::string& productId) {
        for (const auto& entry : membership->ActiveMemberships)
            if (entry.ProductId == productId) return &entry;
        return nullptr;
    }

    // Noon, so that half a day forward lands exactly on the next UTC midnight, where the daily
    // reward opens again.
    engine::DateTime now = engine::DateTime::Make(2026, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc);
    engine::Ref<MembershipManager> membership;
};

TEST_F(MembershipTest, APurchaseStartsAPeriodThatABuyAgainLengthensAndAnExpiryRestarts) {
    EXPECT_FALSE(Buy("cb_no_such_product"));
    ASSERT_TRUE(Buy(kVip));
    EXPECT_TRUE(membership->IsMembershipActive(kVip));
    EXPECT_EQ(Record(kVip)->ExpirationTime, now.AddDays(30));
    // The second purchase is added to the end of the first period and not to the present: 30 + 30
    // = 60 days.
    ASSERT_TRUE(Buy(kVip));
    EXPECT_EQ(Record(kVip)->ExpirationTime, now.AddDays(60));

    MoveClock(61);
    // No frames run after the jump, so the answer cannot wait for the expiry check; it has to
    // follow from the expiry time itself.
    EXPECT_FALSE(membership->IsMembershipActive(kVip));
    EXPECT_FALSE(membership->HasSpeedUnlock());
    ASSERT_TRUE(Buy(kVip));
    EXPECT_EQ(Record(kVip)->ExpirationTime, now.AddDays(30)) << "an expired membership starts afresh";
    EXPECT_TRUE(membership->CanClaimDailyReward(kVip));
    EXPECT_TRUE(membership->HasEverPurchasedTimeLimited(kVip));
}

// The sale product names no row: the store's grant of it must still give the VVIP 30 days, once.
TEST_F(MembershipTest, TheVvipSaleGrantsTheVvipTimeLimitedMembershipOnce) {
    ASSERT_TRUE(Buy(std::string(CBConstants::DISCOUNT_VVIP_SALE)));
    ASSERT_TRUE(Record(kVvip));
    EXPECT_EQ(Record(kVvip)->ExpirationTime, now.AddDays(30));
    EXPECT_TRUE(membership->HasVVIP());
    EXPECT_TRUE(membership->HasEverPurchasedTimeLimited(kVvip));
}

TEST_F(MembershipTest, APermanentMembershipReplacesItsTimeLimitedOneAndCountsOnceForItsTier) {
    ASSERT_TRUE(Buy(kVip));
    // The time-limited VIP is worth 10 and the permanent one 15. Holding both must give 15, not
    // 25, so a tier contributes a single amount.
    EXPECT_EQ(membership->GetTotalStaminaLimitIncrease(), 10);
    ASSERT_TRUE(Buy(kVipForever));
    EXPECT_FALSE(membership->IsMembershipActive(kVip));
    EXPECT_TRUE(membership->HasEverPurchasedTimeLimited(kVip));
    EXPECT_EQ(membership->GetTotalStaminaLimitIncrease(), 15);
    // Membership days make the time-limited record current again; the tier still counts once.
    ASSERT_TRUE(membership->ActivateMembershipByDays(ECurrencyType::VIPMembershipDay, 7));
    EXPECT_EQ(membership->GetTotalStaminaLimitIncrease(), 15);
    ASSERT_TRUE(Buy(kVvip));
    // VVIP is a separate tier, and its 20 is added to the 15 of VIP.
    EXPECT_EQ(membership->GetTotalStaminaLimitIncrease(), 35);
    // Refused because no days are given; the next call is refused because gems are not a currency
    // of membership days.
    EXPECT_FALSE(membership->ActivateMembershipByDays(ECurrencyType::VVIPMembershipDay, 0));
    EXPECT_FALSE(membership->ActivateMembershipByDays(ECurrencyType::Gem, 7));
}

// The purchases add up within one account, so each value has to come from the best membership held
// at that point: 1 for the permanent VIP, 2 once VVIP joins it, 4 after the permanent VVIP. Ad
// removal arrives with VVIP and not with VIP.
TEST_F(MembershipTest, TheAppliedPassTypeFollowsTheBestTier) {
    EXPECT_EQ(membership->GetAppliedPassType(), 0);
    ASSERT_TRUE(Buy(kVipForever));
    EXPECT_EQ(membership->GetAppliedPassType(), 1);
    EXPECT_FALSE(membership->HasAdRemoval());
    ASSERT_TRUE(Buy(kVvip));
    EXPECT_EQ(membership->GetAppliedPassType(), 2);
    EXPECT_TRUE(membership->HasAdRemoval());
    ASSERT_TRUE(Buy(kVvipForever));
    EXPECT_EQ(membership->GetAppliedPassType(), 4);
    EXPECT_TRUE(membership->HasTripleSpeedUnlock());
}

TEST_F(MembershipTest, TheDailyRewardPaysOncePerServerDayUntilTheMembershipEnds) {
    ASSERT_TRUE(Buy(kVip));
    // Read after the purchase, so that the difference shows the daily reward alone, 50 gems a
    // claim.
    const int32_t gems = wallet->GetCurrency(ECurrencyType::Gem);
    ASSERT_TRUE(Claim(kVip));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 50);
    EXPECT_FALSE(membership->CanClaimDailyReward(kVip));
    EXPECT_FALSE(Claim(kVip));
    // The next claim opens at the start of the next server day and not 24 hours later: claimed at
    // noon on the 10th, it opens at 00:00 on the 11th.
    EXPECT_EQ(membership->GetNextClaimTime(kVip), now.Date().AddDays(1));

    // Upgrading the same day does not pay the tier twice.
    ASSERT_TRUE(Buy(kVipForever));
    EXPECT_FALSE(membership->CanClaimDailyReward(kVipForever));

    MoveClock(0.5);  // past midnight UTC
    EXPECT_TRUE(membership->CanClaimDailyReward(kVipForever));
    ASSERT_TRUE(Claim(kVipForever));
    // Two claims on two days make 2 x 50; the upgrade in between added nothing.
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gem), gems + 100);
}

// Membership days among the rewards start another membership while the claim is under way.
TEST_F(MembershipTest, ADailyRewardOfMembershipDaysStillMarksTheClaim) {
    std::vector<MembershipDataSO> rows = MembershipRows();
    // Row 1 is the VVIP product bought below. Its third reward becomes 3 VIP days, so claiming
    // VVIP creates a VIP record that ends three days from now.
    rows[1].currencyType3 = ECurrencyType::VIPMembershipDay;
    rows[1].currencyAmount3 = 3;
    membership->SetTables(rows);
    ASSERT_TRUE(Buy(kVvip));
    ASSERT_TRUE(Claim(kVvip));
    ASSERT_NE(Record(kVip), nullptr);
    EXPECT_EQ(Record(kVip)->ExpirationTime, now.AddDays(3));
    EXPECT_FALSE(membership->CanClaimDailyReward(kVvip)) << "the claim is marked on the record";
}

TEST_F(MembershipTest, TheExpiryCheckMarksEndedMembershipsAndDropsThemAWeekLater) {
    ASSERT_TRUE(Buy(kVvip));
    // One day past the 30-day period: the check switches the record off but keeps it.
    MoveClock(31);
    Frames(kExpiryCheckFrames);
    ASSERT_NE(Record(kVvip), nullptr);
    EXPECT_FALSE(Record(kVvip)->IsActive);
    EXPECT_FALSE(membership->CanClaimDailyReward(kVvip));
    // Now 39 days after the purchase and 9 after the end, which is past the week for which an
    // ended record is kept.
    MoveClock(8);
    Frames(kExpiryCheckFrames);
    EXPECT_EQ(Record(kVvip), nullptr);
}

TEST_F(MembershipTest, ASavedRecordRoundTripsAndDropsProductsWithoutARow) {
    ASSERT_TRUE(Buy(kVip));
    ASSERT_TRUE(Claim(kVip));
    auto saved = membership->GetMembershipDataForSave();
    // A product id that has no row in the table; loading must skip it and keep the VIP record
    // beside it.
    saved->activeMemberships.push_back({"cb_membership_vip_sale", 1, 2, true, false, 0});
    // Emptied first, so that what is found afterwards can only have come from the saved data.
    membership->ActiveMemberships.clear();
    membership->LoadFromSaveData(saved.get());
    ASSERT_EQ(membership->ActiveMemberships.size(), 1u);
    EXPECT_EQ(Record(kVip)->ExpirationTime, now.AddDays(30));
    EXPECT_FALSE(membership->CanClaimDailyReward(kVip)) << "the claim time is kept";
}

// The membership screen's claim badges: a held membership's badge and its group's follow the
// claim, a permanent one lights its time-limited counterpart, and any other is switched off.
TEST_F(MembershipTest, TheClaimBadgesFollowEachHeldMembershipAndSwitchTheOthersOff) {
    auto* dots = engine::Node::Create("Badges")->AddComponent<RedDotManager>();
    dots->BuildTreeForTest(nullptr);
    // This local name hides the fixture's manager of the same name. Buy() and Claim() still work
    // on that manager, while the calls below go to the badges.
    auto* membership = FeatureBadges::In<MembershipBadges>(dots);
    ASSERT_TRUE(membership);
    const std::vector<std::string> ids = {"Lobby.Membership.Item1",      "Lobby.Membership.Item2",
                                          "Lobby.Membership.Item3",      "Lobby.Membership.Item4",
                                          "Lobby.Membership.VIPClaimed", "Lobby.Membership.VVIPClaimed"};
    for (const std::string& id : ids) dots->CreateNodeHierarchy(id);
    dots->SetRedDotActive("Lobby.Membership.Item2", true);  // left over from a membership since expired
    // Collects the lit badges in the order of ids, so the expected lists have to follow that order
    // too.
    const auto lit = [&] {
        std::vector<std::string> on;
        for (const std::string& id : ids)
            if (dots->IsRedDotActive(id)) on.push_back(id);
        return on;
    };

    ASSERT_TRUE(Buy(kVipForever));
    membership->CheckMembershipRewardAvailability();
    // Item3 is the permanent VIP itself, Item1 its time-limited counterpart and VIPClaimed their
    // group. Item2, lit by hand above, must have gone out, and the parent is lit through its
    // children.
    EXPECT_EQ(lit(), (std::vector<std::string>{"Lobby.Membership.Item1", "Lobby.Membership.Item3",
                                               "Lobby.Membership.VIPClaimed"}));
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Membership"));

    ASSERT_TRUE(Claim(kVipForever));
    membership->CheckMembershipRewardAvailability();
    // After the claim nothing is left to collect, so the counterpart and the group go out with the
    // badge, and the parent follows them.
    EXPECT_TRUE(lit().empty());
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Membership"));
}

}  // namespace
}  // namespace cb::testing
