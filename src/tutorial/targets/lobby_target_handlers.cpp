// The handlers of the targets on the battle's defeat screen, the lobby's main screen, its bottom
// tab bar, the treasure box list, the patrol screen and the dungeon list.
#include "battle/screens/game_retry_ui.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "lobby/screens/dungeon_select_ui.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/patrol/screens/patrol_ui.h"
#include "meta/treasure/screens/treasure_box_list_ui.h"
#include "tutorial/targets/screen_target_handler.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"

namespace cb {

using namespace tutorial_targets;

namespace {

// The button names are searched for among the nodes of a screen, so renaming such a node breaks
// its handler without a compile error.
constexpr std::string_view kFreeReviveButton = "FreeAlive";
constexpr std::string_view kTreasureBoxListButton = "TreasureBoxListButton";
constexpr std::string_view kHeroUpgradeTabButton = "HeroUpgradeButton";
// A name for the screen registry, not a node name; it lets this code open the screen without
// knowing its type.
constexpr std::string_view kLuckyDungeonScreen = "LobbyDungeonLuckyUI";
constexpr std::string_view kNoTabBar = "BottomTabHUD not found";

// A tab of the bottom bar: the tab's own press, then the report of the tutorial's tab press.
Result ClickTab(EBottomTabType tab, std::string_view clicked) {
    // The bar is looked up at the moment of the press, and a bar that is not open makes the press
    // fail instead of dereferencing null.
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
    // Null is the regular answer here, not a failed search.
    engine::RectTransform* FindTargetButton() override { return nullptr; }
    Result ExecuteTargetSpecificLogic() override { return Ok("Card selection handled by CardSelectionUI"); }
};

// The revive button is only what gets pointed at. The press itself skips the button and calls
// RetryForTutorial on the open screen, which is looked up again because it may have closed since
// the button was found.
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

// Keeps the base class's GetTargetUI, so the button is searched for under whatever node that
// returns.
class TreasureBoxListButtonHandler : public TutorialTargetHandler {
public:
    using TutorialTargetHandler::TutorialTargetHandler;
    engine::RectTransform* FindTargetButton() override {
        return FindButtonByName(GetTargetUI(), kTreasureBoxListButton);
    }
    Result ExecuteTargetSpecificLogic() override {
        auto ui = UIManager::Find();
        if (!ui) return Failed(kNoScreenManager);
        // The list is opened directly, with the normal stage type as its parameter, and nobody
        // waits for it: Ok means that the opening was requested, not that it has finished.
        ui->ShowAsync<TreasureBoxListUI>(UIParams{EStageType::Normal}).Forget();
        return Ok("TreasureBoxListUI opened");
    }
};

// The screen type and its getter are template arguments, so the class adds only the press. It
// holds no claiming logic of its own and leaves that to the button.
class FirstClearTreasureBoxHandler
    : public ScreenButtonHandler<TreasureBoxListUI, &TreasureBoxListUI::GetFirstTreasureButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return PressTargetButton("Treasure box claimed"); }
};

// The close button is pointed at but not pressed; the screen is hidden directly.
class TreasureBoxListCloseButtonHandler
    : public ScreenButtonHandler<TreasureBoxListUI, &TreasureBoxListUI::GetCloseButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        return HideScreen<TreasureBoxListUI>("TreasureBoxListUI closed");
    }
};

// Finds its tab by node name, while the other tab handlers here use a getter of the bar. The press
// still goes through ClickTab like that of the lobby and unit upgrade tabs.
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

// The getter and the tab type are given separately and must name the same tab, or the tutorial
// would point at one tab and open another.
class LobbyTabButtonHandler
    : public ScreenButtonHandler<BottomTabHUD, &BottomTabHUD::GetLobbyTabButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        return ClickTab(EBottomTabType::Lobby, "Lobby tab clicked");
    }
};

// Supplies the button to point at and reports Ok; the handler itself makes no call that starts a
// game.
class GameStartButtonHandler
    : public ScreenButtonHandler<LobbyMainUI, &LobbyMainUI::GetGameStartButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return Ok("Game start button clicked"); }
};

class UnitUpgradeTabButtonHandler
    : public ScreenButtonHandler<BottomTabHUD, &BottomTabHUD::GetUnitUpgradeTabButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        return ClickTab(EBottomTabType::UnitUpgrade, "Unit upgrade tab clicked");
    }
};

// The button belongs to the lobby's main screen, but the press opens the patrol screen directly.
class PatrolButtonHandler : public ScreenButtonHandler<LobbyMainUI, &LobbyMainUI::GetPatrolButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return ShowScreen<PatrolUI>("PatrolUI opened"); }
};

// The target sits on the patrol screen itself, so that screen has to be open before this step, as
// it is after PatrolButtonHandler's press.
class PatrolReceiveButtonHandler
    : public ScreenButtonHandler<PatrolUI, &PatrolUI::GetReceiveButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override { return PressTargetButton("Patrol reward received"); }
};

// Points at a tab of the bottom bar but does not use ClickTab: the dungeon list is shown as a
// screen, and the bar's ClickTabForTutorial is not called.
class DungeonButtonHandler
    : public ScreenButtonHandler<BottomTabHUD, &BottomTabHUD::GetDungeonTabButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        return ShowScreen<DungeonSelectUI>("DungeonSelectUI opened");
    }
};

class LuckyDungeonButtonHandler
    : public ScreenButtonHandler<DungeonSelectUI, &DungeonSelectUI::GetLuckyDungeonSlotButtonTransform> {
public:
    using ScreenButtonHandler::ScreenButtonHandler;
    Result ExecuteTargetSpecificLogic() override {
        // The two failures carry different texts, so the result tells a missing screen manager
        // from an unregistered screen. Both are ruled out before ShowByName is called.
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

// The variable exists for its initializer, which fills the factory during static initialization.
// The handlers are named nowhere else here, so this object file must be linked in for them to
// exist, and a new handler needs its own line below. The anonymous namespace lets other files use
// the same variable name.
const bool kRegistered = [] {
    using T = ETutorialTarget;
    using Factory = TutorialTargetHandlerFactory;
    Factory::Register<FirstCardSelectionHandler>(T::FirstCardSelection);
    // The target's name differs from the handler's here; the pairing is made by this line alone.
    Factory::Register<RetryHandler>(T::StageRetry);
    Factory::Register<TreasureBoxListButtonHandler>(T::TreasureBoxListButton);
    Factory::Register<FirstClearTreasureBoxHandler>(T::FirstClearTreasureBox);
    Factory::Register<TreasureBoxListCloseButtonHandler>(T::TreasureBoxListCloseButton);
    Factory::Register<HeroUpgradeTabButtonHandler>(T::HeroUpgradeTabButton);
    Factory::Register<LobbyTabButtonHandler>(T::LobbyTabButton);
    Factory::Register<GameStartButtonHandler>(T::GameStartButton);
    Factory::Register<UnitUpgradeTabButtonHandler>(T::UnitUpgradeTabButton);
    Factory::Register<PatrolButtonHandler>(T::PatrolButton);
    Factory::Register<PatrolReceiveButtonHandler>(T::PatrolReceiveButton);
    Factory::Register<DungeonButtonHandler>(T::DungeonButton);
    Factory::Register<LuckyDungeonButtonHandler>(T::LuckyDungeonButton);
    return true;
}();

}  // namespace

}  // namespace cb
