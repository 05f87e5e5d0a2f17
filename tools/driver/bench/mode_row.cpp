#include "driver/bench/mode_row.h"

#include <string_view>

#include "driver/bench/bench.h"
#include "driver/running_service.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kCloseSeconds = 0.5;

// The duel runs on Tuesdays and Wednesdays; the other modes' battles start on any day.
constexpr std::string_view kPrepare = R"(server weekday Tuesday 10:00
server set haActive 0
relaunch
wait TitleScene/TapToStart 20
wait gone LayerServerLoading/ServerLoadingPopupUI 10
tap TitleScene/TapArea
wait LayerUI/LobbyMainUI 10
wait gone LayerTutorial/LoadingUI 5
wait settled
wait gone LayerServerLoading/ServerLoadingPopupUI 5
offers answer
server guild join Ironclad
)";
constexpr std::string_view kFirstDuelEntry = R"(open VanguardLobbyUI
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
wait gone LayerHUD/VanguardInGameUI/Intro 20
wait until duel-running
lobby
)";

// Each battle of the round starts as its lobby or the scene service starts it. The duel left in
// the middle is offered again at the next entry, and taken up: one match serves every duel of the
// row.
constexpr std::string_view kModes[] = {
    "set-wallet Stamina 50\nbattle 2002\n",
    "set-wallet Stamina 50\nbattle 3016 Elite\n",
    "battle 6001 Gold\n",
    "battle 5001 Lucky\n",
    "battle 4001 Horde\n",
    "battle 10001 RaceTower\n",
    "battle 7001 PunchKing\n",
    "battle 6001 Ark\n",
    R"(open VanguardLobbyUI
wait LayerServerLoading/ConfirmPopupUI 10
wait still LayerServerLoading/ConfirmPopupUI
tap LayerServerLoading/ConfirmPopupUI/Frame/Panel/Row/Cancel
wait GameScene 20
wait gone LayerHUD/VanguardInGameUI/Intro 20
wait until duel-running
)",
    R"(open GuildLobbyUI
wait LayerUI/GuildLobbyUI 10
wait gone LayerServerLoading/ServerLoadingPopupUI 10
wait still LayerUI/GuildLobbyUI
tap LayerUI/GuildLobbyUI/Destinations/Raid
wait LayerPopup/GuildRaidLobbyUI 10
wait gone LayerServerLoading/ServerLoadingPopupUI 10
wait still LayerPopup/GuildRaidLobbyUI
tap LayerPopup/GuildRaidLobbyUI/Start
wait GameScene 20
)",
};
constexpr std::string_view kInTheBattle = R"(wait gone LayerTutorial/LoadingUI 10
wait 3
lobby
wait gone LayerTutorial/LoadingUI 10
wait settled
)";

}  // namespace

size_t ModesInTheRow() { return std::size(kModes); }

void CloseStrayPopups(Driver& driver) {
    cb::UIManager& ui = RunningScreens();
    if (!ui.HasPopupOpen() && ui.QueuedPopupCount() == 0 && !ui.IsProcessingPopupQueue()) return;
    ui.ClearPopupQueue();
    ui.HideAllPopups().Forget();
    driver.Frames(Driver::FramesFor(kCloseSeconds));
}

void PrepareTheModeRow(Driver& driver) {
    RunSteps(driver, kPrepare);
    CloseStrayPopups(driver);
    RunSteps(driver, kFirstDuelEntry);
    RunSteps(driver, "wait gone LayerTutorial/LoadingUI 10\nwait settled\n");
    CloseStrayPopups(driver);
}

void PlayRowBattle(Driver& driver, size_t number) {
    RunSteps(driver, kModes[number % std::size(kModes)]);
    RunSteps(driver, kInTheBattle);
    CloseStrayPopups(driver);
}

}  // namespace driver
