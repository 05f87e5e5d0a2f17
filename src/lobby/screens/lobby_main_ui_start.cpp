// The main screen's start button: its checks, the session check and the hand-over to the lobby
// manager; the pointer that shows a new player idling on the lobby where to press; the tutorial's
// hooks on this screen.
#include "core/events/event_payloads.h"
#include "core/events/tutorial_step.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "lobby/lobby_popup_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/delayed_loading.h"
#include "server/server_manager.h"
#include "server/services/account_records.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

// A press on start passes local checks, then waits for the network, the session, a blocked save
// and the closing of other windows before the stage goes to the lobby manager. Two flags guard the
// button: one holds while a start is under way, the other for a short timed block. Beside this, a
// loop counts idle time frame by frame and shows the pointer, and a tutorial event stores the
// state that the start check reads.
constexpr std::string_view kScreenName = "LobbyMainUI";

// Gives null for a button the layout lacks, so callers of the transform getters below must expect
// it.
engine::RectTransform* RectOf(const engine::Ref<engine::Button>& button) {
    return button ? button->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

// The sound is requested before any check, so a press that is then refused is heard as well.
void LobbyMainUI::OnGameStartClicked() {
    AudioUtils::RequestPlaySFXUnscaled(std::string(kGameStartSound));
    OnGameStartClickedAsync().Forget();
}

engine::Task<> LobbyMainUI::OnGameStartClickedAsync() {
    if (_isGameStarting || _isGameStartButtonBlocked) co_return;
    if (_isTutorialActive && _currentTutorialStep == ETutorialStep::Block1_Start) co_return;
    if (!_lobbyUIManager) co_return;
    LobbyPopupModule* popups = _lobbyUIManager->GetPopupModule();
    // Stage and stamina are tested before the flag is raised, so these refusals can simply return
    // with nothing to undo.
    if (!popups->ValidateAndHandleStageUnlock(_selectedStageID)) co_return;
    if (!popups->ValidateAndHandleStaminaForGameStart()) co_return;

    // Raised before the first wait: a second press during the network or session check finds it
    // set and returns, so one start cannot overtake another. Each failing path below has to lower
    // it again.
    _isGameStarting = true;
    // The start runs on to its hand-over even when the screen goes meanwhile, so past its first
    // wait it keeps only the stage, the manager and a weak handle on the screen.
    const int32_t stageID = _selectedStageID;
    engine::Ref<LobbyUIManager> lobby = _lobbyUIManager;
    engine::Ref<LobbyMainUI> self(this);
    // Captures the weak handle rather than the screen, so lowering the flag after the screen has
    // gone does nothing.
    auto endStart = [self] {
        if (self) self->_isGameStarting = false;
    };
    bool started = false;
    try {
        if (!Managers::Find<ServerManager>()) {
            endStart();
            co_return;
        }
        co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
        if (!co_await CheckSessionAsync()) {
            endStart();
            co_return;
        }
        // Comes before the windows close and the stage is handed over, so that the battle does not
        // begin while saving is still blocked.
        co_await WaitForSavingAsync();
        if (auto ui = UIManager::Find()) {
            co_await ui->HideAllSubUI(std::type_index(typeid(LobbyMainUI)));
            co_await ui->HideAllPopups(std::type_index(typeid(LobbyMainUI)));
        }
        // The manager may have gone during the waits; then the start counts as refused. After an
        // accepted start the flag stays raised, which keeps further presses out during the change
        // to the battle.
        if (lobby) started = lobby->RequestGameStart(stageID);
    } catch (const std::exception& error) {
        engine::Log::Warn("the game start failed: {}", error.what());
        ToastManager::ShowToast(UIText::Get("game_start_failed"), kStartFailedToastSeconds,
                                ToastType::Default);
        endStart();
        co_return;
    }
    // A refused start (stage locked, stamina short at the hand-over) leaves the button usable.
    if (!started) endStart();
}

// False covers a missing server manager, an empty reply and a reply with an error alike; the
// caller then ends the start without a toast of its own.
engine::Task<bool> LobbyMainUI::CheckSessionAsync() {
    auto server = Managers::Find<ServerManager>();
    if (!server) co_return false;
    ServerReply<UserData> reply =
        co_await DelayedLoading::ExecuteWithDelayedLoadingAsync<ServerReply<UserData>>(
            [server] { return server->SessionCheckAsync(); }, UIText::Get("server_loading_default"),
            kSessionLoadingDelaySeconds, kSessionTimeoutSeconds);
    co_return reply && !reply->hasError;
}

// The tutorial's second and third blocks block saving for a moment; the battle waits for them.
engine::Task<> LobbyMainUI::WaitForSavingAsync() {
    auto tutorial = Managers::Find<TutorialManager>();
    auto saves = Managers::Find<SaveDataManager>();
    if (!tutorial || !saves || !tutorial->IsTutorialActive()) co_return;
    if (tutorial->GetCurrentBlock() != 2 && tutorial->GetCurrentBlock() != 3) co_return;
    // The wait has a limit, the attempts times the pause: 10 attempts of 100 ms would be one
    // second at most. After that the start goes on even if saving is still blocked. The manager is
    // tested on each round because it may go during a pause.
    for (int32_t attempt = 0; attempt < kSaveWaitAttempts && saves && saves->IsSavingBlocked; ++attempt)
        co_await engine::RealDelayMs(kSaveWaitMs);
}

engine::Task<> LobbyMainUI::StartGameStartButtonBlockAsync() {
    // Set before the wait, so the button refuses presses from the moment of the call.
    _isGameStartButtonBlocked = true;
    try {
        co_await engine::RealDelay(GAME_START_BUTTON_BLOCK_DURATION, DestroyToken());
    } catch (const engine::TaskCanceled&) {
        co_return;  // the screen went; nothing to unblock
    }
    _isGameStartButtonBlocked = false;
}

// ---- The guide pointer

void LobbyMainUI::SetGuideVisible(bool visible) {
    // The pointer loop calls this each frame, so a state that already holds is left alone.
    if (!_gameStartGuideObject || _gameStartGuideObject->ActiveSelf() == visible) return;
    _gameStartGuideObject->SetActive(visible);
}

// The time must be unbroken: any frame that fails the conditions sets the timer back to zero and
// hides the pointer. With a delay of 5 seconds, 4 seconds of idling, one popup and 4 more seconds
// show nothing.
engine::Task<> LobbyMainUI::StartGameStartGuideCheckAsync() {
    _isCheckingGameStartGuide = true;
    SetGuideVisible(false);
    try {
        co_await engine::Until([this] { return _isInitialized; }, DestroyToken());
        while (_isCheckingGameStartGuide) {
            // The inner block keeps a failed check from ending the loop; that frame is just
            // skipped. The wait for the next frame stands outside it, so a cancellation reaches
            // the outer handler and stops the loop.
            try {
                if (CheckGameStartGuideConditions()) {
                    // Unscaled time, so a changed game speed neither hurries nor delays the
                    // pointer.
                    _gameStartGuideTimer += static_cast<float>(engine::Time::UnscaledDelta());
                    if (_gameStartGuideTimer >= GAME_START_GUIDE_DELAY) SetGuideVisible(true);
                } else {
                    _gameStartGuideTimer = 0;
                    SetGuideVisible(false);
                }
            } catch (const std::exception& error) {
                engine::Log::Debug("the game start guide skipped a frame: {}", error.what());
            }
            co_await engine::NextFrame(DestroyToken());
        }
    } catch (const engine::TaskCanceled&) {
    }
}

bool LobbyMainUI::CheckGameStartGuideConditions() const {
    try {
        if (!GetNode()->ActiveInHierarchy()) return false;
        auto ui = UIManager::Find();
        // An open popup or sub-screen means the player is busy, not idling. Without a UI manager
        // this cannot be told, and the pointer stays hidden.
        if (!ui || ui->HasPopupOpen() || ui->HasOpenUIAtPosition(eUIPosition::SubUI)) return false;
        if (_tutorialManager && _tutorialManager->IsTutorialActive()) return false;
        // Without player data the player counts as new. Otherwise one clear record of the end
        // stage is enough to switch the pointer off for good.
        if (!_playerDataManager) return true;
        for (const StageClearRecord& record : _playerDataManager->StageClearRecords())
            if (record.stageID == kGuideEndStage) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Tutorial hooks

void LobbyMainUI::OnTutorialUIActivationChanged(const TutorialUIActivationEvent& data) {
    // Events meant for other screens are dropped, so they cannot change the step that the start
    // button tests.
    if (data.UIName != kScreenName) return;
    _isTutorialActive = data.IsActive;
    _currentTutorialStep = data.CurrentStep;
}

engine::RectTransform* LobbyMainUI::GetGameStartButtonTransform() const { return RectOf(_gameStartButton); }
engine::RectTransform* LobbyMainUI::GetPatrolButtonTransform() const { return RectOf(_patrolButton); }
engine::RectTransform* LobbyMainUI::GetDungeonButtonTransform() const { return RectOf(_dungeonButton); }

}  // namespace cb
