// What the lucky events' pages compute on their own: the countdowns, the share of the bar of rewards
// by tickets between the thresholds around the season's count, and the ticker's line.
#include <gtest/gtest.h>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "events/burger_pyramid/burger_pyramid_popups.h"
#include "events/kit/notable_wins_popup.h"
#include "events/kit/notice_ticker.h"
#include "events/kit/ticket_progress_track.h"
#include "events/kit/ticket_roulette_page.h"
#include "events/lucky_capsule/lucky_capsule_event_panel.h"
#include "ui/framework/ui_text.h"

namespace cb::testing {
namespace {

TEST(LuckyPagesTest, TheCapsuleCountdownShowsDaysThenAClock) {
    struct Case {
        int64_t seconds;
        const char* shown;
    };
    for (const Case c : {Case{2 * 86400 + 3 * 3600 + 4 * 60, "2d 3h"}, Case{86400 + 1, "1d 0h"},
                         Case{86400, "24:00:00"}, Case{5 * 3600 + 6 * 60 + 7, "05:06:07"},
                         Case{59, "00:00:59"}, Case{0, "00:00"}, Case{-30, "00:00"}})
        EXPECT_EQ(LuckyCapsuleEventPanel::FormatCountdown(c.seconds), c.shown) << c.seconds;
}

// The ticket pages' countdown drops to the next format below a day and below an hour.
TEST(LuckyPagesTest, TheTicketPagesCountdownTakesItsFormatFromTheLargestUnit) {
    using L = LocalizationManager;
    UIText::Get("remaining_time_format_full");  // the game's texts are read on the first asking
    struct Case {
        int64_t seconds;
        std::string shown;
    };
    for (const Case& c : {Case{86400 + 30, L::GetLocalizedTextFormat("remaining_time_format_full", 1, 0, 0)},
                          Case{90061, L::GetLocalizedTextFormat("remaining_time_format_full", 1, 1, 1)},
                          Case{86399, L::GetLocalizedTextFormat("remaining_time_format_hours", 23, 59, 59)},
                          Case{3599, L::GetLocalizedTextFormat("remaining_time_format_minutes", 59, 59)},
                          Case{0, L::GetLocalizedTextFormat("remaining_time_format_minutes", 0, 0)}})
        EXPECT_EQ(TicketRoulettePage::FormatCountdown(c.seconds), c.shown) << c.seconds;
    EXPECT_NE(TicketRoulettePage::FormatCountdown(3599), TicketRoulettePage::FormatCountdown(3600));
}

// A win's age: a win stamped ahead of the device's clock reads as won just now.
TEST(LuckyPagesTest, AWinFromTheFutureIsZeroOld) {
    using L = LocalizationManager;
    UIText::Get("win_elapsed_format_minutes");
    EXPECT_EQ(NotableWinRow::FormatCountdown(90),
              L::GetLocalizedTextFormat("win_elapsed_format_minutes", 1, 30));
    for (int64_t future : {-1, -90, -7200})
        EXPECT_EQ(NotableWinRow::FormatCountdown(future),
                  L::GetLocalizedTextFormat("win_elapsed_format_minutes", 0, 0))
            << future;
    EXPECT_NE(NotableWinRow::FormatCountdown(-90), NotableWinRow::FormatCountdown(90));
}

// The previous threshold stays while the count equals a threshold.
TEST(LuckyPagesTest, TheBarRunsBetweenTheThresholdsAroundTheCount) {
    std::vector<RouletteProgressRewardInfo> list(3);
    list[0].RequiredTickets = 10;
    list[1].RequiredTickets = 20;
    list[2].RequiredTickets = 30;
    struct Case {
        int32_t count;
        float share;
    };
    for (const Case c : {Case{0, 0}, Case{15, 0.5f}, Case{19, 0.9f}, Case{20, 0.5f}, Case{21, 0.1f},
                         Case{30, 1}, Case{40, 1}})
        EXPECT_NEAR(TicketProgressTrack::BarValue(list, c.count), c.share, 1e-5) << c.count;
    EXPECT_NEAR(TicketProgressTrack::BarValue({}, 5), 5.0 / 2147483647.0, 1e-9);
}

// Another player's name reaches the ticker as typed: markup in it is shown, never applied, and the
// checks of shown words leave it be.
TEST(LuckyPagesTest, ATickerLineShowsItsTextAsTyped) {
    engine::Node* root = engine::Node::Create("Notice");
    auto* outgoing = root->AddChild("Line1")->AddComponent<engine::UiText>();
    auto* incoming = root->AddChild("Line2")->AddComponent<engine::UiText>();
    const std::string winner = "<color=red>Ace</color>";
    const std::string line = winner + " won a skin!";
    NoticeTicker::Slide(nullptr, outgoing, incoming, line, winner, NoticeHeights{0, -120, 120, true});
    EXPECT_TRUE(incoming->literal);
    EXPECT_EQ(incoming->text, line);
    EXPECT_EQ(incoming->typedWords, std::vector<std::string>{winner});
    EXPECT_FALSE(outgoing->literal);
    root->DestroyImmediate();
}

// A list none of whose entries names a currency ends the ticker at once: walking it again and again
// without a wait would hold the frame for good.
TEST(LuckyPagesTest, ATickerWithNothingToShowEndsAtOnce) {
    engine::Node* root = engine::Node::Create("Notice");
    engine::Ref outgoing(root->AddChild("Line1")->AddComponent<engine::UiText>());
    engine::Ref incoming(root->AddChild("Line2")->AddComponent<engine::UiText>());
    DrawRecordListItem entry;
    entry.nick_name = "Ace";
    entry.rewardItem = RewardItem{};
    entry.rewardItem->item_id = "NoSuchCurrency";
    int slides = 0;
    engine::Task<> ticker =
        NoticeTicker::RunAsync(outgoing, incoming, {entry, entry}, NoticeHeights{0, -120, 120, true},
                               [&slides](engine::Sequence*) { ++slides; }, {});
    EXPECT_TRUE(ticker.IsDone());
    EXPECT_EQ(slides, 0);
    EXPECT_TRUE(incoming->text.empty());
    root->DestroyImmediate();
}

// A quest that asks for nothing: LuckyRoll and LuckyMinion ask for one, BurgerPyramid has it ready.
TEST(LuckyPagesTest, AQuestOfNoRequirementIsReadyOnlyWhereTheEventSaysSo) {
    EventQuestRow data;
    data.eventquestID = 7;
    data.questName = "bp_quest_1";
    for (const bool atLeastOne : {true, false}) {
        engine::Node* root = engine::Node::Create("Quest");
        auto* row = root->AddComponent<BurgerPyramidQuestItemUI>();
        row->_progressText = engine::Ref(root->AddChild("Progress")->AddComponent<engine::UiText>());
        row->_claimButton = engine::Ref(root->AddChild("Claim")->AddComponent<engine::Button>());
        const EventQuestPopupSettings settings{.titleKey = "",
                                               .titleFallback = "",
                                               .claimedKey = "accepted",
                                               .nodeFormat = "Quest.{0}",
                                               .parentNode = "Quest",
                                               .nodeName = "Quest",
                                               .requiresAtLeastOne = atLeastOne};
        row->Setup({}, settings, ECurrencyType::BurgerPyramidCurrency, data,
                   EventQuestProgress{7, 0, 0, false});
        EXPECT_EQ(row->_progressText->text, atLeastOne ? "0/1" : "0/0");
        EXPECT_EQ(row->_claimButton->IsInteractable(), !atLeastOne);
        root->DestroyImmediate();
    }
}

}  // namespace
}  // namespace cb::testing
