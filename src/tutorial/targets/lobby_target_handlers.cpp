// The handlers of the targets on the battle's defeat screen, the lobby's main screen, its bottom
// tab bar, the treasure box list, the patrol screen and the dungeon list.
#include "battle/screens/game_retry_ui.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/patrol/screens/patrol_ui.h"
#include "meta/treasure/screens/treasure_box_list_ui.h"
#include "tutorial/targets/tutorial_target_handler.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr std::string_view kFreeReviveButton = "FreeAlive";
constexpr std::string_view kTreasureBoxListButton = "TreasureBoxListButton";
constexpr std::string_view kHeroUpgradeTabButton = "HeroUpgradeButton";
constexpr std::string_view kLuckyDungeonScreen = "LobbyDungeonLuckyUI";
constexpr std::string_view kNoScreenManager = "UIManager not found";
constexpr std::string_view kNoTabBar = "BottomTabHUD not found";

using Result = TutorialTargetHandler::Result;

template <class Screen>
Screen* OpenScreen() {
    auto ui = UIManager::Find();
    return ui ? ui->IsOpened<Screen>() : nullptr;
}

Result Ok(std::string_view message) { return {true, std::string(message)}; }
Result Failed(std::string_view message) { return {false, std::string(message)}; }

// A tab of the bottom bar: the tab's own press, then the report of the tutorial's tab press.
Result ClickTab(EBottomTabType tab, std::string_view clicked) {
    BottomTabHUD* bar = OpenScreen<BottomTabHUD>();
    if (!bar) return Failed(kNoTabBar);
    bar->ClickTabForTutorial(tab);
    return Ok(clicked);
}

}  // namespace

// The card screen dims the other cards by itself; nothing is pointed at.
class FirstCardSelectionHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::RectTransform* FindTargetButton() override { return nullptr; }
    Result ExecuteTargetSpecificLogic() override { return Ok("Card selection handled by CardSelectionUI"); }
};

class RetryHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<GameRetryUI>()); }
    engine::RectTransform* FindTargetButton() override {
        return FindButtonByName(GetTargetUI(), kFreeReviveButton);
    }
    Result ExecuteTargetSpecificLogic() override {
        GameRetryUI* retry = OpenScreen<GameRetryUI>();
        if (!retry) return Failed("GameRetryUI not found");
        retry->RetryForTutorial();
        return Ok("Game retry");
    }
};

class TreasureBoxListButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::RectTransform* FindTargetButton() override {
        return FindButtonByName(GetTargetUI(), kTreasureBoxListButton);
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        ui->ShowAsync<TreasureBoxListUI>(UIParams{EStageType::Normal}).Forget();
        return Ok("TreasureBoxListUI opened");
    }
};

class FirstClearTreasureBoxHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<TreasureBoxListUI>()); }
    engine::RectTransform* FindTargetButton() override {
        TreasureBoxListUI* list = OpenScreen<TreasureBoxListUI>();
        return list ? list->GetFirstTreasureButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        if (engine::RectTransform* box = FindTargetButton()) PressButtonOn(box->GetNode());
        return Ok("Treasure box claimed");
    }
};

class TreasureBoxListCloseButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<TreasureBoxListUI>()); }
    engine::RectTransform* FindTargetButton() override {
        TreasureBoxListUI* list = OpenScreen<TreasureBoxListUI>();
        return list ? list->GetCloseButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        ui->Hide<TreasureBoxListUI>();
        return Ok("TreasureBoxListUI closed");
    }
};

class HeroUpgradeTabButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<BottomTabHUD>()); }
    engine::RectTransform* FindTargetButton() override {
        return FindButtonByName(GetTargetUI(), kHeroUpgradeTabButton);
    }
    Result ExecuteTargetSpecificLogic() override {
        return ClickTab(EBottomTabType::HeroUpgrade, "Hero upgrade tab clicked");
    }
};

class LobbyTabButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<BottomTabHUD>()); }
    engine::RectTransform* FindTargetButton() override {
        BottomTabHUD* bar = OpenScreen<BottomTabHUD>();
        return bar ? bar->GetLobbyTabButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        return ClickTab(EBottomTabType::Lobby, "Lobby tab clicked");
    }
};

class GameStartButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::RectTransform* FindTargetButton() override {
        LobbyMainUI* lobby = OpenScreen<LobbyMainUI>();
        return lobby ? lobby->GetGameStartButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override { return Ok("Game start button clicked"); }
};

class UnitUpgradeTabButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<BottomTabHUD>()); }
    engine::RectTransform* FindTargetButton() override {
        BottomTabHUD* bar = OpenScreen<BottomTabHUD>();
        return bar ? bar->GetUnitUpgradeTabButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        return ClickTab(EBottomTabType::UnitUpgrade, "Unit upgrade tab clicked");
    }
};

class PatrolButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::RectTransform* FindTargetButton() override {
        LobbyMainUI* lobby = OpenScreen<LobbyMainUI>();
        return lobby ? lobby->GetPatrolButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        ui->Show<PatrolUI>();
        return Ok("PatrolUI opened");
    }
};

class PatrolReceiveButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<PatrolUI>()); }
    engine::RectTransform* FindTargetButton() override {
        PatrolUI* patrol = OpenScreen<PatrolUI>();
        return patrol ? patrol->GetReceiveButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        if (engine::RectTransform* receive = FindTargetButton()) PressButtonOn(receive->GetNode());
        return Ok("Patrol reward received");
    }
};

class DungeonButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<BottomTabHUD>()); }
    engine::RectTransform* FindTargetButton() override {
        BottomTabHUD* bar = OpenScreen<BottomTabHUD>();
        return bar ? bar->GetDungeonTabButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        ui->Show<DungeonSelectUI>();
        return Ok("DungeonSelectUI opened");
    }
};

class LuckyDungeonButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::Node* GetTargetUI() override { return NodeOf(OpenScreen<DungeonSelectUI>()); }
    engine::RectTransform* FindTargetButton() override {
        DungeonSelectUI* list = OpenScreen<DungeonSelectUI>();
        return list ? list->GetLuckyDungeonSlotButtonTransform() : nullptr;
    }
    Result ExecuteTargetSpecificLogic() override {
        if (!UIManager::Find()) return Failed(kNoScreenManager);
        // The lucky dungeon's screen comes with the dungeon modes; until then the press stays on
        // the dungeon list.
        if (!ScreenRegistry::FindByName(kLuckyDungeonScreen))
            return Failed("LobbyDungeonLuckyUI not in the game");
        ScreenRegistry::ShowByName(kLuckyDungeonScreen);
        return Ok("LobbyDungeonLuckyUI opened");
    }
};

namespace {

using Factory = TutorialTargetHandlerFactory;
const Factory::Registration kFirstCard(ETutorialTarget::FirstCardSelection,
                                       &MakeTutorialHandler<FirstCardSelectionHandler>);
const Factory::Registration kRetry(ETutorialTarget::StageRetry, &MakeTutorialHandler<RetryHandler>);
const Factory::Registration kListButton(ETutorialTarget::TreasureBoxListButton,
                                        &MakeTutorialHandler<TreasureBoxListButtonHandler>);
const Factory::Registration kFirstBox(ETutorialTarget::FirstClearTreasureBox,
                                      &MakeTutorialHandler<FirstClearTreasureBoxHandler>);
const Factory::Registration kListClose(ETutorialTarget::TreasureBoxListCloseButton,
                                       &MakeTutorialHandler<TreasureBoxListCloseButtonHandler>);
const Factory::Registration kHeroTab(ETutorialTarget::HeroUpgradeTabButton,
                                     &MakeTutorialHandler<HeroUpgradeTabButtonHandler>);
const Factory::Registration kLobbyTab(ETutorialTarget::LobbyTabButton,
                                      &MakeTutorialHandler<LobbyTabButtonHandler>);
const Factory::Registration kGameStart(ETutorialTarget::GameStartButton,
                                       &MakeTutorialHandler<GameStartButtonHandler>);
const Factory::Registration kUnitTab(ETutorialTarget::UnitUpgradeTabButton,
                                     &MakeTutorialHandler<UnitUpgradeTabButtonHandler>);
const Factory::Registration kPatrol(ETutorialTarget::PatrolButton, &MakeTutorialHandler<PatrolButtonHandler>);
const Factory::Registration kPatrolReceive(ETutorialTarget::PatrolReceiveButton,
                                           &MakeTutorialHandler<PatrolReceiveButtonHandler>);
const Factory::Registration kDungeon(ETutorialTarget::DungeonButton,
                                     &MakeTutorialHandler<DungeonButtonHandler>);
const Factory::Registration kLuckyDungeon(ETutorialTarget::LuckyDungeonButton,
                                          &MakeTutorialHandler<LuckyDungeonButtonHandler>);

}  // namespace

}  // namespace cb
