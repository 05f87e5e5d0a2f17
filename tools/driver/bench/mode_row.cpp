#include "driver/bench/mode_row.h"

#include <string>
#include <string_view>
#include <vector>

#include "driver/bench/bench.h"
#include "driver/running_service.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kCloseSeconds = 0.5;

// The server's clock on a day that runs the duel, seen by the game from its next start.
constexpr std::string_view kDuelDay = R"(server weekday Tuesday 10:00
server set haActive 0
)";
constexpr std::string_view kOffersAnswered = "offers answer\n";
constexpr std::string_view kBackInTheLobby = R"(wait gone LayerTutorial/LoadingUI 10
wait settled
)";

}  // namespace

const std::string_view kFirstDuelMatch = R"(open VanguardLobbyUI
wait LayerPopup/VanguardLobbyUI/Intro 5
wait gone LayerServerLoading/ServerLoadingPopupUI 5
wait gone LayerPopup/VanguardLobbyUI/Loading 5
tap LayerPopup/VanguardLobbyUI/Intro/Enter/Button
wait LayerPopup/VanguardLobbyUI/Intro/Entry/Skip/Button 3
tap LayerPopup/VanguardLobbyUI/Intro/Entry/Skip/Button
wait LayerPopup/VanguardLobbyUI/Lobby 5
wait gone LayerServerLoading/ServerLoadingPopupUI 5
wait gone LayerPopup/VanguardLobbyUI/Loading 5
wait still LayerPopup/VanguardLobbyUI/Lobby
tap LayerPopup/VanguardLobbyUI/Lobby/Match/Button
wait GameScene 20
wait LayerHUD/VanguardInGameUI/Intro 10
wait gone LayerTutorial/LoadingUI 10
wait gone LayerHUD/VanguardInGameUI/Intro 20
wait until duel-running
)";
const std::string_view kGuildLobby = R"(open GuildLobbyUI
wait LayerUI/GuildLobbyUI 10
wait gone LayerServerLoading/ServerLoadingPopupUI 10
wait still LayerUI/GuildLobbyUI
)";
const std::string_view kRaidLobby = R"(tap LayerUI/GuildLobbyUI/Destinations/Raid
wait LayerPopup/GuildRaidLobbyUI 10
wait gone LayerServerLoading/ServerLoadingPopupUI 10
wait still LayerPopup/GuildRaidLobbyUI
)";

namespace {

// Each battle of the round starts as its lobby or the scene service starts it, in stretches of
// steps before each of which the popups that the lobby put up meanwhile are closed (a popup of the
// mode's own lies within one stretch). The duel left in the
// middle is offered again at the next entry, and taken up: one match serves every duel of the row.
const std::vector<std::string> kModes[] = {
    {"set-wallet Stamina 50\nbattle 2002\n"},
    {"set-wallet Stamina 50\nbattle 3016 Elite\n"},
    {"battle 6001 Gold\n"},
    {"battle 5001 Lucky\n"},
    {"battle 4001 Horde\n"},
    {"battle 10001 RaceTower\n"},
    {"battle 7001 PunchKing\n"},
    {"battle 6001 Ark\n"},
    {R"(open VanguardLobbyUI
wait LayerServerLoading/ConfirmPopupUI 10
wait still LayerServerLoading/ConfirmPopupUI
tap LayerServerLoading/ConfirmPopupUI/Frame/Panel/Row/Cancel
wait GameScene 20
wait gone LayerHUD/VanguardInGameUI/Intro 20
wait until duel-running
)"},
    {std::string(kGuildLobby),
     std::string(kRaidLobby) + "tap LayerPopup/GuildRaidLobbyUI/Start\nwait GameScene 20\n"},
};
constexpr std::string_view kInTheBattle = "wait gone LayerTutorial/LoadingUI 10\nwait 3\nlobby\n";

}  // namespace

size_t ModesInTheRow() { return std::size(kModes); }

void CloseStrayPopups(Driver& driver) {
    cb::UIManager& ui = RunningScreens();
    if (!ui.HasPopupOpen() && ui.QueuedPopupCount() == 0 && !ui.IsProcessingPopupQueue()) return;
    ui.ClearPopupQueue();
    ui.HideAllPopups().Forget();
    driver.Frames(Driver::FramesFor(kCloseSeconds));
}

void MoveToADuelDay(Driver& driver) {
    RunSteps(driver, kDuelDay);
    RunSteps(driver, kRelaunchedToTheLobby);
    RunSteps(driver, kOffersAnswered);
    CloseStrayPopups(driver);
}

void PrepareTheModeRow(Driver& driver) {
    MoveToADuelDay(driver);
    RunSteps(driver, kFirstDuelMatch);
    RunSteps(driver, "lobby\n");
    RunSteps(driver, kBackInTheLobby);
    CloseStrayPopups(driver);
}

void PlayRowBattle(Driver& driver, size_t number) {
    for (const std::string& steps : kModes[number % std::size(kModes)]) {
        CloseStrayPopups(driver);
        RunSteps(driver, steps);
    }
    RunSteps(driver, kInTheBattle);
    RunSteps(driver, kBackInTheLobby);
    CloseStrayPopups(driver);
}

}  // namespace driver
