// A previous horde season handed to the boards: entries without a rank take their place's, the
// first three stand on the podium, and without an own standing the own row says so and the daily
// scores' button goes.
#include <gtest/gtest.h>

#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/horde_legacy_ranking_popup.h"
#include "meta/rankings/ui/horde_ranking_info_popup.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class PreviousSeasonTest : public UITest {
protected:
    PreviousSeasonTest() { LoadTemplateFoldersOnce({"rankings", "modes", "skins"}); }

    static HordeRankingItem Entry(const char* name, int rank, int score) {
        HordeRankingItem item;
        item.gamerId = name;
        item.nick_name = name;
        item.rank = rank;
        item.score = score;
        return item;
    }
    engine::Node* Find(UIBase& popup, const std::string& path) { return popup.GetNode()->Find(path); }
    std::string TextAt(UIBase& popup, const std::string& path) {
        engine::Node* node = Find(popup, path);
        auto* text = node ? node->GetComponent<engine::UiText>() : nullptr;
        return text ? text->text : std::string("(none)");
    }
};

TEST_F(PreviousSeasonTest, UnrankedEntriesTakeTheirPlacesAndNoOwnStandingSaysSo) {
    HordePrevRankingInfo previous;
    previous.rankingResult = {Entry("Ash", 0, 900), Entry("Birch", 0, 800), Entry("Cedar", 5, 700)};
    previous.totalCount = 3;
    previous.myRankInfo = HordeMyRankInfo{0, 0, 0};
    auto* popup = ui_->Show<HordeLegacyRankingPopup>({previous});
    ASSERT_NE(popup, nullptr);
    Frames(3);
    const std::string rows = "Panel/RankingTab/Board/List/Viewport/Content/Rows/";
    EXPECT_EQ(TextAt(*popup, rows + "Rank1/Name"), "Ash");
    EXPECT_EQ(TextAt(*popup, rows + "Rank2/Name"), "Birch");
    EXPECT_EQ(TextAt(*popup, rows + "Rank5/Name"), "Cedar");
    EXPECT_TRUE(Find(*popup, "Panel/RankingTab/Podium/First")->ActiveSelf());
    EXPECT_TRUE(Find(*popup, "Panel/RankingTab/Podium/Second")->ActiveSelf());
    EXPECT_FALSE(Find(*popup, "Panel/RankingTab/Podium/Third")->ActiveSelf()) << "rank 5 is no podium place";
    EXPECT_EQ(TextAt(*popup, "Panel/RankingTab/Own/MineStatus"),
              LocalizationManager::GetLocalizedText("my_ranking_not_found"));
    EXPECT_FALSE(Find(*popup, "Panel/RankingTab/Own/Days")->ActiveSelf());
}

TEST_F(PreviousSeasonTest, ThePreviousStandingShowsTheTierItWasIn) {
    HordePrevRankingInfo previous;
    previous.rankingResult = {Entry("Ash", 1, 900), Entry("Birch", 2, 800)};
    previous.myRankInfo = HordeMyRankInfo{4, 650, static_cast<int32_t>(ETierType::Gold)};
    auto* popup = ui_->Show<HordeRankingInfoPopup>({previous});
    ASSERT_NE(popup, nullptr);
    Frames(3);
    EXPECT_EQ(TextAt(*popup, "Panel/RankingTab/Own/Mine/Mine/Rank"), "4");
    EXPECT_EQ(TextAt(*popup, "Panel/RankingTab/Own/Mine/Mine/Score"), "650");
    EXPECT_EQ(TextAt(*popup, "Panel/RankingTab/Own/TierName"),
              LocalizationManager::GetLocalizedTextFormat(
                  HordeRankingInfoPopup::MYTIER, TextUtility::GetTierLocalizedTierName(ETierType::Gold)));
    EXPECT_EQ(TextAt(*popup, "Panel/RankingTab/Own/Promotion"),
              LocalizationManager::GetLocalizedTextFormat(HordeRankingInfoPopup::TIER_DESC, 50));
    EXPECT_FALSE(Find(*popup, "Panel/RankingTab/Own/Days")->ActiveSelf());
}

}  // namespace
}  // namespace cb::testing
