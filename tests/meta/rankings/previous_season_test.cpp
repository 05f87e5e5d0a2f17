// A previous horde season handed to the boards: entries without a rank take their place's, the
// first three stand on the podium, and without an own standing the own row says so and the daily
// scores' button goes. And a reward line's cells and its profile-icon box.
#include <gtest/gtest.h>

#include "core/text/localization_manager.h"
#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "meta/rankings/ui/horde_legacy_ranking_popup.h"
#include "meta/rankings/ui/horde_rank_reward_slot.h"
#include "meta/rankings/ui/horde_ranking_info_popup.h"
#include "modes/dungeons/horde_ranking_service.h"
#include "support/game_templates.h"
#include "ui/ui_fixture.h"

namespace cb::testing {
namespace {

class PreviousSeasonTest : public UITest {
protected:
    // The popups and the reward line are built from templates, so these folders have to be loaded
    // before a test shows one.
    PreviousSeasonTest() { LoadTemplateFoldersOnce({"rankings", "modes", "skins"}); }

    // One name serves as both id and nickname, so the text on a row tells which entry filled it.
    static HordeRankingItem Entry(const char* name, int rank, int score) {
        HordeRankingItem item;
        item.gamerId = name;
        item.nick_name = name;
        item.rank = rank;
        item.score = score;
        return item;
    }
    engine::Node* Find(UIBase& popup, const std::string& path) { return popup.GetNode()->Find(path); }
    // A missing node or a node without text reads as "(none)", so a wrong path fails the
    // comparison with a clear message instead of crashing, and differs from a text that is empty.
    std::string TextAt(UIBase& popup, const std::string& path) {
        engine::Node* node = Find(popup, path);
        auto* text = node ? node->GetComponent<engine::UiText>() : nullptr;
        return text ? text->text : std::string("(none)");
    }
};

// Ash and Birch come with rank 0 and take 1 and 2 from their positions in the list. Cedar is third
// in the list but keeps its own rank 5, so the row is named Rank5 and the third podium place stays
// dark.
TEST_F(PreviousSeasonTest, UnrankedEntriesTakeTheirPlacesAndNoOwnStandingSaysSo) {
    HordePrevRankingInfo previous;
    previous.rankingResult = {Entry("Ash", 0, 900), Entry("Birch", 0, 800), Entry("Cedar", 5, 700)};
    previous.totalCount = 3;
    // All zeros stand for a player without a standing in that season.
    previous.myRankInfo = HordeMyRankInfo{0, 0, 0};
    auto* popup = ui_->Show<HordeLegacyRankingPopup>({previous});
    ASSERT_NE(popup, nullptr);
    // The popup needs some frames to build its rows before they can be looked up.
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
    // Rank, score and tier, in that order. The tier comes from the previous season's own data, and
    // the tier name checked below must follow it.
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
    // The daily scores' button is hidden here too, although the player does have a standing.
    EXPECT_FALSE(Find(*popup, "Panel/RankingTab/Own/Days")->ActiveSelf());
}

TEST_F(PreviousSeasonTest, ARewardLineShowsCellsOfCountsAndTheIconBoxOfATierIcon) {
    // Placed straight on the popup layer's canvas without a popup around it, so nothing else
    // removes it and the test destroys it at the end.
    engine::Node* root = engine::TemplateLibrary::Main().Instantiate("HordeRankRewardSlot",
                                                                     ui_->LayerCanvas(eUIPosition::Popup));
    ASSERT_NE(root, nullptr);
    auto* line = root->GetComponent<HordeRankRewardSlot>();
    HordeTierRewardDataSO row;
    row.rankingCutline = 1;
    // The three pairs cover the cases: a currency with count 0, a count without a currency, and a
    // complete pair. Only the last may give a cell.
    row.currency1Type = static_cast<ECurrencyType>(5);
    row.rank1Count = 0;
    row.currency2Type = static_cast<ECurrencyType>(-1);
    row.rank2Count = 10;
    row.currency3Type = ECurrencyType::Gem;
    row.rank3Count = 3;
    // An icon the icon table does not know as a tier's: the box shows its picture and takes no tap.
    row.rewardIconId = 12;
    // The two numbers are the ends of the rank range, here "1-5", and the flag marks the line as
    // the player's own, which lights its background.
    line->Init(&row, 1, 5, true);
    Frames(1);
    EXPECT_EQ(line->RewardCellCount(), 1u) << "only a pair with a currency and a count";
    EXPECT_EQ(line->_rankRangeText->text, "1-5");
    EXPECT_TRUE(line->_myRewardBG->ActiveSelf());
    EXPECT_TRUE(line->_rewardIconBox->ActiveSelf());
    // The box is visible, so the missing listener is the only thing that shows it takes no tap.
    EXPECT_EQ(line->_rewardIconButton->onClick.ListenerCount(), 0u);
    row.rewardIconId = 0;
    // The same line is filled a second time, so the icon box and the own-line background must be
    // switched off again and not merely left unset. An upper end of 0 means the range is open,
    // shown as "51~".
    line->Init(&row, 51, 0, false);
    Frames(1);
    EXPECT_EQ(line->_rankRangeText->text, "51~");
    EXPECT_FALSE(line->_rewardIconBox->ActiveSelf());
    EXPECT_FALSE(line->_myRewardBG->ActiveSelf());
    root->DestroyImmediate();
}

}  // namespace
}  // namespace cb::testing
