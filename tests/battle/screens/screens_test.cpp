// The battle screens on real frames: the HUD's boost and speed, the pause screen giving the HUD's
// speed back, the revive offer's single answer per opening, and the stage popup keeping the tab
// its opener asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "battle/cards/card_links.h"
#include "battle/enemies/battle_links.h"
#include "battle/enemies/info/enemy_display_component.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_messages.h"
#include "battle/flow/battle_neighbours.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/statistics/game_result_data.h"
#include "battle/screens/clear_list_item_component.h"
#include "battle/screens/game_result_ui.h"
#include "battle/screens/game_retry_ui.h"
#include "battle/screens/game_ui.h"
#include "battle/screens/level_ui.h"
#include "battle/screens/pause_ui.h"
#include "battle/screens/stage_info_popup_ui.h"
#include "battle/units/screens/marine_guide_ui.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "engine/signals/message_broker.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "meta/equipment/equipment_inventory_item.h"
#include "modes/ark/ui/result/ark_game_result_ui.h"
#include "modes/ark/ui/result/ark_game_retry_ui.h"
#include "screens_fixture.h"
#include "server/services/stage_records.h"
#include "support/game_texts.h"
#include "support/text_layout_of.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/boss_notification_ui.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

// The clear list's rows as a server reply makes them, without the server.
class StageInfoPopupTestAccess {
public:
    static void ShowClears(StageInfoPopupUI& popup, size_t players) {
        std::vector<ClearListItem> items(players);
        for (size_t i = 0; i < players; ++i) {
            items[i].nick_name = "Player" + std::to_string(i + 1);
            items[i].units_info = {{1, 3}, {2, 1}, {3, 2}};  // each unit row takes a frame to set up
        }
        popup.RebuildClearRows(items);
    }
    static EnemyDisplayComponent* FirstEnemyRow(const StageInfoPopupUI& popup) {
        return popup._normalEnemyDisplays.empty() ? nullptr : popup._normalEnemyDisplays.front().Get();
    }
    static size_t LiveRows(const StageInfoPopupUI& popup) {
        size_t live = 0;
        for (engine::Node* child : popup._clearListScrollContent->Children())
            if (child->GetComponent<ClearListItemComponent>() && !child->IsDestroyPending()) ++live;
        return live;
    }
};

namespace {

using testing::ScreensTest;

class BattleScreensTest : public ScreensTest {
protected:
    GameUI* OpenHud(int32_t stageId) {
        GameUI* hud = ui_->Show<GameUI>(UIParams{Stage(stageId)});
        Frames(2);
        StageEventData started;
        started.StageData = Stage(stageId);
        EventManager::Dispatch(GameEventType::StageStarted, started);
        return hud;
    }
    // Every OnClickAdContinue published from now on.
    std::vector<OnClickAdContinue>& ListenForAnswers() {
        listener_ = engine::Node::Create("Answers");
        engine::MessageBroker::Subscribe<OnClickAdContinue>(
            listener_, [this](const OnClickAdContinue& m) { answers_.push_back(m); });
        return answers_;
    }
    GameRetryUI* OpenRetry(int32_t stageId, int32_t deadCount) {
        Get<SceneManager>().SelectedStageID = stageId;
        GameRetryUI* retry = ui_->Show<GameRetryUI>(UIParams{deadCount});
        Frames(2);
        return retry;
    }

    // The result with six doubled currency cells and a doubled equipment cell, laid out: the first row
    // of five, then a currency and the equipment on the second.
    struct DoubledRows {
        GameResultUI* result = nullptr;
        std::vector<engine::Node*> cells, badges;
    };
    static constexpr int kFirstRow = 5;

    DoubledRows ShowDoubledRows() {
        DoubledRows rows;
        rows.result = ui_->Show<GameResultUI>(UIParams{GameResultData{}});
        Frames(2);
        GameResultUI* result = rows.result;
        if (!result || !result->_itemScrollContent) return rows;
        result->_resultPanel->SetActive(true);
        engine::Node* grid = result->_itemScrollContent.Get();
        grid->SetActive(true);  // an empty result hides its row; these cells fill it by hand
        for (int i = 0; i <= kFirstRow; ++i) {
            auto* cell = result->_itemDisplayTemplate.Instantiate(grid)->GetComponent<ItemDisplayComponent>();
            if (!cell || !cell->_doubleRewardOverlay) return rows;
            cell->SetDoubleRewardDisplay(true);
            rows.badges.push_back(cell->_doubleRewardOverlay.Get());
        }
        auto* gear =
            result->_equipmentInventoryItemTemplate.Instantiate(grid)->GetComponent<EquipmentInventoryItem>();
        if (!gear || !gear->_doubleRewardOverlay) return rows;
        gear->SetDoubleRewardDisplay(true);
        rows.badges.push_back(gear->_doubleRewardOverlay.Get());
        engine::UiLayout::RebuildNow(result->_resultPanel.Get());
        rows.cells = grid->Children();
        return rows;
    }

    engine::Node* listener_ = nullptr;
    std::vector<OnClickAdContinue> answers_;
};

TEST_F(BattleScreensTest, AStageStartsAtTheFastestAllowedSpeedAndTheBoostEndsAtSevenSeconds) {
    GameUI* hud = OpenHud(2001);
    ASSERT_TRUE(hud);
    EXPECT_FLOAT_EQ(hud->UserSelectedSpeed(), 1);  // no membership, stage not cleared
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 1);
    EXPECT_EQ(hud->_stageNameText->text, "1. Outpost Gate");

    hud->ResumeInitialBoost(true);
    EXPECT_TRUE(hud->IsInitialBoostActive());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), GameUI::INITIAL_BOOST_SPEED);
    Seconds(1.5);  // six game seconds at 4x
    EXPECT_TRUE(hud->IsInitialBoostActive());
    Seconds(0.5);
    EXPECT_FALSE(hud->IsInitialBoostActive());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), hud->UserSelectedSpeed());

    // Too late for a boost: nothing changes.
    hud->ResumeInitialBoost(true);
    EXPECT_FALSE(hud->IsInitialBoostActive());
}

// Gold dungeon stages run from 6001 to 7000, over the seasonal mode's ids and punch king's first.
TEST_F(BattleScreensTest, AGoldDungeonStageIsNeitherTheSeasonalModeNorPunchKing) {
    GameUI* hud = ui_->Show<GameUI>(UIParams{});
    ASSERT_TRUE(hud && hud->_arkRemainingEnemyPanel && hud->_punchKingPointPanel);
    Frames(2);
    for (const auto& [mode, stageId, ark, punchKing] :
         {std::tuple{GameModeType::Gold, 6001, false, false},
          std::tuple{GameModeType::Gold, 7000, false, false},
          std::tuple{GameModeType::Ark, 6001, true, false},
          std::tuple{GameModeType::PunchKing, 7000, false, true}}) {
        Get<SceneManager>().CurrentGameMode = mode;
        StageDataSO stage;
        stage.stageID = stageId;
        StageEventData started;
        started.StageData = &stage;
        EventManager::Dispatch(GameEventType::StageStarted, started);
        EXPECT_EQ(hud->_arkRemainingEnemyPanel->ActiveSelf(), ark) << stageId;
        EXPECT_EQ(hud->_punchKingPointPanel->ActiveSelf(), punchKing) << stageId;
        EventManager::Dispatch(GameEventType::StageStopped);
    }
}

TEST_F(BattleScreensTest, ResumeGivesBackTheHudSpeedNotTheScaleFoundAtOpening) {
    GameUI* hud = OpenHud(2001);
    ASSERT_TRUE(hud);
    engine::Time::SetScale(3);
    PauseUI::ShowPauseUI();
    Frames(2);
    auto* pause = ui_->IsOpened<PauseUI>();
    ASSERT_TRUE(pause);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
    pause->Resume();
    Frames(2);
    EXPECT_FALSE(ui_->IsOpened<PauseUI>());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), hud->UserSelectedSpeed());
}

// The stage tab's row of other enemies places its cells side by side at their own size.
TEST_F(BattleScreensTest, ThePauseScreensOtherEnemiesStandSideBySide) {
    PauseUI::ShowPauseUI();
    Frames(2);
    auto* pause = ui_->IsOpened<PauseUI>();
    ASSERT_TRUE(pause && pause->_normalEnemiesContainer && pause->_normalEnemiesSection);
    pause->SwitchTab(1);
    pause->_normalEnemiesSection->SetActive(true);
    std::vector<engine::Rect> cells;
    for (int i = 0; i < 3; ++i) pause->_enemyRowPrefab.Instantiate(pause->_normalEnemiesContainer.Get());
    engine::UiLayout::RebuildNow(pause->_normalEnemiesContainer.Get());
    for (engine::Node* cell : pause->_normalEnemiesContainer->Children())
        cells.push_back(cell->GetComponent<engine::RectTransform>()->WorldRect());
    ASSERT_EQ(cells.size(), 3u);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_GT(cells[i].w, 100) << i;
        EXPECT_GT(cells[i].h, 100) << i;
        if (i > 0) EXPECT_FALSE(cells[i].Overlaps(cells[i - 1])) << i;
    }
}

// The progress page's damage heading follows the rewards' last row, one row below it or two: a room
// kept for two rows left a wide empty band above the damage under a single one.
TEST_F(BattleScreensTest, ThePauseScreensDamageFollowsTheRowsOfRewards) {
    PauseUI::ShowPauseUI();
    Frames(2);
    auto* pause = ui_->IsOpened<PauseUI>();
    ASSERT_TRUE(pause && pause->_rewardScrollContent && pause->_progressContent);
    engine::Node* grid = pause->_rewardScrollContent.Get();
    engine::Node* heading = pause->_progressContent->FindDescendant("DamageTitle");
    ASSERT_TRUE(heading);
    auto rectOf = [](engine::Node* node) { return node->GetComponent<engine::RectTransform>()->WorldRect(); };
    for (size_t cells : {size_t{1}, size_t{6}}) {
        while (grid->Children().size() < cells) pause->_rewardItemPrefab.Instantiate(grid);
        engine::UiLayout::RebuildNow(pause->_progressContent.Get());
        const engine::Rect last = rectOf(grid->Children().back());
        // No more than the layout's gap, far less than the room of a row.
        const float gap = last.Bottom() - rectOf(heading).Top();
        EXPECT_GT(gap, 0) << grid->Children().size() << " cells";
        EXPECT_LT(gap, last.h / 4) << grid->Children().size() << " cells";
    }
}

// Under two rows of rewards the result's damage list shows four rows whole: it cut the fourth at
// the panel's edge, with room left between the panel and the VIP banner below it.
TEST_F(BattleScreensTest, TheResultsDamageListShowsFourRowsWholeUnderTwoRowsOfRewards) {
    constexpr float kMargin = 48;
    auto* result = ui_->Show<GameResultUI>(UIParams{GameResultData{}});
    Frames(2);
    ASSERT_TRUE(result && result->_itemScrollContent && result->_unitStatsScrollContent &&
                result->_vipBanner);
    result->_resultPanel->SetActive(true);
    for (int cell = 0; cell < 6; ++cell)
        result->_itemDisplayTemplate.Instantiate(result->_itemScrollContent.Get());
    for (int row = 0; row < 4; ++row)
        result->_unitStatsDisplayTemplate.Instantiate(result->_unitStatsScrollContent.Get());
    engine::UiLayout::RebuildNow(result->_resultPanel.Get());
    auto rectOf = [](const engine::Node* node) {
        return node->GetComponent<engine::RectTransform>()->WorldRect();
    };
    const engine::Node* list = result->_unitStatsScrollContent->Parent();
    while (list && !list->GetComponent<engine::ScrollView>()) list = list->Parent();
    ASSERT_TRUE(list);
    const engine::Rect view = rectOf(list);
    for (const engine::Node* row : result->_unitStatsScrollContent->Children())
        EXPECT_TRUE(rectOf(row).Bottom() >= view.Bottom() && rectOf(row).Top() <= view.Top())
            << "a damage row runs out of the list";
    EXPECT_GE(
        rectOf(result->_resultPanelCanvasGroup->GetNode()).Bottom() - rectOf(result->_vipBanner.Get()).Top(),
        kMargin);
}

engine::Rect RectOf(const engine::Node* node) {
    return node->GetComponent<engine::RectTransform>()->WorldRect();
}

// A doubled reward's badge on a second row keeps off the row above: an equipment cell's, raised
// clear of its tier badge, reached over the amount of the cell above it.
TEST_F(BattleScreensTest, ASecondRowsDoubledBadgesKeepOffTheRowAbove) {
    const DoubledRows rows = ShowDoubledRows();
    ASSERT_EQ(rows.badges.size(), kFirstRow + 2u);
    GameResultUI::LineUpDoubledBadges(rows.cells);
    Frames(1);
    for (size_t below = kFirstRow; below < rows.cells.size(); ++below)
        for (size_t above = 0; above < kFirstRow; ++above)
            EXPECT_FALSE(RectOf(rows.badges[below]).Overlaps(RectOf(rows.cells[above])))
                << "the doubled badge of cell " << below << " reaches over cell " << above;
}

// Within a row the doubled badges stand in one line: beside an equipment cell, whose badge is raised
// clear of its tier, a currency cell's stood 28 px lower. A row without equipment keeps its own.
TEST_F(BattleScreensTest, ARowsDoubledBadgesStandInOneLine) {
    const DoubledRows rows = ShowDoubledRows();
    ASSERT_EQ(rows.badges.size(), kFirstRow + 2u);
    const float firstRowTop = RectOf(rows.badges[0]).Top();
    GameResultUI::LineUpDoubledBadges(rows.cells);
    Frames(1);
    EXPECT_FLOAT_EQ(RectOf(rows.badges[kFirstRow]).Top(), RectOf(rows.badges[kFirstRow + 1]).Top());
    EXPECT_GT(RectOf(rows.badges[kFirstRow]).Top() - RectOf(rows.cells[kFirstRow]).Top(),
              RectOf(rows.badges[0]).Top() - RectOf(rows.cells[0]).Top());
    for (size_t cell = 0; cell < kFirstRow; ++cell)
        EXPECT_FLOAT_EQ(RectOf(rows.badges[cell]).Top(), firstRowTop) << "cell " << cell;
}

// The result's buttons take no touches while they grow in, but they are not disabled ones: the
// Continue button grew in the disabled grey and turned bright at once as its growth ended.
TEST_F(BattleScreensTest, TheResultsButtonsGrowInAsTheyWillStandAndTakeTouchesOnceGrown) {
    auto* result = ui_->Show<GameResultUI>(UIParams{GameResultData{}});
    ASSERT_TRUE(result && result->_continueButton);
    engine::Button* button = result->_continueButton.Get();
    engine::Node* node = button->GetNode();
    engine::Graphic* look = button->targetGraphic.Get();
    if (!look) look = node->GetComponent<engine::UiImage>();
    ASSERT_TRUE(look);
    ASSERT_GE(FramesUntil([&] { return node->LocalScale().x == 0; }), 0);
    ASSERT_GE(FramesUntil([&] { return node->LocalScale().x > 0.2f; }), 0);
    EXPECT_LT(node->LocalScale().x, 1.f);
    EXPECT_FALSE(button->IsInteractable()) << "a growing button took a touch";
    EXPECT_EQ(look->stateTint, button->normalTint) << "a growing button is drawn disabled";
    ASSERT_GE(FramesUntil([&] { return button->IsInteractable(); }), 0);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1.f);
    EXPECT_EQ(look->stateTint, button->normalTint);
}

TEST_F(BattleScreensTest, GiveUpDuringAPaidReviveIsIgnoredAndOneAnswerGoesOut) {
    auto& answers = ListenForAnswers();
    Get<CurrencyManager>().SetCurrency(ECurrencyType::Revival_Injection, 0);
    Get<CurrencyManager>().SetCurrency(ECurrencyType::Gem, 150);
    GameRetryUI* retry = OpenRetry(2002, 1);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->CurrentReviveType(), ECurrentReviveType::DIA);
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);

    retry->OnContinueAdButtonClicked();
    EXPECT_EQ(Get<CurrencyManager>().GetCurrency(ECurrencyType::Gem), 50);
    retry->OnGiveUpClicked();  // the player has paid: this must not end the battle
    retry->OnContinueAdButtonClicked();
    Seconds(1.3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Retry);
    EXPECT_FALSE(answers[0].IsTutorial);
    EXPECT_EQ(answers[0].ReviveCount, 1);
    EXPECT_EQ(Get<CurrencyManager>().GetCurrency(ECurrencyType::Gem), 50);
    EXPECT_FALSE(ui_->IsOpened<GameRetryUI>());
    EXPECT_GT(engine::Time::Scale(), 0);
}

TEST_F(BattleScreensTest, GivingUpAnswersOnceAndLeavesTimeStopped) {
    auto& answers = ListenForAnswers();
    GameRetryUI* retry = OpenRetry(2002, 0);
    ASSERT_TRUE(retry);
    EXPECT_EQ(retry->CurrentReviveType(), ECurrentReviveType::AD);
    retry->OnGiveUpClicked();
    retry->OnGiveUpClicked();
    Frames(3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].Retry);
    EXPECT_FALSE(ui_->IsOpened<GameRetryUI>());
    EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
}

// A defeat offer still open when the battle is left (the game closing over it) takes its flow
// along: left waiting for an answer, the flow would never finish, and nothing would free it.
TEST_F(BattleScreensTest, AGameOverFlowWaitingForItsAnswerEndsWithTheBattle) {
    auto* enemies = Managers::Instance()->CreateManager<EnemyManager>(220, false);
    Managers::Instance()->CreateManager<BaseSystemManager>(200, false);
    Frames(2);
    Get<SceneManager>().SelectedStageID = 2002;
    auto* snake = engine::Node::Create("Snake")->AddComponent<BaseSnakeController>();
    engine::Task<> flow = snake->DelayedGameOverAsync("end of path");
    Frames(2);
    ASSERT_TRUE(ui_->IsOpened<GameRetryUI>());
    EXPECT_FALSE(flow.IsDone());
    enemies->Cleanup();
    Frames(1);
    EXPECT_TRUE(flow.IsDone());
}

TEST_F(BattleScreensTest, TooFewGemsSpendNothingAndTheOfferStays) {
    auto& answers = ListenForAnswers();
    Get<CurrencyManager>().SetCurrency(ECurrencyType::Revival_Injection, 0);
    Get<CurrencyManager>().SetCurrency(ECurrencyType::Gem, 99);
    GameRetryUI* retry = OpenRetry(2002, 1);
    ASSERT_TRUE(retry);
    retry->OnContinueAdButtonClicked();
    Frames(3);
    EXPECT_EQ(Get<CurrencyManager>().GetCurrency(ECurrencyType::Gem), 99);
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(ui_->IsOpened<GameRetryUI>());
    // The offer is still answerable.
    retry->OnGiveUpClicked();
    Frames(2);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(BattleScreensTest, TheFirstStageOffersOnlyTheFreeReviveWhichCountsAsTutorial) {
    auto& answers = ListenForAnswers();
    GameRetryUI* retry = OpenRetry(2001, 0);
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->_freeAliveButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(retry->_adAliveButton->GetNode()->ActiveSelf());
    EXPECT_FALSE(retry->_giveUpButton->GetNode()->ActiveSelf());
    retry->RetryForTutorial();
    retry->RetryForTutorial();
    Seconds(1.3);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].Retry);
    EXPECT_TRUE(answers[0].IsTutorial);
    EXPECT_EQ(answers[0].ReviveCount, 0);
}

// The stage effects follow the rewards' last row, one row of them or two, once they have come: a
// room kept for two rows left a wide empty band above the effects under a single one.
TEST_F(BattleScreensTest, TheStagePopupsEffectsFollowTheRowsOfRewards) {
    auto* popup = ui_->Show<StageInfoPopupUI>(UIParams{int32_t{2007}});
    ASSERT_TRUE(popup && popup->_rewardScrollContent && popup->_stageInfoPanel);
    engine::Node* grid = popup->_rewardScrollContent.Get();
    ASSERT_GE(FramesUntil([&] { return !grid->Children().empty(); }), 0);
    Seconds(0.5);  // the panel grown to its full size
    engine::Node* heading = popup->_stageInfoPanel->FindDescendant("EffectsTitle");
    ASSERT_TRUE(heading);
    auto rectOf = [](engine::Node* node) { return node->GetComponent<engine::RectTransform>()->WorldRect(); };
    for (size_t cells : {grid->Children().size(), size_t{6}}) {
        while (grid->Children().size() < cells) popup->_rewardItemPrefab.Instantiate(grid);
        engine::UiLayout::RebuildNow(popup->_stageInfoPanel.Get());
        const engine::Rect last = rectOf(grid->Children().back());
        const float gap = last.Bottom() - rectOf(heading).Top();
        EXPECT_GT(gap, 0) << cells << " cells";
        EXPECT_LT(gap, last.h / 4) << cells << " cells";
        // The first effect sits under its heading, and the last inside the page.
        const engine::Node* effects = popup->_stageResistContainer.Get();
        ASSERT_FALSE(effects->Children().empty());
        EXPECT_LE(rectOf(effects->Children().front()).Top(), rectOf(heading).Bottom()) << cells << " cells";
        EXPECT_GE(rectOf(effects->Children().back()).Bottom(), rectOf(popup->_stageInfoPanel.Get()).Bottom())
            << cells << " cells";
    }
}

// The rewards come a few frames after the popup starts to grow in (in the game, not here); their
// first row is kept for them, so the stage effects stand where they stay and do not drop by a row
// while the popup grows.
TEST_F(BattleScreensTest, TheStagePopupsEffectsStayPutAsTheRewardsArrive) {
    auto* popup = ui_->Show<StageInfoPopupUI>(UIParams{int32_t{2007}});
    ASSERT_TRUE(popup && popup->_rewardScrollContent && popup->_stageInfoPanel);
    engine::Node* grid = popup->_rewardScrollContent.Get();
    ASSERT_GE(FramesUntil([&] { return !grid->Children().empty(); }), 0);
    engine::Node* heading = popup->_stageInfoPanel->FindDescendant("EffectsTitle");
    ASSERT_TRUE(heading);
    auto headingAfter = [&](size_t cells) {
        while (grid->Children().size() < cells) popup->_rewardItemPrefab.Instantiate(grid);
        for (size_t i = 0; i < grid->Children().size(); ++i) grid->Children()[i]->SetActive(i < cells);
        engine::UiLayout::RebuildNow(popup->_stageInfoPanel.Get());
        return heading->GetComponent<engine::RectTransform>()->WorldRect().Top();
    };
    Seconds(0.5);  // the panel grown to its full size
    const float waiting = headingAfter(0);
    EXPECT_FLOAT_EQ(headingAfter(1), waiting);
    EXPECT_FLOAT_EQ(headingAfter(5), waiting);
    EXPECT_LT(headingAfter(6), waiting) << "a second row still moves the effects down";
}

TEST_F(BattleScreensTest, TheClearListAskedForWhileTheStageLoadsStaysChosen) {
    auto* popup = ui_->Show<StageInfoPopupUI>(UIParams{int32_t{2001}});
    ASSERT_TRUE(popup);
    popup->SwitchToClearList();
    Frames(30);
    EXPECT_EQ(popup->CurrentStageID(), 2001);
    EXPECT_EQ(popup->CurrentTab(), PopupTabType::ClearList);
    // A later showing of a stage starts on the stage tab again.
    popup->ShowStageInfo(Stage(2001));
    EXPECT_EQ(popup->CurrentTab(), PopupTabType::StageInfo);
}

// A reload while the rows are still setting up must neither keep the old rows nor double the new.
TEST_F(BattleScreensTest, ClearRowsBelongToThePopupFromTheirCreation) {
    auto* popup = ui_->Show<StageInfoPopupUI>(UIParams{int32_t{2001}});
    ASSERT_TRUE(popup);
    Frames(5);
    StageInfoPopupTestAccess::ShowClears(*popup, 3);
    StageInfoPopupTestAccess::ShowClears(*popup, 2);
    Frames(1);
    StageInfoPopupTestAccess::ShowClears(*popup, 2);
    Frames(30);
    EXPECT_EQ(popup->ClearListRowCount(), 2u);
    EXPECT_EQ(StageInfoPopupTestAccess::LiveRows(*popup), 2u);
}

TEST_F(BattleScreensTest, TheStagePopupShowsItsSnakesOnceTheirListIsKnown) {
    auto* popup = ui_->Show<StageInfoPopupUI>(UIParams{int32_t{2007}});
    ASSERT_TRUE(popup);
    ASSERT_GE(FramesUntil([&] { return !popup->SnakeEnemyIDs().empty(); }), 0);
    Frames(5);
    const size_t snakes = popup->SnakeEnemyIDs().size();
    EnemyDisplayComponent* shown =
        snakes == 1 ? popup->_singleEnemyDisplay.Get() : popup->_multiEnemyDisplay.Get();
    engine::Node* layout = snakes == 1 ? popup->_singleEnemyLayout.Get() : popup->_multiEnemyLayout.Get();
    ASSERT_TRUE(shown && layout);
    EXPECT_TRUE(layout->ActiveSelf());
    EXPECT_EQ(shown->GetEnemyID(), popup->SnakeEnemyIDs()[0]);
    EXPECT_FALSE(shown->IsEmpty());

    // Beneath the snakes: the boss, each kind of elite once, then up to three of the walkers its
    // waves send, none of them a snake, the boss or an elite.
    const std::vector<int32_t>& bossAndElites = popup->EliteBossEnemyIDs();
    const std::vector<int32_t>& walkers = popup->NormalEnemyIDs();
    ASSERT_FALSE(bossAndElites.empty());
    ASSERT_FALSE(walkers.empty());
    EXPECT_LE(walkers.size(), 3u);
    for (int32_t id : walkers) {
        EXPECT_EQ(std::count(bossAndElites.begin(), bossAndElites.end(), id), 0) << id;
        EXPECT_EQ(std::count(popup->SnakeEnemyIDs().begin(), popup->SnakeEnemyIDs().end(), id), 0) << id;
    }
    std::vector<int32_t> cells;
    for (int32_t id : bossAndElites)
        if (std::find(cells.begin(), cells.end(), id) == cells.end()) cells.push_back(id);
    cells.insert(cells.end(), walkers.begin(), walkers.end());
    EXPECT_EQ(popup->OtherEnemyCells(), cells);
}

// Beneath the snakes the popup lists its boss, elites and walkers in smaller tiles: every enemy's
// name stays inside its tile in every language, on two lines where one is too short, and never
// parted inside a word (of Latin letters or of katakana).
TEST_F(BattleScreensTest, EveryEnemysNameFitsTheStagePopupsSmallerTilesInEveryLanguage) {
    auto* popup = ui_->Show<StageInfoPopupUI>(UIParams{int32_t{2003}});
    ASSERT_TRUE(popup);
    ASSERT_GE(FramesUntil([&] { return StageInfoPopupTestAccess::FirstEnemyRow(*popup) != nullptr; }), 0);
    Frames(2);
    engine::UiText& name = *StageInfoPopupTestAccess::FirstEnemyRow(*popup)->_enemyNameText;
    const engine::StringTable texts = testing::GameTexts();
    int enemies = 0;
    for (const std::string& key : texts.Keys()) {
        if (!key.starts_with("enemy_name_")) continue;
        ++enemies;
        for (std::string_view language : engine::kTextLanguages) {
            const std::string* text = texts.Find(key, language);
            ASSERT_TRUE(text) << key << " " << language;
            const engine::TextLayout layout = testing::LayoutIn(name, *text);
            EXPECT_TRUE(layout.fits) << key << " " << language << ": " << *text;
            EXPECT_FALSE(testing::BreaksInsideAWord(layout)) << key << " " << language << ": " << *text;
        }
    }
    EXPECT_GT(enemies, 40);
}

// The drag hint opens with the hero, which may be after an offer has opened over the battle.
TEST_F(BattleScreensTest, TheDragHintLiesBeneathAnOfferOpenedBeforeIt) {
    GameRetryUI* retry = OpenRetry(2002, 0);
    ASSERT_TRUE(retry);
    auto* hint = ui_->Show<MarineGuideUI>();
    ASSERT_TRUE(hint);
    Frames(1);
    EXPECT_LT(hint->GetNode()->SiblingIndex(), retry->GetNode()->SiblingIndex());
}

// The tutorial speaks over the first battle while the drag hint is up: the hint steps aside while
// the speech shows, so that no word of it reads through or beside the speech box, and comes back
// when the speech has gone.
TEST_F(BattleScreensTest, TheDragHintStepsAsideWhileTheTutorialSpeaks) {
    auto* hint = ui_->Show<MarineGuideUI>();
    auto* speech = ui_->Show<TutorialTextUI>();
    ASSERT_TRUE(hint && speech);
    auto shown = speech->ShowTextAsync("tutorial_first_battle_units_fire", nullptr);
    ASSERT_GE(FramesUntil([&] { return shown.IsDone(); }), 0);
    Frames(1);
    for (engine::Node* part : {hint->_guideText->GetNode(), hint->_hand.Get()})
        EXPECT_FALSE(part->ActiveInHierarchy()) << part->Name();
    ui_->Hide<TutorialTextUI>();
    Frames(2);
    for (engine::Node* part : {hint->_guideText->GetNode(), hint->_hand.Get()})
        EXPECT_TRUE(part->ActiveInHierarchy()) << part->Name();
}

// A boss that falls within its banner's two seconds ends the stage under the banner, whose game-time
// wait then never ends: the result screen takes it away with the HUD, and the level bar and the
// drag hint with them.
TEST_F(BattleScreensTest, TheResultScreenTakesTheHudTheLevelBarTheBossBannerAndTheDragHintAway) {
    OpenHud(2002);
    ASSERT_TRUE(ui_->Show<LevelUI>());
    ASSERT_TRUE(ui_->Show<BossNotificationUI>());
    ASSERT_TRUE(ui_->Show<MarineGuideUI>());
    Frames(2);
    ASSERT_TRUE(ui_->Show<GameResultUI>(UIParams{GameResultData{}}));
    Frames(2);
    EXPECT_FALSE(ui_->IsOpened<GameUI>());
    EXPECT_FALSE(ui_->IsOpened<LevelUI>());
    EXPECT_FALSE(ui_->IsOpened<BossNotificationUI>());
    EXPECT_FALSE(ui_->IsOpened<MarineGuideUI>());
}

// An Ark battle ends on the Ark mode's own screens: its defeat screen offers the revival (and holds
// the card offers back), and its result screen takes the battle's result; any other battle's result
// opens the common one.
TEST_F(BattleScreensTest, AnArkBattleEndsOnTheArkModesOwnScreens) {
    engine::Task<bool> retry = BattleLinks::ShowArkRetryScreenAsync();
    ASSERT_GE(FramesUntil([&] { return retry.IsDone(); }), 0);
    EXPECT_TRUE(retry.Result());
    EXPECT_TRUE(ui_->IsOpened<ArkGameRetryUI>());
    EXPECT_FALSE(ui_->IsOpened<GameRetryUI>());
    EXPECT_TRUE(CardLinks::Current().IsBattleEndScreenOpen()) << "the revive offer holds the cards back";
    EXPECT_TRUE(BattleLinks::IsRetryScreenOpen()) << "another snake's arrival meanwhile ends nothing";

    GameResultData result;
    result.StageID = 2003;
    engine::Task<bool> ark = BattleNeighbours::ShowGameResultUIAsync(result, true);
    ASSERT_GE(FramesUntil([&] { return ark.IsDone(); }), 0);
    EXPECT_TRUE(ark.Result());
    ArkGameResultUI* arkResult = ui_->IsOpened<ArkGameResultUI>();
    ASSERT_TRUE(arkResult);
    ASSERT_TRUE(arkResult->Result());
    EXPECT_EQ(arkResult->Result()->StageID, 2003);
    EXPECT_FALSE(ui_->IsOpened<GameResultUI>());

    ui_->Hide<ArkGameResultUI>();
    engine::Task<bool> common = BattleNeighbours::ShowGameResultUIAsync(result, false);
    ASSERT_GE(FramesUntil([&] { return common.IsDone(); }), 0);
    EXPECT_TRUE(common.Result());
    EXPECT_TRUE(ui_->IsOpened<GameResultUI>());
    EXPECT_FALSE(ui_->IsOpened<ArkGameResultUI>());
}

TEST(StageInfoRulesTest, MaxRewardsAndTheEnemyLists) {
    StageDataSO stage;
    stage.minGoldGain = 100;
    stage.minExpGain = 0;
    stage.bossID = 9;
    stage.eliteEnemyIDs = {4, 4};
    const StageInfoPopupUI::RewardMap extra{
        {ECurrencyType::Gold, 50}, {ECurrencyType::Gem, 0}, {ECurrencyType::RareGachaKey, 2}};
    const auto rewards = StageInfoPopupUI::CalculateMaxRewards(stage, extra);
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards.At(0), (std::pair{ECurrencyType::Gold, 150}));
    EXPECT_EQ(rewards.At(1), (std::pair{ECurrencyType::RareGachaKey, 2}));

    stage.equipDropAmount = 3;
    stage.clearEquipReward = ECurrencyType::RandomEquipment0_1;
    EXPECT_EQ(StageInfoPopupUI::CalculateMaxRewards(stage, {}).GetOr(ECurrencyType::RandomEquipment0_1, 0),
              1);

    EXPECT_EQ(StageInfoPopupUI::EliteBossIds(stage), (std::vector<int32_t>{9, 4, 4}));
    stage.bossID = 0;
    stage.eliteEnemyIDs.clear();
    EXPECT_TRUE(StageInfoPopupUI::EliteBossIds(stage).empty());
    EXPECT_EQ(StageInfoPopupUI::EntryStageKind(6500), static_cast<int32_t>(EStageType::Gold));
    EXPECT_EQ(StageInfoPopupUI::EntryStageKind(4500), static_cast<int32_t>(EStageType::Normal));
}

}  // namespace
}  // namespace cb
