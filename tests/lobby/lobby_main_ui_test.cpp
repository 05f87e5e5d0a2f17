// The lobby's main screen on the real screen manager and lobby manager, over a few stage rows: the
// stage panel's record line, the box preview closing on every change of stage, the tab it marks,
// and the manager's activation and game start.
#include <gtest/gtest.h>

#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/assets/resource_manager.h"
#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/templates/template_library.h"
#include "engine/text/text_layout.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "lobby/lobby_reward_module.h"
#include "lobby/lobby_screen_fixture.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/clear_guide_popup.h"
#include "lobby/screens/level_up_and_unlock_popup_ui.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/treasure/screens/treasure_box_widgets.h"
#include "meta/treasure/treasure_box_records.h"
#include "player/profile/player_data_manager.h"
#include "player/profile/player_save_data.h"
#include "player/save/progress_records.h"
#include "support/text_layout_of.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/tab_unlocks.h"
#include "ui/framework/ui_text.h"
#include "ui/ui_fixture.h"

namespace cb {
namespace {

TEST_F(LobbyScreenTest, TheBestRecordCutsTheDestroyedShareTowardZero) {
    const std::vector<StagePlayRecord> records = {StagePlayRecord(2001, 37.6f, false, false),
                                                  StagePlayRecord(2002, 100, false, false),
                                                  StagePlayRecord(2003, 12.5f, true, false)};
    EXPECT_EQ(LobbyMainUI::BestRecordText(records, 2001), UIText::Format("ui_high_hp", {"62"}));
    EXPECT_EQ(LobbyMainUI::BestRecordText(records, 2002), UIText::Format("ui_high_hp", {"0"}));
    EXPECT_EQ(LobbyMainUI::BestRecordText(records, 2003), UIText::Get("perfect_clear_t"));
    EXPECT_EQ(LobbyMainUI::BestRecordText(records, 2004), "");
}

// The preview belongs to the stage it was opened on: stepping, selecting and switching the
// ladder each close it.
TEST_F(LobbyScreenTest, EveryChangeOfStageClosesTheBoxPreview) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    TreasureBoxPreviewPopup* preview = Preview(*screen);
    ASSERT_NE(preview, nullptr);
    struct Case {
        const char* change;
        std::function<void()> make;
        int32_t selected;
    };
    for (const Case& c : {Case{"next", [&] { screen->OnNextStageClicked(); }, 2002},
                          Case{"select", [&] { screen->SetSelectedStage(2003); }, 2003},
                          Case{"previous", [&] { screen->OnPreviousStageClicked(); }, 2002},
                          Case{"elite ladder", [&] { screen->SwitchStageType(EStageType::Elite); }, 3001}}) {
        ShowPreview();
        ASSERT_TRUE(preview->IsShowing()) << c.change;
        c.make();
        EXPECT_EQ(screen->SelectedStageID(), c.selected) << c.change;
        EXPECT_FALSE(preview->IsShowing()) << c.change;
    }
}

// The guide strip's badge sits on the claim button's corner and leaves the whole of "Claim" clear.
TEST_F(LobbyScreenTest, TheGuideStripsBadgeLeavesTheClaimLabelClear) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    engine::Node* claim = screen->GetNode()->Find("GuideQuest/Claim");
    ASSERT_NE(claim, nullptr);
    auto* badge = claim->FindChild("Badge")->GetComponent<RedDotComponent>();
    auto* label = claim->FindChild("Label")->GetComponent<engine::UiText>();
    ASSERT_TRUE(badge && label);
    claim->Parent()->SetActive(true);
    badge->SetRedDotActive(true);
    Frames(2);  // the dot is placed again a frame after it shows
    engine::UiLayout::RebuildNow(claim);
    ASSERT_NE(badge->RedDotInstance(), nullptr);

    const auto* labelRect = label->GetNode()->GetComponent<engine::RectTransform>();
    const engine::TextLayout text = testing::LayoutIn(*label, UIText::Get("guide_quest_claim"));
    // The label centres its one line in its rectangle.
    ASSERT_EQ(label->align, engine::ChildAlignment::MiddleCenter);
    ASSERT_EQ(text.lines.size(), 1u);
    const engine::Rect area = labelRect->LocalRect();
    const engine::Rect labelWorld = labelRect->WorldRect();
    const float scale = labelWorld.w / area.w;
    const float textRight = labelWorld.x + (area.w + text.bounds.w) / 2 * scale;
    const engine::Rect dot = badge->RedDotInstance()->GetComponent<engine::RectTransform>()->WorldRect();
    EXPECT_LE(textRight, dot.x);
}

// The locked elite tab's name keeps clear of its lock in every language (the Japanese ran under it).
TEST_F(LobbyScreenTest, TheLockedEliteTabsNameKeepsClearOfItsLock) {
    constexpr float kClear = 8;
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    engine::Node* tab = screen->GetNode()->Find("StageTabs/Row/EliteTab");
    ASSERT_NE(tab, nullptr);
    engine::UiLayout::RebuildNow(tab);
    EXPECT_EQ(testing::TextsNearingMark(*tab, "Label", "Lock", "patrol_elite_title", kClear),
              std::vector<std::string>{});
}

TEST_F(LobbyScreenTest, TheLobbyMarksItsOwnTabAndStaysActiveWithoutAHeaderPush) {
    TabUnlocks::SetSource({[](EBottomTabType) { return true; }, [](EBottomTabType) { return 1; }});
    auto show = lobby_->ShowLobbyUIAsync();
    EXPECT_GE(FramesUntil([&] { return show.IsDone(); }), 0);
    EXPECT_TRUE(lobby_->IsLobbyUIActive());
    BottomTabHUD* bar = ui_->IsOpened<BottomTabHUD>();
    ASSERT_NE(bar, nullptr);
    // The main screen opens first and marks its tab once the bar is there.
    ui_->Hide<LobbyMainUI>();
    Frames(2);
    OpenLobby();
    EXPECT_EQ(bar->GetCurrentTab(), EBottomTabType::Lobby);
    TabUnlocks::SetSource({});
}

// Stamina goes only with a battle that can load: without a scene service nothing is spent.
TEST_F(LobbyScreenTest, AStartThatCannotLoadSpendsNoStamina) {
    Managers::Instance()->CreateManager<PlayerDataManager>(302, false);
    Managers::Instance()->CreateManager<StageUnlockManager>(300, false);
    auto wallet = Managers::Find<CurrencyManager>();
    ASSERT_TRUE(wallet);
    wallet->SetCurrency(ECurrencyType::Stamina, 20);
    EXPECT_FALSE(lobby_->RequestGameStart(2001));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Stamina), 20);
}

// Without a content gate the relic gacha counts as closed, and the guide strip keeps its place.
TEST_F(LobbyScreenTest, WithoutAGateTheRelicGachaStaysHidden) {
    LobbyMainUI* screen = OpenLobby();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->_relicGachaButton);
    EXPECT_FALSE(screen->_relicGachaButton->GetNode()->ActiveSelf());
}

// The caller of a level-up sequence waits for its completion, also when no unit page follows.
TEST_F(LobbyScreenTest, ALevelUpSequenceEndsWithItsCompletionOnce) {
    for (size_t units : {0u, 2u}) {
        auto* popup = ui_->Show<LevelUpAndUnlockPopupUI>();
        ASSERT_NE(popup, nullptr);
        int completions = 0;
        popup->ShowContinuousPopups(LevelUpRecord(1, 3, 100, 0), {},
                                    std::vector<EUnitType>(units, EUnitType::Turret), [&] { ++completions; });
        for (size_t page = 0; page <= units; ++page) {
            Seconds(0.5);
            popup->OnConfirmButtonClicked();
        }
        Seconds(1);
        EXPECT_EQ(ui_->IsOpened<LevelUpAndUnlockPopupUI>(), nullptr) << units << " units";
        EXPECT_EQ(completions, 1) << units << " units";
    }
}

TEST_F(LobbyScreenTest, TheClearGuideWithoutItsDataClosesAtOnce) {
    const std::string data(ClearGuidePopup::kDataPath);
    ResourceManager::RegisterAlias(data, "tables/lobby/NoSuchGuideData");
    ui_->Show<ClearGuidePopup>();
    Frames(3);
    ResourceManager::RegisterAlias(data, "tables/lobby/ClearGuideData");
    EXPECT_EQ(ui_->IsOpened<ClearGuidePopup>(), nullptr);
    EXPECT_FALSE(TakeErrors().empty()) << "the missing data is logged";
}

}  // namespace
}  // namespace cb
