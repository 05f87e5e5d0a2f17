// The information popups on the game's templates: probability lists and their rows, the pooled
// stat list, the stat rows' numbers, and the reward preview bubble.
#include <gtest/gtest.h>

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/info/all_stat_popup.h"
#include "ui/popups/info/gacha_probability_list_popup.h"
#include "ui/popups/info/gacha_probability_slot.h"
#include "ui/popups/info/reward_preview_popup.h"
#include "ui/popups/info/stat_rows.h"
#include "ui_fixture.h"

namespace cb {
namespace {

// Opens the information popups through the UI manager, or builds them straight from their
// template, then reads their rows, texts and sizes after a few frames of layout. The static
// helpers for chances, stat values and bubble placement are checked on plain values with no popup
// open. Popups are hidden and given frames to go before they are opened again, so that a second
// opening is tested as well as the first.
class InfoPopupsTest : public testing::UITest {};

// A source the test can steer: detail decides whether rows may be opened, and clicked keeps the
// index of each click that got through.
struct TwoRowSource : IGachaProbabilityDataSource {
    std::vector<GachaProbabilitySlotData> GetProbabilityItems() override {
        return {{"Rare", 60}, {"Epic", 40, true}};
    }
    std::string GetListTitle() override { return "Odds"; }
    void OnClickItem(int index) override { clicked.push_back(index); }
    bool ShouldShowDetail() const override { return detail; }
    std::vector<int> clicked;
    bool detail = false;
};

TEST_F(InfoPopupsTest, ChancesReadAsPercentagesYellowWhenBoostedAndCanBeHidden) {
    // Two decimals in each case; the second argument wraps the text in yellow, and the third
    // empties it even when the second is set.
    EXPECT_EQ(GachaProbabilitySlot::ProbabilityText(2.5f, false, false), "2.50%");
    EXPECT_EQ(GachaProbabilitySlot::ProbabilityText(2.5f, true, false), "<color=yellow>2.50%</color>");
    EXPECT_EQ(GachaProbabilitySlot::ProbabilityText(2.5f, true, true), "");
}

TEST_F(InfoPopupsTest, AListRowOpensItsDetailOnlyWhenTheSourceHasOne) {
    TwoRowSource source;
    // The popup is handed a pointer of the interface type and works on the test's own object, so
    // later changes to source reach the open list.
    ui_->Show<GachaProbabilityListPopup>({static_cast<IGachaProbabilityDataSource*>(&source)});
    Frames(2);
    auto* list = ui_->IsOpened<GachaProbabilityListPopup>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->SlotCount(), 2u);
    EXPECT_EQ(list->_titleText->text, "Odds");
    list->Slot(1)->OnClicked();
    source.detail = true;
    list->Slot(1)->OnClicked();
    // Both clicks hit row 1, yet one is recorded: the first came while detail was false. The list
    // asks the source at the click, not once at opening.
    EXPECT_EQ(source.clicked, (std::vector<int>{1}));

    ui_->Show<GachaProbabilityDetailPopup>({std::string("only a title")});
    Frames(2);
    EXPECT_EQ(ui_->IsOpened<GachaProbabilityDetailPopup>()->SlotCount(), 0u) << "one entry shows nothing new";
}

// A list of four chances stood in a panel made for twenty, a band of empty panel under its rows; the
// rows behind one entry stand in a panel fitted alike.
TEST_F(InfoPopupsTest, AListOfChancesIsAsTallAsItsRowsUpToAHeightPastWhichTheyScroll) {
    // Gives as many equal rows as count says, read afresh at each call, so one source serves the
    // short and the long list.
    struct CountedSource : TwoRowSource {
        size_t count = 2;
        std::vector<GachaProbabilitySlotData> GetProbabilityItems() override {
            return std::vector<GachaProbabilitySlotData>(count, {"Rare", 1});
        }
    } source;
    // Opens the list, or the rows behind one of its entries, with the source's rows: their view.
    auto open = [&](bool behindOne) -> const engine::ScrollView* {
        if (!behindOne) {
            ui_->Show<GachaProbabilityListPopup>({static_cast<IGachaProbabilityDataSource*>(&source)});
            Frames(2);
            auto* list = ui_->IsOpened<GachaProbabilityListPopup>();
            // A list with the wrong number of rows also yields null, so the caller's assert stops
            // the test before it measures a stale popup.
            return list && list->SlotCount() == source.count ? list->_scrollView.Get() : nullptr;
        }
        ui_->Show<GachaProbabilityDetailPopup>({std::string("Rare"), source.GetProbabilityItems()});
        Frames(2);
        auto* detail = ui_->IsOpened<GachaProbabilityDetailPopup>();
        return detail && detail->SlotCount() == source.count ? detail->_scrollView.Get() : nullptr;
    };
    for (bool behindOne : {false, true}) {
        SCOPED_TRACE(behindOne ? "the rows behind an entry" : "the list");
        float panelOfTwo = 0;
        // Two rows must come first: their panel's height is what the panel of thirty is compared
        // with.
        for (size_t count : {2u, 30u}) {
            source.count = count;
            const engine::ScrollView* view = open(behindOne);
            ASSERT_NE(view, nullptr);
            // The panel is the scroll view's parent; the view itself is not what is measured here.
            const float panel = view->GetNode()->Parent()->GetComponent<engine::RectTransform>()->Size().y;
            const float shown = view->viewport->Size().y, rows = view->content->Size().y;
            if (count == 2) {
                panelOfTwo = panel;
                EXPECT_NEAR(shown, rows, 1) << "the rows fill the panel";
            } else {
                EXPECT_GT(panel, panelOfTwo + 400);
                EXPECT_GT(rows, shown) << "the rows scroll";
            }
            // Hides both popups whichever was opened, so the next pass starts from neither.
            ui_->Hide<GachaProbabilityListPopup>();
            ui_->Hide<GachaProbabilityDetailPopup>();
            Frames(3);
        }
    }
}

TEST_F(InfoPopupsTest, TheStatListReusesItsRowsAndHasAFallbackTitle) {
    AllStatPopup::Stats five = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}};
    ui_->Show<AllStatPopup>({five, std::string("Hero")});
    Frames(2);
    AllStatPopup* popup = ui_->IsOpened<AllStatPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_titleText->text, "Hero");
    ui_->Hide<AllStatPopup>();
    Frames(3);
    // Three rows after five: the two left over must not count as shown. No title is given either,
    // so "Hero" from the first opening has to give way to the default.
    ui_->Show<AllStatPopup>({AllStatPopup::Stats(five.begin(), five.begin() + 3)});
    Frames(2);
    popup = ui_->IsOpened<AllStatPopup>();
    EXPECT_EQ(popup->ShownRows(), 3u);
    EXPECT_EQ(popup->_titleText->text, UIText::Get(AllStatPopup::kDefaultTitleKey));
}

// Two rows leave no empty room below them; a long list stops at the tallest panel and scrolls. So
// on each opening, and when the open popup is filled again from its pooled rows, as the critter
// screen fills it.
TEST_F(InfoPopupsTest, TheStatPanelIsAsTallAsItsRowsUpToAHeightPastWhichTheyScroll) {
    AllStatPopup::Stats many;
    for (int i = 0; i < 30; ++i) many.emplace_back("stat", std::to_string(i));
    AllStatPopup::Stats two(many.begin(), many.begin() + 2);
    const auto expectFitted = [&](AllStatPopup& popup, const AllStatPopup::Stats& stats) {
        const auto& view = *popup._statsView;
        const float panel = view.GetNode()->Parent()->GetComponent<engine::RectTransform>()->Size().y;
        const float shown = view.viewport->Size().y, rows = view.content->Size().y;
        // Told apart by address, not by content: callers must pass two or many themselves, since a
        // copy of two would be held to the expectations of the long list.
        if (&stats == &two) {
            EXPECT_LT(panel, popup.TallestPanel());
            EXPECT_NEAR(shown, rows, 1) << "the rows fill the panel";
        } else {
            EXPECT_FLOAT_EQ(panel, popup.TallestPanel());
            EXPECT_GT(rows, shown) << "the rows scroll";
        }
    };
    // The short list comes again after the long one to show that the panel shrinks back.
    for (const AllStatPopup::Stats* stats : {&two, &many, &two}) {
        ui_->Show<AllStatPopup>({*stats});
        Frames(2);
        AllStatPopup* popup = ui_->IsOpened<AllStatPopup>();
        ASSERT_NE(popup, nullptr);
        expectFitted(*popup, *stats);
        ui_->Hide<AllStatPopup>();
        Frames(3);
    }
    ui_->Show<AllStatPopup>({two});
    Frames(2);
    AllStatPopup* popup = ui_->IsOpened<AllStatPopup>();
    ASSERT_NE(popup, nullptr);
    // Here the popup stays open and Initialize alone refills it, so the fitting cannot depend on a
    // fresh opening.
    for (const AllStatPopup::Stats* stats : {&many, &two, &many}) {
        popup->Initialize(*stats, "");
        Frames(2);
        expectFitted(*popup, *stats);
    }
    // Fills of 30, 2 and 30 rows leave 30 in the pool, not 62: the last fill took back the rows of
    // the first.
    EXPECT_EQ(popup->PooledRows(), many.size());
}

TEST_F(InfoPopupsTest, StatValuesThatAreNumbersLoseTrailingZeros) {
    // Text that reads as a number in full is rewritten with at most two decimals, so "1e2" becomes
    // 100 and -0.125 rounds away from zero to -0.13. "1.2.3" only begins like a number and stays
    // as it is.
    const std::pair<const char*, const char*> cases[] = {{"1e2", "100"}, {"12.50", "12.5"},
                                                         {" 7 ", "7"},   {"-0.125", "-0.13"},
                                                         {"abc", "abc"}, {"1.2.3", "1.2.3"}};
    for (auto [value, shown] : cases) EXPECT_EQ(StatInfoItem::TidyValue(value), shown) << value;
}

TEST_F(InfoPopupsTest, TheBubbleSitsAboveItsTargetAndStaysOnScreen) {
    // Positions count from the canvas's centre, so its edges lie at 720 and 1520. Above the target
    // means half the bubble plus a gap of 40: 200 + 40 = 240. At 1400 that would put the top at
    // 1840, past 1520, so the bubble goes below, to 1400 - 240 = 1160. At the left edge its centre
    // stops at -720 + 500 = -220.
    const engine::Vec2 canvas{1440, 3040}, bubble{1000, 400};
    EXPECT_NEAR(RewardPreviewPopup::PlaceBubble({0, 0}, bubble, canvas).y, 240, 0.01);
    EXPECT_NEAR(RewardPreviewPopup::PlaceBubble({0, 1400}, bubble, canvas).y, 1160, 0.01) << "below";
    EXPECT_NEAR(RewardPreviewPopup::PlaceBubble({-700, 0}, bubble, canvas).x, -220, 0.01) << "flush left";
    EXPECT_EQ(RewardPreviewPopup::PlaceBubble({0, 0}, {1000, 3000}, canvas).y, 0) << "too tall for both";
}

TEST_F(InfoPopupsTest, ThePreviewShowsPositiveRewardsAndClosesWithoutWaiting) {
    auto* preview = engine::TemplateLibrary::Main()
                        .Instantiate("RewardPreviewPopup", ui_->LayerCanvas(eUIPosition::Popup))
                        ->GetComponent<RewardPreviewPopup>();
    RewardPreviewPopup::Rewards rewards;
    rewards[ECurrencyType::Gold] = 100;
    rewards[ECurrencyType::Gem] = 0;
    bool closed = false;
    preview->ShowPreview(rewards, nullptr, [&] { closed = true; });
    // Gold alone gets a cell; the gem entry is in the map, but its amount is zero.
    EXPECT_EQ(preview->CellCount(), 1u);
    Seconds(0.6);
    preview->ClosePopup();
    // The callback has run by the time ClosePopup returns, while the node stays active for the
    // shrinking and is inactive half a second later.
    EXPECT_TRUE(closed) << "before the bubble has shrunk";
    EXPECT_TRUE(preview->GetNode()->ActiveSelf());
    Seconds(0.5);
    EXPECT_FALSE(preview->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace cb
