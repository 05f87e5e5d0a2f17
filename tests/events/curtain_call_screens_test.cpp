// The CurtainCall board's own arithmetic: who wins a round, the lamp that follows a wheel, where a
// wheel lands and what its slots show, and when the page's ranking opens.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/ui_image.h"
#include "engine/values/date_time.h"
#include "events/curtain_call/curtain_call_event_panel.h"
#include "events/curtain_call/screens/curtain_call_mini_game_panel.h"
#include "events/curtain_call/screens/curtain_call_prev_season_popup.h"
#include "events/curtain_call/screens/curtain_call_ranking_board.h"
#include "events/curtain_call/screens/curtain_call_ranking_popup.h"
#include "events/curtain_call/screens/curtain_call_roulette_panel.h"

namespace cb::testing {
namespace {

using C = CurtainCallRpsChoice;
using R = CurtainCallRpsResult;

// Covers the nine pairs of three hands, each judged from the player's side: rock against paper is
// the player's loss.
TEST(CurtainCallScreensTest, EachHandBeatsOneAndLosesToOne) {
    struct Case {
        C player, ai;
        R result;
    };
    for (const Case c : {Case{C::Rock, C::Rock, R::Draw}, Case{C::Rock, C::Scissors, R::Win},
                         Case{C::Rock, C::Paper, R::Lose}, Case{C::Paper, C::Rock, R::Win},
                         Case{C::Paper, C::Paper, R::Draw}, Case{C::Paper, C::Scissors, R::Lose},
                         Case{C::Scissors, C::Paper, R::Win}, Case{C::Scissors, C::Rock, R::Lose},
                         Case{C::Scissors, C::Scissors, R::Draw}})
        EXPECT_EQ(CurtainCallMiniGamePanel::ResolveRpsResult(c.player, c.ai), c.result)
            << static_cast<int>(c.player) << " against " << static_cast<int>(c.ai);
}

// Both lamp columns start empty, so a test that reads lamps calls AddColumns first. The board and
// its lamps hang under root, and destroying root ends the raw board pointer as well.
class CurtainCallLampsTest : public ::testing::Test {
protected:
    CurtainCallLampsTest() {
        root = engine::Node::Create("Board");
        board = root->AddComponent<CurtainCallMiniGamePanel>();
    }
    ~CurtainCallLampsTest() override { root->DestroyImmediate(); }

    void AddColumns(int left, int right) {
        for (int i = 0; i < left; ++i)
            board->_leftNeonImages.emplace_back(root->AddChild("L")->AddComponent<engine::UiImage>());
        for (int i = 0; i < right; ++i)
            board->_rightNeonImages.emplace_back(root->AddChild("R")->AddComponent<engine::UiImage>());
    }
    // "L3", "R0" or "-" for none lit.
    std::string Lit() const {
        std::string lit;
        // Lists each lamp whose colour equals the lit colour exactly, the left column first. Two
        // lit lamps would read "L2R1", so a match with a single name also proves that the others
        // are dark.
        auto scan = [&](const auto& column, char side) {
            for (size_t i = 0; i < column.size(); ++i)
                if (column[i]->color == CurtainCallMiniGamePanel::NeonOnColor)
                    lit += side + std::to_string(i);
        };
        scan(board->_leftNeonImages, 'L');
        scan(board->_rightNeonImages, 'R');
        return lit.empty() ? "-" : lit;
    }
    // The lamp for r, the angle counted the other way round from the wheel's.
    std::string LitAt(float r) {
        // For r = 50 the board receives 310. Wrap360 is needed for r = 0, where 360 - 0 would fall
        // outside the range from 0 up to 360.
        board->UpdateNeonByAngle(CurtainCallRoulettePanel::Wrap360(360 - r));
        return Lit();
    }

    engine::Node* root = nullptr;
    CurtainCallMiniGamePanel* board = nullptr;
};

TEST_F(CurtainCallLampsTest, OneLampFollowsTheWheelInTheSideSectors) {
    AddColumns(6, 6);
    struct Case {
        float r;
        const char* lit;
    };
    // The expectations fit steps of 90 / 6 = 15 degrees, starting at 45 on the left and 225 on the
    // right. At r = 90 the wheel is 45 degrees into the left side, which is step 3, and the
    // reversed left column turns that into 5 - 3 = 2. The cases at 45 and 135 fix which edge
    // belongs to the sector: 45 lights nothing, 135 still lights L0.
    for (const Case c : {Case{50, "L5"}, Case{134, "L0"}, Case{135, "L0"}, Case{230, "R0"}, Case{314, "R5"},
                         Case{45, "-"}, Case{315, "-"}, Case{180, "-"}, Case{0, "-"}, Case{90, "L2"}})
        EXPECT_EQ(LitAt(c.r), c.lit) << c.r;
    // Lights a known lamp first; without it, lamps left alone could not be told from lamps
    // switched off.
    LitAt(50);
    board->UpdateNeonByAngle(135);  // r = 225 exactly leaves the lamps as they are
    EXPECT_EQ(Lit(), "L5");
    // The flag turns both columns round: r = 50 moves from L5 to L0, and r = 230 from R0 to R5.
    board->_reverseNeonForRoulette = false;
    EXPECT_EQ(LitAt(50), "L0");
    EXPECT_EQ(LitAt(230), "R5");
}

// The index must come from the length of the column being lit. At r = 314 a column of six lights
// lamp 5, which does not exist in a column of four, whose last lamp is 3.
TEST_F(CurtainCallLampsTest, UnevenColumnsLightWithinTheirOwnLength) {
    AddColumns(6, 4);
    EXPECT_EQ(LitAt(314), "R3");
    EXPECT_EQ(LitAt(230), "R0");
    EXPECT_EQ(LitAt(134), "L0");
}

TEST_F(CurtainCallLampsTest, ScalesHaveAFloorButTheStartTransitionsOwnDoesNot) {
    board->_neonDurationScale = 0;
    // A scale of 0 is raised to 0.01, so a lamp step keeps a short duration instead of dropping to
    // none.
    EXPECT_FLOAT_EQ(board->ScaleNeonDuration(1), 0.01f);
    board->_neonDurationScale = 2;
    EXPECT_FLOAT_EQ(board->ScaleNeonDuration(0.05f), 0.1f);
    board->_startTransitionDurationScale = 0;
    EXPECT_FLOAT_EQ(board->ScaleStartTransitionDuration(0.2f), 0);
    board->_startTransitionDurationScale = 0.5f;
    // The result matches 0.2 * 0.5 * 2, with the neon scale of 2 set above still in force.
    // Changing the order of these assignments changes the expected number.
    EXPECT_FLOAT_EQ(board->ScaleStartTransitionDuration(0.2f), 0.2f);
    // The floor applies to the scale and not to the duration: a scale of -1 becomes 0.01, and 3 *
    // 0.01 = 0.03.
    EXPECT_FLOAT_EQ(board->ScaleDuration(3, -1), 0.03f);
}

TEST_F(CurtainCallLampsTest, ArcIndexRoundsHalvesToEven) {
    // An empty column also answers 0, which is not a valid position in it, so a caller has to
    // check for lamps before indexing.
    EXPECT_EQ(board->GetArcIndex(90, 90, 0, false), 0);
    EXPECT_EQ(board->GetArcIndex(90, 90, 5, false), 2);
    EXPECT_EQ(board->GetArcIndex(30, 90, 5, false), 0);
    // Reversing mirrors the index within the column: 4 - 0 = 4.
    EXPECT_EQ(board->GetArcIndex(30, 90, 5, true), 4);
    EXPECT_EQ(board->GetArcIndex(90, 90, 4, false), 2);  // 1.5 rounds to the even 2
    EXPECT_TRUE(board->IsInDeadZone(350));
    EXPECT_FALSE(board->IsInDeadZone(90));
    // Measured the short way across 0: 20 degrees and not 340.
    EXPECT_FLOAT_EQ(CurtainCallMiniGamePanel::AngleDistance(350, 10), 20);
}

// The wheel gets eight default slots. The dot test needs their number, since a slot's share of the
// dots is the dot count divided by it.
class CurtainCallWheelTest : public ::testing::Test {
protected:
    CurtainCallWheelTest() {
        root = engine::Node::Create("Wheel");
        wheel = root->AddComponent<CurtainCallRoulettePanel>();
        wheel->_slots.resize(8);
    }
    ~CurtainCallWheelTest() override { root->DestroyImmediate(); }

    engine::Node* root = nullptr;
    CurtainCallRoulettePanel* wheel = nullptr;
};

TEST_F(CurtainCallWheelTest, ASlotLandsOnItsShareOfTheDots) {
    wheel->SetDotConfig(24, 0);
    // Eight slots share 24 dots, three each, so slot 3 lands on dot 3 * 3 = 9. The check goes from
    // slot to angle and back to a dot, so both conversions have to agree.
    EXPECT_EQ(wheel->CalculateDotIndex(wheel->CalculateTargetDisplayAngleForSlot(3)), 9);
    EXPECT_EQ(wheel->CalculateDotIndex(wheel->CalculateTargetDisplayAngleForSlot(0)), 0);
    EXPECT_EQ(wheel->CalculateDotIndex(180), 0);  // straight up, 360 folding back to dot 0
    // Dots lie 360 / 24 = 15 degrees apart, so 195 is one step past the top at 180.
    EXPECT_EQ(wheel->CalculateDotIndex(195), 1);  // clockwise from the top
    wheel->SetDotConfig(0, 0);
    // With no dots configured there is no index to give, and -1 says so.
    EXPECT_EQ(wheel->CalculateDotIndex(195), -1);
    // Without dots the calibrated slot spacing decides: clockwise from slot 0.
    wheel->_startOffset = 0;
    wheel->_slotAngle = 45;
    wheel->_rotationDirection = -1;
    // Slot 2 lies at 0 + 2 * 45 * -1 = -90, which is folded to 270.
    EXPECT_FLOAT_EQ(wheel->CalculateTargetDisplayAngleForSlot(2), 270);
}

TEST_F(CurtainCallWheelTest, AnglesConvertBothWaysAndTheSpinEasesOut) {
    for (float z : {0.0f, 45.0f, 180.0f, 300.0f})
        EXPECT_NEAR(CurtainCallRoulettePanel::ConvertDisplayAngleToZRotation(
                        CurtainCallRoulettePanel::ConvertZRotationToDisplayAngle(z)),
                    z, 1e-4)
            << z;
    EXPECT_FLOAT_EQ(CurtainCallRoulettePanel::EaseSpin(0), 0);
    // Half the time to 0.3 covers half the way to 0.7, so these points lie on a straight line; the
    // remaining 0.3 of the way takes the other 0.7 of the time.
    EXPECT_FLOAT_EQ(CurtainCallRoulettePanel::EaseSpin(0.15f), 0.35f);
    EXPECT_FLOAT_EQ(CurtainCallRoulettePanel::EaseSpin(0.3f), 0.7f);
    EXPECT_FLOAT_EQ(CurtainCallRoulettePanel::EaseSpin(1), 1);
    EXPECT_FLOAT_EQ(CurtainCallRoulettePanel::Wrap180(270), -90);
}

TEST_F(CurtainCallWheelTest, AmountsFollowTheStreakAndTheMultiplier) {
    CurtainCallPercentageDataSO row;
    row.rewardAmount = 10;
    row.winStreakBonusAmount = 5;
    EXPECT_EQ(wheel->GetDisplayAmount(&row), 10);
    wheel->UpdateBaseDisplay(3, 2);
    // The streak bonus is added before the multiplier applies: (10 + 3 * 5) * 2 = 50.
    EXPECT_EQ(wheel->GetDisplayAmount(&row), 50);
    wheel->UpdateBaseDisplay(-4, 0);  // shown as a streak of 0, unmultiplied
    EXPECT_EQ(wheel->GetDisplayAmount(&row), 10);
    row.rewardAmount = -40;
    // The streak is 0 and the multiplier without effect at this point, so the sum is -40; a
    // negative amount is shown as 0.
    EXPECT_EQ(wheel->GetDisplayAmount(&row), 0);
    EXPECT_EQ(wheel->GetDisplayAmount(nullptr), 0);
}

TEST_F(CurtainCallWheelTest, ATargetPastTheLastSlotIsLimitedToTheEntries) {
    CurtainCallPercentageDataSO row;
    row.slotIndex = 12;
    // The limit is the entry count passed in, not the wheel's slots: slot 12 becomes 7 of eight
    // entries and 2 of three. A missing row falls back to 0.
    EXPECT_EQ(wheel->GetTargetIndex(&row, 8), 7);
    EXPECT_EQ(wheel->GetTargetIndex(&row, 3), 2);
    EXPECT_EQ(wheel->GetTargetIndex(nullptr, 8), 0);
}

TEST(CurtainCallPageTest, TheRankingWaitsForItsUnlockMomentOnly) {
    const int64_t unlock = 1'800'000'000;
    // The text is made from the same number the checks compare with, so both sides mean one moment
    // whatever the date is.
    const std::string at = engine::DateTime::FromUnixSeconds(unlock).ToIsoString();
    EXPECT_TRUE(CurtainCallEventPanel::IsRankingLocked(at, unlock - 3600));
    // The unlock second itself already counts as open; the lock holds strictly before it.
    EXPECT_FALSE(CurtainCallEventPanel::IsRankingLocked(at, unlock));
    EXPECT_FALSE(CurtainCallEventPanel::IsRankingLocked(at, unlock + 1));
    // An empty or unreadable time means no lock, so a bad value opens the ranking instead of
    // closing it for good.
    EXPECT_FALSE(CurtainCallEventPanel::IsRankingLocked("", unlock - 3600));
    EXPECT_FALSE(CurtainCallEventPanel::IsRankingLocked("tomorrow", unlock - 3600));
}

// Sets rank and points alone. The names stay at their defaults, which the podium test uses to
// reach the fallback name.
CurtainCallRankEntry Ranked(int32_t rank, int32_t points) {
    CurtainCallRankEntry entry;
    entry.rank = rank;
    entry.minigame_point = points;
    return entry;
}

// "H0" for the first section's header, "r3" for the player of rank 3.
std::string Layout(const std::vector<std::shared_ptr<ICurtaincallItemData>>& list) {
    // Each entry is followed by a space, so the expected strings end in one. An entry of neither
    // kind is left out of the text.
    std::string shown;
    for (const auto& item : list) {
        if (const auto* header = dynamic_cast<const CurtaincallHeaderData*>(item.get()))
            shown += "H" + header->Title + " ";
        else if (const auto* slot = dynamic_cast<const CurtaincallSlotData*>(item.get()))
            shown += "r" + std::to_string(slot->RankingItem->rank) + " ";
    }
    return shown;
}

TEST(CurtainCallBoardTest, PlayersShortOfASectionsPointsAreListedUnderTheNext) {
    engine::Node* root = engine::Node::Create("Board");
    auto* board = root->AddComponent<CurtaincallEventRankingBoardPanel>();
    // A section is given as its last rank, its least points and its title. Rank 3 fits the first
    // section by rank, but 2500 is short of 3000, so the player moves under "1".
    board->headerConfigs = {{10, 3000, "0"}, {50, 1000, "1"}, {9999, 0, "2"}};
    board->SetRankingData(std::vector{Ranked(1, 3500), Ranked(2, 3200), Ranked(3, 2500)}, std::nullopt);
    EXPECT_EQ(Layout(board->ProcessAndSetRankingData()), "H0 r1 r2 H1 r3 ");
    board->SetRankingData(std::vector{Ranked(60, 10)}, std::nullopt);
    // Rank 60 is past 10 and 50, so the first two sections are shown empty before the third. In
    // the case above no header follows the last player, so "2" does not appear there.
    EXPECT_EQ(Layout(board->ProcessAndSetRankingData()), "H0 H1 H2 r60 ");
    board->headerConfigs.clear();
    // The ranking data is still that of the last call; without sections the players are listed
    // with no header.
    EXPECT_EQ(Layout(board->ProcessAndSetRankingData()), "r60 ");
    root->DestroyImmediate();
}

TEST(CurtainCallBoardTest, EntriesLieOneAfterAnotherWithTheirSpacing) {
    engine::Node* root = engine::Node::Create("List");
    auto* list = root->AddComponent<CurtaincallRecycleListView>();
    list->SetData({std::make_shared<CurtaincallHeaderData>("0", 0),
                   std::make_shared<CurtaincallSlotData>(Ranked(1, 1)),
                   std::make_shared<CurtaincallSlotData>(Ranked(2, 1))});
    // The header takes up 160 including its spacing and a player's row 200, so the third entry
    // starts at 160 + 200 = 360.
    EXPECT_EQ(list->ItemPositions(), (std::vector<float>{0, 160, 360}));
    root->DestroyImmediate();
}

TEST(CurtainCallBoardTest, RewardBandsReadAsSingleRanksOrRanges) {
    using S = CurtaincallEventRewardSlot;
    EXPECT_EQ(S::RankLabel(1, false, false, 2), "1.");
    // A range ends one rank before the next band starts, 11 - 1 = 10. For the last band no such
    // start exists, and 9999 closes the range whatever is passed.
    EXPECT_EQ(S::RankLabel(4, true, false, 11), "4-10");
    EXPECT_EQ(S::RankLabel(101, true, true, 0), "101-9999");
}

TEST(CurtainCallSeasonResultTest, ARankTakesTheBandThatStartsAtOrBelowIt) {
    using P = CurtainCallPrevSeasonRewardPopup;
    auto band = [](int32_t rank) {
        CurtainCallRankingDataSO row;
        row.rank = rank;
        return row;
    };
    // Unsorted on purpose: the answer has to be the highest start not above the rank, so rank 3
    // takes the band of 2 and rank 10 the band of 4, wherever they stand in the list.
    const std::vector rows{band(11), band(1), band(4), band(2)};
    struct Case {
        int32_t rank, band;
    };
    for (const Case c : {Case{1, 1}, Case{3, 2}, Case{10, 4}, Case{3000, 11}})
        EXPECT_EQ(P::GetRewardDataForRank(rows, c.rank)->rank, c.band) << c.rank;
    // Rank 0 lies below each band, as does rank 1 when the lowest band starts at 2; both get no
    // reward row instead of the nearest one.
    EXPECT_FALSE(P::GetRewardDataForRank(rows, 0));
    EXPECT_FALSE(P::GetRewardDataForRank({band(2), band(4)}, 1));
}

TEST(CurtainCallSeasonResultTest, ThePodiumTakesTheFirstThreeRankedAndNamesTheNameless) {
    using P = CurtainCallPrevSeasonRewardPopup;
    // Rank 0 stands for a player without a rank and must not sort ahead of the winner. Rank 4 is
    // cut because three places are already taken.
    const auto podium = P::Podium({Ranked(3, 0), Ranked(1, 0), Ranked(0, 0), Ranked(2, 0), Ranked(4, 0)});
    ASSERT_EQ(podium.size(), 3u);
    EXPECT_EQ(podium[0].rank, 1);
    EXPECT_EQ(podium[2].rank, 3);
    EXPECT_EQ(P::ConvertToRankingItem(Ranked(1, 0)).nick_name, "Unknown");
    CurtainCallRankEntry named = Ranked(2, 0);
    named.gamerId = "g-2";
    // The player's id fills in for a missing name, and "Unknown" is used when that is missing too.
    EXPECT_EQ(P::ConvertToRankingItem(named).nick_name, "g-2");
}

}  // namespace
}  // namespace cb::testing
