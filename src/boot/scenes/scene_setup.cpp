// What each scene does once the engine has built it, the loading screen, the clean-up before a
// switch, the scenes' music, and hiding the loading screen when a battle starts.
#include "battle/cardscreens/card_selection_lucky_dungeon_ui.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/screens/game_ui.h"
#include "boot/scenes/scene_manager.h"
#include "boot/scenes/scene_music.h"
#include "boot/scenes/scene_names.h"
#include "boot/screens/loading_ui.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "modes/ark/ark_manager.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/screens/vanguard_in_game_ui.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_loading.h"
#include "services/audio/audio_utils.h"
#include "services/camera/camera_resolution_manager.h"
#include "tutorial/screens/tutorial_blocker_ui.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Two end-of-frame points: the loading screen is drawn before the load starts.
constexpr int kLoadingDrawFrames = 2;

// Runs one step at once and turns a std::exception from it into a warning under the step's name,
// so that the caller goes on with its next step. The lambdas given here may capture by reference
// because fn has ended before Guarded returns.
template <class Fn>
void Guarded(std::string_view step, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& error) {
        engine::Log::Warn("scene step '{}' failed: {}", step, error.what());
    }
}

}  // namespace

// The name is taken by value because the coroutine still needs it after a suspension, when the
// caller's string may be gone. A name that fits none of the three branches gets no set-up and does
// not count as a failure.
engine::Task<> SceneManager::InitializeSceneAsync(std::string sceneName) {
    // C++ allows no co_await inside a catch handler, so the handler only sets this flag and the
    // way back to the lobby is awaited below the try.
    bool failed = false;
    try {
        if (sceneName == scenes::kLobby)
            co_await InitializeLobbySceneAsync();
        else if (IsInGameplayScene(sceneName))
            co_await InitializeGameSceneAsync();
        else if (sceneName == scenes::kTitle)
            co_await InitializeTitleSceneAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("setting up scene '{}' failed: {}", sceneName, error.what());
        failed = true;
    }
    // The lobby is asked for while this load still runs; it follows once the load has ended.
    if (failed) co_await ReturnToLobbyAsync(false, false);
}

// Puts the lobby together in a fixed order: the battle HUD goes, the lobby screen comes, the last
// played mode's screen is checked for, and the completed event goes out last, so that its
// listeners find all of that done. An exception from an awaited step skips the rest and lands in
// InitializeSceneAsync.
engine::Task<> SceneManager::InitializeLobbySceneAsync() {
    ShowAndHideBlockerAsync(kLobbyBlockerMs).Forget();
    co_await HideGameUIAsync();
    // Not awaited: the wait for the audio manager would otherwise hold up the lobby screen.
    WaitForAudioManagerAndPlayLobbyBGMAsync().Forget();
    // The lobby's way out is a battle: its music is made while the player is here.
    audio_loading::PrepareMusic(scenes::kGameMusic);
    if (auto lobby = Managers::Find<LobbyUIManager>()) co_await lobby->ShowLobbyUIAsync();
    EventManager::Dispatch(GameEventType::MembershipActivated);
    ResetBottomTabToLobby();
    // The patrol screen is held back when the tutorial is about to start or the last battle
    // belongs to a mode of its own. A last dungeon stage of 4005 is a horde stage and blocks it;
    // 2001 is a normal stage, so the Ark and guild raid ids still decide.
    if (!WillTutorialStartInLobby() && !stages::IsDungeonStage(LastPlayedDungeonStageID) &&
        !ArkManager::IsArkStageID(LastPlayedArkStageID) && LastPlayedGuildRaidStageID == 0)
        CheckAndShowPatrolUIIfFull();
    CheckUnreadMailAsync().Forget();
    co_await CheckAndOpenLastPlayedStageUIAsync();
    EventManager::Dispatch(GameEventType::LobbyInitializationCompleted);
}

engine::Task<> SceneManager::InitializeGameSceneAsync() {
    if (auto ui = UIManager::Find(); ui && ui->IsOpened<TutorialBlockerUI>()) ui->Hide<TutorialBlockerUI>();
    if (!_firstEventRecordsLoaded) co_await LoadFirstEventRecordsAsync();
    // With a stage id of 0 or below there is no attempt to count. The count is started and not
    // awaited, so the HUD does not wait for it.
    if (auto player = Managers::Find<PlayerDataManager>(); player && SelectedStageID > 0)
        player->IncrementStageAttemptCount(SelectedStageID).Forget();
    WaitForAudioManagerAndPlayBGMAsync().Forget();
    // The guild raid's opening shows its own HUD.
    if (CurrentGameMode != GameModeType::GuildRaid) co_await ShowGameUIAsync();
}

engine::Task<> SceneManager::InitializeTitleSceneAsync() {
    WaitForAudioManagerAndPlayTitleBGMAsync().Forget();
    co_await engine::NextFrame();
}

// The battle HUD opens with the selected stage's row (none for the race tower and Ark stages); the
// duel mode's HUD is its own.
engine::Task<> SceneManager::ShowGameUIAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // This branch lies outside the try below: an exception from the duel's HUD reaches the caller,
    // while one from the ordinary HUD is only logged here.
    if (CurrentGameMode == GameModeType::Vanguard) co_return co_await ShowVanguardGameUIAsync();
    try {
        const StageDataSO* stage = nullptr;
        auto stages = Managers::Find<StageManager>();
        if (stages && SelectedStageID >= 1 && !IsArkBattle(CurrentGameMode, SelectedStageID) &&
            CurrentGameMode != GameModeType::RaceTower)
            stage = co_await stages->LoadStageDataAsync(SelectedStageID);
        // Looked up again because loading the row can suspend, and the manager found before it may
        // be gone by then.
        if ((ui = UIManager::Find())) ui->Show<GameUI>(UIParams{stage});
        co_await engine::NextFrame();
    } catch (const engine::TaskCanceled&) {
        // Cancellation is passed on ahead of the general handler, so that it ends the callers too
        // and is not logged as a failed screen.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the battle screen did not open: {}", error.what());
    }
}

// The duel's own HUD runs the match; its opponent half is made under it, and the cameras are fitted
// again for the split field.
engine::Task<> SceneManager::ShowVanguardGameUIAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // A duel HUD that is still open is closed and waited for, so that the Show below starts from a
    // closed screen.
    if (ui->IsOpened<VanguardInGameUI>()) co_await ui->HideAsync<VanguardInGameUI>();
    if ((ui = UIManager::Find())) ui->Show<VanguardInGameUI>();
    VanguardOpponentField::EnsureCreated();
    if (auto cameras = Managers::Find<CameraResolutionManager>()) cameras->RefreshCameraAdjustment();
    co_await engine::NextFrame();
}

engine::Task<> SceneManager::HideGameUIAsync() {
    try {
        if (auto ui = UIManager::Find(); ui && ui->IsOpened<GameUI>()) co_await ui->HideAsync<GameUI>();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the battle screen did not close: {}", error.what());
    }
    co_await engine::NextFrame();
}

engine::Task<> SceneManager::HideLobbyUIAsync() {
    if (auto lobby = Managers::Find<LobbyUIManager>()) co_await lobby->HideLobbyUIAsync();
}

engine::Task<> SceneManager::ShowLoadingUIAsync(std::string message) {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    try {
        engine::Ref<LoadingUI> screen = co_await ui->ShowAsync<LoadingUI>(UIParams{message});
        if (screen) {
            screen->SetMessage(message);
            screen->SetProgress(0);
        }
    } catch (const std::exception& error) {
        // A loading screen that fails to open must not stop the switch, so the error ends here and
        // the frames below are still waited for.
        engine::Log::Warn("the loading screen did not open: {}", error.what());
    }
    for (int i = 0; i < kLoadingDrawFrames; ++i) co_await engine::EndOfFrame();
}

// Progress for a loading screen that is not open is dropped: IsOpened gives the open screen or
// null. With the loading screen turned off, nothing is looked up at all.
void SceneManager::UpdateLoadingUIProgress(float progress, const std::string& status) {
    if (!_enableLoadingUI) return;
    Guarded("loading progress", [&] {
        auto ui = UIManager::Find();
        if (!ui) return;
        if (LoadingUI* screen = ui->IsOpened<LoadingUI>()) screen->SetProgress(progress, status);
    });
}

void SceneManager::HideLoadingUI() {
    Guarded("hide loading", [] {
        if (auto ui = UIManager::Find()) ui->Hide<LoadingUI>();
    });
}

engine::Task<> SceneManager::CleanupAllPopupsBeforeTransition() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    try {
        // The queue is emptied first, so that no waiting popup takes the place of one that
        // HideAllPopups closes.
        ui->ClearPopupQueue();
        co_await ui->HideAllPopups();
    } catch (const std::exception& error) {
        engine::Log::Warn("closing the popups before a switch failed: {}", error.what());
    }
}

void SceneManager::CleanupPooledObjects() {
    Guarded("pooled objects", [] {
        if (auto pools = Managers::Find<ObjectPoolManager>()) pools->ForceStopAllPooledObjects();
    });
}

void SceneManager::ExitArkModeIfActive() {
    Guarded("exit ark", [] {
        if (auto ark = Managers::Find<ArkManager>(); ark && ark->IsArkMode()) ark->ExitArkMode();
    });
}

// Checks the two screens one after the other, so both are closed if both are open. One Guarded
// covers the pair: an exception from the first skips the second.
void SceneManager::ForceCloseCardSelectionUI() {
    Guarded("close card selection", [] {
        auto ui = UIManager::Find();
        if (!ui) return;
        if (ui->IsOpened<CardSelectionUI>()) ui->Hide<CardSelectionUI>();
        if (ui->IsOpened<CardSelectionLuckyDungeonUI>()) ui->Hide<CardSelectionLuckyDungeonUI>();
    });
}

void SceneManager::ForceCloseLobbyMainUI() {
    Guarded("close lobby", [] {
        if (auto ui = UIManager::Find(); ui && ui->IsOpened<LobbyMainUI>()) ui->Hide<LobbyMainUI>();
    });
}

// The three music methods differ just in track and log label. The tracks are the constants that
// PrepareMusic and MusicOf use too, so the music made ahead is the music played.
engine::Task<> SceneManager::WaitForAudioManagerAndPlayBGMAsync() {
    co_await WaitForAudioManagerAndPlayBGMInternalAsync(std::string(scenes::kGameMusic), "battle");
}

engine::Task<> SceneManager::WaitForAudioManagerAndPlayLobbyBGMAsync() {
    co_await WaitForAudioManagerAndPlayBGMInternalAsync(std::string(scenes::kLobbyMusic), "lobby");
}

engine::Task<> SceneManager::WaitForAudioManagerAndPlayTitleBGMAsync() {
    co_await WaitForAudioManagerAndPlayBGMInternalAsync(std::string(scenes::kTitleMusic), "title");
}

// Both strings are owned copies, since the set-up methods do not wait for this coroutine and it
// may still be polling when they have ended.
engine::Task<> SceneManager::WaitForAudioManagerAndPlayBGMInternalAsync(std::string fileName,
                                                                        std::string sceneLabel) {
    while (!AudioUtils::IsAudioManagerReady()) co_await engine::RealDelayMs(kAudioPollMs);
    engine::Log::Debug("{} music: {}", sceneLabel, fileName);
    co_await AudioUtils::PlayBGM(std::move(fileName), true, 1);
}

// One list serves both subscribing and unsubscribing, so a listener added here is also removed
// here.
void SceneManager::WireEvents(bool subscribe) {
    // First of the battle-end listeners: the result flow runs before unlocks and statistics.
    WireEvent<GameOverEventData>(subscribe, GameEventType::GameOver, this, &SceneManager::HandleGameOver);
    WireEvent<StageEventData>(subscribe, GameEventType::StageCompleted, this,
                              &SceneManager::HandleStageCompleted);
    WireEvent<StageEventData>(subscribe, GameEventType::StageStarted, this,
                              &SceneManager::HandleStageStarted);
    WireEvent<WaveEventData>(subscribe, GameEventType::WaveStarted, this,
                             &SceneManager::HandleFirstWaveStarted);
    WireEvent(subscribe, GameEventType::LobbyTabOpened, this, &SceneManager::HandleLobbyTabOpened);
}

// Stage start and wave start both lead to the hide: whichever comes first closes the loading
// screen, and the other finds none open.
void SceneManager::HandleStageStarted(const StageEventData&) { HideLoadingUIWhenBattleStarts(); }

void SceneManager::HandleFirstWaveStarted(const WaveEventData&) { HideLoadingUIWhenBattleStarts(); }

// Acts in GameScene alone: the guild raid's scene has another name and returns at once. The
// IsOpened test makes the call for each later wave do nothing.
void SceneManager::HideLoadingUIWhenBattleStarts() {
    if (CurrentSceneName != scenes::kGame || !_enableLoadingUI) return;
    auto ui = UIManager::Find();
    if (ui && ui->IsOpened<LoadingUI>()) HideLoadingUI();
}

}  // namespace cb
