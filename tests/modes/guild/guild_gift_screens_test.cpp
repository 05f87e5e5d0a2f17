// The gift box's claim-all picks, the grade its opening plays, and the season's countdown.
#include <gtest/gtest.h>

#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "modes/guild/ui/gifts/guild_gift_box_popup.h"
#include "modes/guild/ui/gifts/guild_gift_reward_effect_popup.h"
#include "server/services/guild_records.h"

namespace cb {
namespace {

// Builds a gift line as the chat holds it. Passing no status leaves the line without its box, so
// only the gift's index is known.
GuildChatMessage GiftLine(int32_t giftIdx, std::optional<EGuildGiftStatus> status = EGuildGiftStatus::OPEN,
                          bool claimedByMe = false) {
    GuildChatMessage chat;
    chat.Type = EGuildChatMessageType::GIFT;
    chat.GiftIdx = giftIdx;
    if (status) {
        GuildGiftBox box;
        box.GiftIdx = giftIdx;
        box.Status = *status;
        box.ClaimedByMe = claimedByMe;
        chat.GiftBox = box;
    }
    return chat;
}

// Oldest chat gifts first, then the player's own; a box claimed or no longer open is left out, but
// only from the moment its line is met; none twice, and never more than fifty.
TEST(GuildGiftBoxTest, ClaimAllTakesOpenBoxesOldestFirstThenOwnOnesUpToFifty) {
    // Gift 1 is taken once despite its second line, 2 is depleted, and 3 has no box to rule it
    // out, so it is taken. Gift 4 is already claimed when first met, and its later open line
    // doesn't bring it back. Of the player's own, 9 is new, 5 is already picked, 2 stays ruled out
    // by its chat line, and 0 is no valid index.
    std::vector<GuildChatMessage> chats = {GiftLine(1),
                                           GiftLine(2, EGuildGiftStatus::DEPLETED),
                                           GiftLine(3, std::nullopt),
                                           GiftLine(4, EGuildGiftStatus::OPEN, true),
                                           GiftLine(1),
                                           GiftLine(5),
                                           GiftLine(4)};
    chats.push_back(GuildChatMessage{});  // a member's line
    EXPECT_EQ(GuildGiftBoxPopup::CollectClaimableGiftIdxs(chats, {9, 5, 2, 0}),
              (std::vector<int32_t>{1, 3, 5, 9}));
    // Seventy open gifts fill the limit with 1 to 50, so the own gift 71 is never reached: chat
    // gifts come first when there are too many.
    std::vector<GuildChatMessage> many;
    for (int32_t i = 1; i <= 70; ++i) many.push_back(GiftLine(i));
    const std::vector<int32_t> first = GuildGiftBoxPopup::CollectClaimableGiftIdxs(many, {71});
    ASSERT_EQ(first.size(), 50u);
    EXPECT_EQ(first.front(), 1);
    EXPECT_EQ(first.back(), 50);
}

// Only successful results that carry a gift count. In the first set grade 2 wins and gives Mythic,
// and the result without a gift is passed over.
TEST(GuildGiftBoxTest, TheOpeningPlaysTheBrightestGradeTaken) {
    auto result = [](bool success, std::optional<int32_t> grade) {
        GuildClaimGiftMultiResult r;
        r.success = success;
        if (grade) {
            GuildGiftDoc doc;
            doc.grade = *grade;
            r.gift = doc;
        }
        return r;
    };
    GuildClaimGiftMultiResponse data;
    data.results = {result(true, 0), result(true, 2), result(false, 1), result(true, std::nullopt)};
    EXPECT_EQ(GuildGiftBoxPopup::ResolveHighestGrade(data), ERelicGrade::Mythic);
    // The failed result of grade 2 must not raise the outcome, and the successful one has a grade
    // below the range, so the lowest opening, Epic, is played.
    data.results = {result(false, 2), result(true, -1)};
    EXPECT_EQ(GuildGiftBoxPopup::ResolveHighestGrade(data), ERelicGrade::Epic);
    // A grade above the known range also falls back to Epic and isn't taken as the highest.
    data.results = {result(true, 7)};
    EXPECT_EQ(GuildGiftBoxPopup::ResolveHighestGrade(data), ERelicGrade::Epic);
}

// The same three numbers mean different things depending on the key. From a day up they are days,
// hours and minutes, so 26 h 5 min is 1, 2, 5. Below a day they are hours, minutes and seconds, so
// 5, 3, 9.
TEST(GuildGiftBoxTest, TheSeasonCountdownShowsDaysOrTheClock) {
    using engine::TimeSpan;
    using C = GuildGiftBoxPopup::Countdown;
    EXPECT_EQ(GuildGiftBoxPopup::SeasonCountdown(TimeSpan::FromSeconds(26 * 3600 + 5 * 60)),
              (C{"expires_in_format", 1, 2, 5}));
    EXPECT_EQ(GuildGiftBoxPopup::SeasonCountdown(TimeSpan::FromSeconds(5 * 3600 + 3 * 60 + 9)),
              (C{"expires_in_time_format", 5, 3, 9}));
}

// The box starts without an expiry and is claimable. The limit is inclusive, so a box whose expiry
// equals the current time has already expired. Claimed is checked ahead of expired, since the last
// step changes only that flag and leaves the expiry in place.
TEST(GuildGiftBoxTest, ASentBoxIsClaimedExpiredOrClaimable) {
    GuildGiftBox box;
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    EXPECT_EQ(GuildGiftSlot::StateOf(box, now), GuildGiftSlot::GuildGiftSentState::UnclaimedActive);
    box.ExpiresAt = now;
    EXPECT_EQ(GuildGiftSlot::StateOf(box, now), GuildGiftSlot::GuildGiftSentState::Expired);
    box.ClaimedByMe = true;
    EXPECT_EQ(GuildGiftSlot::StateOf(box, now), GuildGiftSlot::GuildGiftSentState::Claimed);
}

// A claim flow waiting for the opening goes on when the opening is shown again for another claim,
// not only when the later one ends.
class GuildGiftEffectTest : public engine::testing::FrameTest {};

// Each wait belongs to one showing. Showing the popup again ends the first wait, and a wait
// started afterwards is a new one that stays open until Closed. If the first weren't released, its
// claim flow would hang until the later opening ended.
TEST_F(GuildGiftEffectTest, ShowingTheOpeningAgainReleasesTheEarlierWaiter) {
    auto* popup = engine::Node::Create("Effect")->AddComponent<GuildGiftRewardEffectPopup>();
    popup->Opened(UIParams{ERelicGrade::Legendary});
    engine::Task<> first = popup->AwaitFinishAsync();
    EXPECT_FALSE(first.IsDone());
    // The second showing passes a plain number that is no known grade, so the popup falls back to
    // Epic and doesn't keep the Legendary of the first.
    popup->OnShowWhileOpen(UIParams{7});
    EXPECT_TRUE(first.IsDone());
    EXPECT_EQ(popup->CurrentGrade(), ERelicGrade::Epic);
    engine::Task<> second = popup->AwaitFinishAsync();
    EXPECT_FALSE(second.IsDone());
    popup->Closed({});
    EXPECT_TRUE(second.IsDone());
}

}  // namespace
}  // namespace cb
