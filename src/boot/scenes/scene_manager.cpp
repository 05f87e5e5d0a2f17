#include "boot/scenes/scene_manager.h"

#include <stdexcept>

#include "boot/scenes/scene_names.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/manager_definition.h"
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"

namespace cb {

namespace {
const ManagerRegistration<SceneManager> kSceneManagerRow("SceneManager");

std::string MissingSceneReason(const std::string& name) {
    return "씬 로딩 실패: " + name + "을 찾을 수 없습니다";
}
}  // namespace

engine::Task<> SceneManager::InitializeAsync() {
    CurrentSceneName = engine::Scenes::Active().Name();
    // The root rebuilds the new scene's managers once its set-up is through.
    OnSceneLoadCompleted.Connect(this, [](const std::string& name) {
        if (Managers* root = Managers::Instance()) root->InitializeSceneSpecificManagers(name);
    });
    EventManager::Subscribe<GameOverEventData>(GameEventType::GameOver, this, &SceneManager::HandleGameOver);
    EventManager::Subscribe<StageEventData>(GameEventType::StageCompleted, this,
                                            &SceneManager::HandleStageCompleted);
    co_await BaseManager::InitializeAsync();
}

void SceneManager::Cleanup() {
    EventManager::Unsubscribe<GameOverEventData>(GameEventType::GameOver, this,
                                                 &SceneManager::HandleGameOver);
    EventManager::Unsubscribe<StageEventData>(GameEventType::StageCompleted, this,
                                              &SceneManager::HandleStageCompleted);
    BaseManager::Cleanup();
}

engine::Task<> SceneManager::LoadTitleSceneAsync() {
    _hasCheckedAlertOnLogin = false;
    co_await LoadSceneAsync(std::string(scenes::kTitle), false);
}

engine::Task<> SceneManager::LoadLobbySceneAsync() {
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
    // The seasonal ladder's ids are told apart by the seasonal mode's own manager, which is not
    // part of the game yet; dungeons and the guild raid are recorded here.
    if (stages::IsDungeonStage(stageId))
        LastPlayedDungeonStageID = stageId;
    else if (mode == GameModeType::GuildRaid)
        LastPlayedGuildRaidStageID = stageId;
}

engine::Task<> SceneManager::LoadGameplaySceneAsync(GameModeType mode, int32_t stageId,
                                                    std::string targetScene) {
    // A battle asked for during a load would otherwise overwrite the recorded battle and tear the
    // running one down before its own load is refused.
    if (IsLoading) co_return;
    RecordModeEntered(mode, stageId);
    if (scenes::IsInGameplayScene(CurrentSceneName)) co_await engine::RealDelayMs(kUnloadSettleMs);
    co_await LoadSceneAsync(std::move(targetScene), true);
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
    co_await RunLoadAsync(sceneName, skipLoadingScreen);
    StartPendingLobbyLoad();
}

engine::Task<> SceneManager::RunLoadAsync(std::string sceneName, bool skipLoadingScreen) {
    IsLoading = true;
    OnSceneLoadStarted.Emit(sceneName);
    std::string failure;
    try {
        if (!CurrentSceneName.empty() && CurrentSceneName != sceneName) {
            EventManager::DispatchText(GameEventType::SceneUnload, CurrentSceneName);
            co_await engine::RealDelayMs(kUnloadSettleMs);
        }
        if (!engine::Scenes::IsRegistered(sceneName)) throw std::runtime_error(MissingSceneReason(sceneName));
        co_await engine::Scenes::Load(sceneName);
        CurrentSceneName = sceneName;
        co_await InitializeSceneAsync(sceneName);
        OnSceneLoadCompleted.Emit(sceneName);
        EventManager::DispatchText(GameEventType::SceneLoad, sceneName);
    } catch (const std::exception& error) {
        failure = error.what();
        if (failure.empty()) failure = "scene load failed";
    }
    if (!failure.empty()) {
        engine::Log::Warn("scene '{}' did not load: {}", sceneName, failure);
        OnSceneLoadFailed.Emit(sceneName, failure);
        EventManager::Dispatch(GameEventType::SystemEvent);
        // A battle that never came up must not leave the player on the loading screen.
        if (scenes::IsInGameplayScene(sceneName)) _lobbyLoadPending = true;
    }
    IsLoading = false;
}

void SceneManager::StartPendingLobbyLoad() {
    if (!_lobbyLoadPending || IsLoading) return;
    _lobbyLoadPending = false;
    LoadLobbySceneAsync().Forget();
}

engine::Task<> SceneManager::InitializeSceneAsync(std::string sceneName) {
    bool failed = false;
    try {
        if (sceneName == scenes::kLobby) {
            EventManager::Dispatch(GameEventType::MembershipActivated);
            EventManager::Dispatch(GameEventType::LobbyInitializationCompleted);
        } else if (sceneName == scenes::kTitle) {
            co_await InitializeTitleSceneAsync();
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("setting up scene '{}' failed: {}", sceneName, error.what());
        failed = true;
    }
    if (failed) co_await ReturnToLobbyAsync(false, false);
}

engine::Task<> SceneManager::InitializeTitleSceneAsync() { co_await engine::NextFrame(); }

engine::Task<> SceneManager::ReturnToLobbyAsync(bool cleared, bool giveRewards) {
    try {
        co_await engine::RealDelayMs(kReturnToLobbyDelayMs);
        co_await LoadLobbySceneAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("return to the lobby failed: {}", error.what());
    }
}

void SceneManager::HandleGameOver(const GameOverEventData& data) {
    GameOverFacts facts;
    facts.stageId = SelectedStageID >= 1 ? SelectedStageID : -1;
    facts.voluntaryExit = data.IsVoluntaryExit;
    _streaks.OnGameOver(facts);
    // Without the battle statistics there is no result screen to hand over to.
    ReturnToLobbyAsync(false, false).Forget();
}

void SceneManager::HandleStageCompleted(const StageEventData& data) {
    _streaks.OnStageCleared(SelectedStageID);
    ReturnToLobbyAsync(true, true).Forget();
}

}  // namespace cb
