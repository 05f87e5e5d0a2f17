// The loads themselves: accepting one request at a time, leaving the old scene, the engine's load
// behind the loading screen, the new scene's set-up and the events around it.
#include "boot/scenes/scene_manager.h"

#include <algorithm>
#include <stdexcept>

#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "boot/scenes/scene_music.h"
#include "boot/scenes/scene_names.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/render/graphics.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/text/font_library.h"
#include "modes/ark/ark_manager.h"
#include "modes/race_tower/race_tower_manager.h"
#include "services/audio/audio_loading.h"

namespace cb {

namespace {
const ManagerRegistration<SceneManager> kSceneManagerRow("SceneManager");

constexpr std::string_view kLoadingInProgress = "loading_in_progress";
constexpr std::string_view kLoadingSceneStart = "loading_scene_start";
constexpr std::string_view kLoadingComplete = "loading_complete";

std::string MissingSceneReason(const std::string& name) {
    return "씬 로딩 실패: " + name + "을 찾을 수 없습니다";
}

std::string Localized(std::string_view key) { return LocalizationManager::GetLocalizedText(key); }
}  // namespace

engine::Task<> SceneManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    CurrentSceneName = engine::Scenes::Active().Name();
    // The first-event set comes with the saved state, which starts after this service; it is read
    // when the first battle is set up.
    WireEvents(true);
}

void SceneManager::Cleanup() {
    WireEvents(false);
    BaseManager::Cleanup();
}

bool SceneManager::IsInGameplayScene(std::string_view sceneName) {
    return scenes::IsInGameplayScene(sceneName);
}

bool SceneManager::IsArkBattle(GameModeType mode, int32_t stageId) {
    return mode == GameModeType::Ark && ArkManager::IsArkStageID(stageId);
}

bool SceneManager::IsArkBattleNow(int32_t stageId) {
    auto scenes = Managers::Find<SceneManager>();
    return scenes && IsArkBattle(scenes->CurrentGameMode, stageId);
}

GameModeType SceneManager::GameModeNow() {
    auto scenes = Managers::Find<SceneManager>();
    return scenes ? scenes->CurrentGameMode : GameModeType::Standard;
}

engine::Task<> SceneManager::LoadTitleSceneAsync() {
    _hasCheckedAlertOnLogin = false;
    co_await LoadSceneAsync(std::string(scenes::kTitle), false);
}

engine::Task<> SceneManager::LoadLobbySceneAsync() {
    audio_loading::PrepareMusic(scenes::kLobbyMusic);
    if (CurrentSceneName == scenes::kGame) {
        ExitArkModeIfActive();
        ForceStopStageManager();
        CleanupPooledObjects();
    }
    if (CurrentSceneName == scenes::kLobby) ForceCloseLobbyMainUI();
    ForceCloseCardSelectionUI();
    if (Managers* root = Managers::Instance(); root && CurrentSceneName == scenes::kGame)
        root->ForceCleanupGameplayManagers();
    CurrentGameMode = GameModeType::Standard;
    co_await LoadSceneAsync(std::string(scenes::kLobby), false);
}

engine::Task<> SceneManager::LoadGameSceneAsync() {
    co_await LoadSceneAsync(std::string(scenes::kGame), false);
}

engine::Task<> SceneManager::LoadGameSceneAsync(GameModeType mode, int32_t stageId) {
    co_await LoadGameplaySceneAsync(mode, stageId, std::string(scenes::kGame));
}

engine::Task<> SceneManager::LoadGuildRaidSceneAsync(int32_t stageId) {
    co_await LoadGameplaySceneAsync(GameModeType::GuildRaid, stageId, std::string(scenes::kGuildBoss));
}

void SceneManager::RecordModeEntered(GameModeType mode, int32_t stageId) {
    SelectedStageID = stageId;
    CurrentGameMode = mode;
    // The lobby reopens the screens of the last battle only: one started from another battle (or
    // from a screen left open over it) must not leave the first one's mode behind, whose lobby
    // would then keep the loading screen up, waiting for a screen that never reopens.
    LastPlayedDungeonStageID = LastPlayedArkStageID = LastPlayedGuildRaidStageID = 0;
    LastPlayedRaceTowerRaceType = 0;
    if (stages::IsDungeonStage(stageId)) {
        LastPlayedDungeonStageID = stageId;
        if (mode == GameModeType::RaceTower)
            if (auto tower = Managers::Find<RaceTowerManager>())
                LastPlayedRaceTowerRaceType = static_cast<int32_t>(tower->SelectedRaceType());
    } else if (IsArkBattle(mode, stageId)) {
        LastPlayedArkStageID = stageId;
    } else if (mode == GameModeType::GuildRaid) {
        LastPlayedGuildRaidStageID = stageId;
    }
}

engine::Task<> SceneManager::LoadGameplaySceneAsync(GameModeType mode, int32_t stageId,
                                                    std::string targetScene) {
    // A battle asked for during a load would otherwise overwrite the recorded battle and tear the
    // running one down before its own load is refused.
    if (IsLoading) co_return;
    audio_loading::PrepareMusic(scenes::MusicOf(targetScene));
    RecordModeEntered(mode, stageId);
    if (IsInGameplayScene(CurrentSceneName)) co_await TearDownRunningBattleAsync();
    if (_enableLoadingUI) {
        co_await ShowLoadingUIAsync(Localized(kLoadingInProgress));
        UpdateLoadingUIProgress(0, Localized(kLoadingSceneStart));
    }
    if (CurrentSceneName == scenes::kLobby) co_await HideLobbyUIAsync();
    co_await LoadSceneAsync(std::move(targetScene), true);
}

// Retry and next stage start a battle from a battle: the old one goes first.
engine::Task<> SceneManager::TearDownRunningBattleAsync() {
    // Out of a pause the battle being left may hold the game at time scale 0.
    GameSpeedConstants::RestoreTimeScale();
    co_await HideGameUIAsync();
    co_await CleanupAllPopupsBeforeTransition();
    ExitArkModeIfActive();
    ForceStopStageManager();
    CleanupPooledObjects();
    if (Managers* root = Managers::Instance()) root->ForceCleanupGameplayManagers();
    co_await engine::RealDelayMs(kUnloadSettleMs);
}

engine::Task<> SceneManager::LoadSceneAsync(std::string sceneName, bool skipLoadingScreen) {
    if (IsLoading) {
        if (sceneName == scenes::kLobby) _lobbyLoadPending = true;
        co_return;
    }
    if (sceneName.empty()) {
        OnSceneLoadFailed.Emit(sceneName, std::string(kEmptyNameReason));
        co_return;
    }
    // The lobby's popup sequence counts as running from its load's start: the loading screen's
    // last moments lie between the two, and a lobby that looked settled there is not.
    const bool lobby = sceneName == scenes::kLobby;
    if (lobby) ++_lobbyPopupSequences;
    try {
        co_await RunLoadAsync(sceneName, skipLoadingScreen);
    } catch (...) {
        if (lobby) --_lobbyPopupSequences;
        throw;
    }
    // After a failed lobby load too: its popups are what the player returns to. The sequence
    // counts itself from here on.
    if (lobby) {
        ShowLobbyPopupsAsync().Forget();
        --_lobbyPopupSequences;
    }
    StartPendingLobbyLoad();
}

engine::Task<> SceneManager::RunLoadAsync(std::string sceneName, bool skipLoadingScreen) {
    IsLoading = true;
    // Made meanwhile off the main loop (from the first moment a switch is asked for), the
    // music is ready when the scene's set-up plays it.
    audio_loading::PrepareMusic(scenes::MusicOf(sceneName));
    OnSceneLoadStarted.Emit(sceneName);
    std::string failure;
    try {
        co_await LeaveCurrentSceneAsync(sceneName);
        if (!skipLoadingScreen && _enableLoadingUI) {
            co_await ShowLoadingUIAsync(Localized(kLoadingInProgress));
            UpdateLoadingUIProgress(0, Localized(kLoadingSceneStart));
        }
        co_await TrimPoolsBeforeLoadAsync(sceneName);
        LetGoOfBattlePicturesAhead();
        if (!engine::Scenes::IsRegistered(sceneName)) throw std::runtime_error(MissingSceneReason(sceneName));
        // The engine switches scenes within one frame, so there is no partial progress to show.
        co_await engine::Scenes::Load(sceneName);
        StartPicturesOver();
        CurrentSceneName = sceneName;
        engine::Log::Info("Scene: {} loaded", sceneName);
        UpdateLoadingUIProgress(1, Localized(kLoadingComplete));
        co_await InitializeSceneAsync(sceneName);
        OnSceneLoadCompleted.Emit(sceneName);
        EventManager::DispatchText(GameEventType::SceneLoad, sceneName);
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty()) failure = "scene load failed";
        // Said while the failure is handled: a load that the game's end cancels is no failure, and
        // its line is a debug line.
        engine::Log::Warn("scene '{}' did not load: {}", sceneName, failure);
    }
    if (!failure.empty()) {
        OnSceneLoadFailed.Emit(sceneName, failure);
        EventManager::Dispatch(GameEventType::SystemEvent);
        // A battle that never came up must not leave the player on the loading screen.
        if (IsInGameplayScene(sceneName)) _lobbyLoadPending = true;
    }
    IsLoading = false;
    co_await HideLoadingAfterLoadAsync(sceneName);
}

// Leaving a battle for another scene empties the pools; a battle reloaded from a battle only when
// they have grown large. The battle teardowns have usually destroyed the pools already.
engine::Task<> SceneManager::TrimPoolsBeforeLoadAsync(std::string sceneName) {
    if (CurrentSceneName != scenes::kGame) co_return;
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!pools) co_return;
    if (sceneName != scenes::kGame || pools->GetPooledChildCount() >= POOLED_CHILD_TRIM_THRESHOLD)
        co_await pools->TrimAllPoolsAsync();
}

// The pictures made ahead for the battle being left and never drawn in it (a boss not reached, a
// mark that no unit laid) would stay off the atlas's pages until memory ran short: the next battle
// makes its own as it starts.
void SceneManager::LetGoOfBattlePicturesAhead() const {
    if (!IsInGameplayScene(CurrentSceneName)) return;
    if (engine::Graphics* graphics = engine::Graphics::Current()) graphics->Atlas().LetGoOffPages();
}

// The scene left drew its pictures onto the atlas's pages wherever there was room, and the next
// one's would go into the room left between them, a few on every page: no page would ever go, and
// the pages would grow to the atlas's budget over a few changes of scene. The glyphs' pages start
// over too: each scene's texts leave sizes of their glyphs that nothing shows again. The new
// scene's first frame, behind the loading screen, makes what it draws onto fresh pages.
void SceneManager::StartPicturesOver() const {
    if (engine::Graphics* graphics = engine::Graphics::Current()) graphics->Atlas().StartPagesOver();
    engine::FontLibrary::Shared().Atlas().StartPagesOver();
}

engine::Task<> SceneManager::LeaveCurrentSceneAsync(std::string sceneName) {
    if (CurrentSceneName.empty() || CurrentSceneName == sceneName) co_return;
    if (CurrentSceneName != scenes::kTitle) co_await CleanupAllPopupsBeforeTransition();
    EventManager::DispatchText(GameEventType::SceneUnload, CurrentSceneName);
    co_await engine::RealDelayMs(kUnloadSettleMs);
}

// A battle keeps the screen until it starts; a mode screen reopened in the lobby hides it itself.
engine::Task<> SceneManager::HideLoadingAfterLoadAsync(std::string sceneName) {
    if (!_enableLoadingUI || sceneName == scenes::kGame) co_return;
    if (LastPlayedDungeonStageID != 0 || LastPlayedArkStageID != 0) co_return;
    co_await engine::RealDelayMs(kHideLoadingDelayMs);
    HideLoadingUI();
}

void SceneManager::StartPendingLobbyLoad() {
    if (!_lobbyLoadPending || IsLoading) return;
    _lobbyLoadPending = false;
    LoadLobbySceneAsync().Forget();
}

}  // namespace cb
