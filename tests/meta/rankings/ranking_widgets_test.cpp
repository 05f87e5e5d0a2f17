// The rules of the ranking widgets that need no screen: a reward band's label, a unit skin's
// rarity read from its id, the horde list's bands, the promotion hint and the days' scores.
#include <gtest/gtest.h>

#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "meta/rankings/ui/daily_score_tooltip.h"
#include "meta/rankings/ui/horde_ranking_info_popup.h"
#include "meta/rankings/ui/ranking_owned_skin_icon_ui.h"
#include "meta/rankings/ui/ranking_ui_helper.h"
#include "modes/dungeons/horde_ranking_service.h"

namespace cb {
namespace {

// Checks the display rules behind the ranking widgets, mostly through static functions that take
// plain values and need no scene. The horde tests follow the popup's path in two halves:
// HeadersFrom turns a tier's reward rows into bands, and BuildScrollItems merges bands and ranked
// entries into one list of lines. An end rank of 0 marks a band as open in both. The last two
// tests need real components, so they run on a frame fixture.
TEST(RankingWidgetsTest, ARankBandReadsOpenSingleOrARange) {
    struct Case {
        int current, next;
        const char* text;
    };
    // The second number is where the next band starts, so this band ends one before it: 4 and 11
    // give "4-10". When that leaves a single rank, as with 3 and 4, one number is shown. A next
    // start of 0 means no band follows.
    for (Case c : {Case{101, 0, "101+"}, Case{3, 4, "3"}, Case{4, 11, "4-10"}, Case{1, 2, "1"},
                   Case{10, 100, "10-99"}})
        EXPECT_EQ(RankingUIHelper::GetRankRangeText(c.current, c.next), c.text) << c.current << " " << c.next;
}

TEST(RankingWidgetsTest, AUnitSkinsRarityComesFromItsIdAnyCase) {
    struct Case {
        const char* id;
        ESkinRarity rarity;
    };
    // An id that names no known rarity, the empty one included, falls back to Legendary. The last
    // id contains two rarity words, and Mythic wins over Transcend there, so the order of the
    // checks matters.
    for (Case c :
         {Case{"", ESkinRarity::Legendary}, Case{"turret_legendary_a", ESkinRarity::Legendary},
          Case{"carrier_mythic_a", ESkinRarity::Mythic}, Case{"Archon_TRANSCEND_a", ESkinRarity::Transcend},
          Case{"mythic_transcend", ESkinRarity::Mythic}})
        EXPECT_EQ(RankingOwnedSkinIconUI::ParseRarityFromUnitSkinId(c.id), c.rarity) << c.id;
}

HordeRankingItem Entry(int rank) {
    HordeRankingItem item;
    item.gamerId = "g" + std::to_string(rank);
    item.rank = rank;
    return item;
}

// The lines as text: "H1-10" for a header, the rank for a row.
std::vector<std::string> Lines(const std::vector<HordeRankingScrollItem>& items) {
    std::vector<std::string> lines;
    for (const auto& item : items)
        lines.push_back(item.isHeader ? "H" + std::to_string(item.headerInfo.startRanking) + "-" +
                                            std::to_string(item.headerInfo.endRanking)
                                      : std::to_string(item.rankingItem.rank));
    return lines;
}

TEST(RankingWidgetsTest, HordeEntriesFallIntoTheirBandsInOneWalk) {
    // Rank 3 is past the first band's end of 2, so the second header opens, and rank 5 does the
    // same for the third. That band has end 0 and therefore takes 9 as well.
    const std::vector<HordeRankingHeaderInfo> bands = {{1, 2, 0}, {3, 4, 0}, {5, 0, 0}};
    EXPECT_EQ(Lines(HordeRankingInfoPopup::BuildScrollItems(
                  bands, {Entry(1), Entry(2), Entry(3), Entry(5), Entry(9)})),
              (std::vector<std::string>{"H1-2", "1", "2", "H3-4", "3", "H5-0", "5", "9"}));
    // An entry below its band's start ends that band and every later one.
    EXPECT_EQ(Lines(HordeRankingInfoPopup::BuildScrollItems(bands, {Entry(1), Entry(4), Entry(2), Entry(5)})),
              (std::vector<std::string>{"H1-2", "1", "H3-4", "4", "H5-0"}));
    EXPECT_TRUE(HordeRankingInfoPopup::BuildScrollItems({}, {Entry(1)}).empty()) << "no band lists nothing";
}

TEST(RankingWidgetsTest, ATiersBandsRunFromEachGradesCutLineAndTheLastStaysOpen) {
    HordeTierRewardDataSO rows[4];
    const int cutlines[] = {1, 11, 51, 101};
    // The cut lines rise while the clear points fall from 4000 to 1000, so a band paired with the
    // wrong row would show in the last check.
    for (int g = 0; g < 4; ++g) {
        rows[g].rankingCutline = cutlines[g];
        rows[g].minClearPoint = 1000 * (4 - g);
    }
    const auto bands = HordeRankingInfoPopup::HeadersFrom({&rows[0], &rows[1], &rows[2], &rows[3]});
    ASSERT_EQ(bands.size(), 4u);
    // Each end is the next grade's cut line minus one: 11 gives 10 and 101 gives 100. The last
    // grade has no successor and gets 0.
    EXPECT_EQ(bands[0].endRanking, 10);
    EXPECT_EQ(bands[2].endRanking, 100);
    EXPECT_EQ(bands[3].endRanking, 0);
    EXPECT_EQ(bands[3].minClearPoint, 1000);
    // A tier with only its first two grades: the second band is open.
    const auto two = HordeRankingInfoPopup::HeadersFrom({&rows[0], &rows[1], nullptr, nullptr});
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0].endRanking, 10);
    // With all four grades this band would end at 50. Null rows make no band, so the second one
    // becomes the last and stays open.
    EXPECT_EQ(two[1].endRanking, 0);
}

TEST(RankingWidgetsTest, APromotionHintNamesHowManyOfATierMoveUp) {
    struct Case {
        ETierType tier;
        int count;
    };
    // GrandMaster gives 0 but Challenger gives 5, so the count can't be treated as falling
    // steadily from tier to tier.
    for (Case c : {Case{ETierType::Bronze, 50}, Case{ETierType::Gold, 50}, Case{ETierType::Emerald, 20},
                   Case{ETierType::Master, 20}, Case{ETierType::GrandMaster, 0},
                   Case{ETierType::Challenger, 5}, Case{ETierType::None, 0}})
        EXPECT_EQ(HordeRankingInfoPopup::GetPromotionGradeCount(c.tier), c.count) << engine::EnumName(c.tier);
}

class RankingLabelsTest : public engine::testing::FrameTest {};

TEST_F(RankingLabelsTest, AnotherPlayersNameShowsAsTypedNeverAsMarkup) {
    auto& label = *engine::Node::Create("Name")->AddComponent<engine::UiText>();
    RankingUIHelper::ShowNickname(&label, "<color=#ff0000>Boss</color>", 0);
    // The tags stay in the text unchanged. It is the literal flag that tells the label to draw
    // them as characters, so both checks are needed.
    EXPECT_TRUE(label.literal);
    EXPECT_EQ(label.text, "<color=#ff0000>Boss</color>");
}

TEST_F(RankingLabelsTest, ALockedDayAndADayWithoutARunShowApart) {
    DailyScoreTooltip& tooltip = *engine::Node::Create("Tooltip")->AddComponent<DailyScoreTooltip>();
    // The score carries the state: 0 is an open day without a run, -1 a locked day, and a positive
    // value a result shown with thousands separators.
    const std::string text = tooltip.DailyScoresText({{1, "", 0}, {2, "", -1}, {3, "", 12345}});
    // Expected words come from the same localization lookup the tooltip uses, so the test doesn't
    // depend on the wording of one language.
    const auto textOf = [](const char* key) { return LocalizationManager::GetLocalizedText(key); };
    // A locked day also greys its day number, while a day without a run keeps the number white.
    // Each line is searched for as a substring, which leaves the separators between days
    // unchecked.
    for (const std::string& line :
         {"<color=#FFFFFF>1</color> <color=#888888>" + textOf("score_no_record") + "</color>",
          "<color=#666666>2</color> <color=#666666>" + textOf("score_locked") + "</color>",
          std::string("<color=#FFFFFF>3</color> <color=#00FF00>12,345</color>")})
        EXPECT_NE(text.find(line), std::string::npos) << text;
    EXPECT_EQ(tooltip.DailyScoresText({}), textOf("no_score_data"));
}

}  // namespace
}  // namespace cb
