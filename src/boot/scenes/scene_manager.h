// The scene service: knows which scene is current, switches between the title, the lobby and the
// battles one load at a time behind the loading screen, records the mode and stage of the battle
// about to start and the mode the player is leaving, runs each scene's set-up once the engine has
// built it, and starts each scene's music. Every lobby entry then runs the arrival steps and the
// popup sequence (lobby_arrival.cpp).
//
// One load runs at a time. A request for the lobby that arrives while another load runs (a failed
// set-up sending the player back, a battle that cannot start) is kept and carried out as soon as
// the running load has ended, so nobody is left on a loading screen.
#pragma once
#include <cstdint>
#include <string>

#include <optional>

#include "boot/battle_end/failure_streaks.h"
#include "boot/battle_end/stage_event_log.h"
#include "boot/scenes/game_mode_type.h"
#include "core/features/scene_loads.h"
#include "core/managers/base_manager.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "engine/values/date_time.h"

namespace cb {

struct GameOverEventData;
struct GameResultData;
struct StageEventData;
struct WaveEventData;

class SceneManager : public BaseManager, public SceneLoads {
public:
    static constexpr int32_t POOLED_CHILD_TRIM_THRESHOLD = 1500;
    static constexpr int32_t ALERT_CACHE_MINUTES = 10;
    static constexpr int32_t kUnloadSettleMs = 100;
    static constexpr int32_t kHideLoadingDelayMs = 200;
    static constexpr int32_t kReturnToLobbyDelayMs = 2000;
    static constexpr int32_t kAudioPollMs = 100;
    static constexpr int32_t kLobbyBlockerMs = 500;
    static constexpr int32_t kReopenedScreenSettleMs = 300;
    static constexpr int32_t kPopupSequenceDelayMs = 100;
    static constexpr int32_t kPopupPollMs = 100;
    static constexpr std::string_view kEmptyNameReason = "씬 이름이 비어있음";
    // The server day on which the clear guide was last shown, "yyyy-MM-dd", in the device store.
    static constexpr const char* CLEAR_GUIDE_LAST_SHOWN_KEY = "ClearGuidePopup_LastShownDate";

    std::string CurrentSceneName;
    bool IsLoading = false;
    int32_t SelectedStageID = 2001;
    GameModeType CurrentGameMode = GameModeType::Standard;
    int32_t LastPlayedDungeonStageID = 0;
    int32_t LastPlayedArkStageID = 0;
    int32_t LastPlayedRaceTowerRaceType = 0;
    int32_t LastPlayedGuildRaidStageID = 0;
    bool IsFirstLoadedLobby = true;
    bool IsShowingLevelUpPopup = false;

    engine::Signal<const std::string&> OnSceneLoadStarted;
    engine::Signal<const std::string&> OnSceneLoadCompleted;
    engine::Signal<const std::string&, const std::string&> OnSceneLoadFailed;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    engine::Signal<const std::string&>& SceneLoadCompleted() override { return OnSceneLoadCompleted; }
    engine::Task<> LoadTitleSceneAsync() override;
    engine::Task<> LoadLobbySceneAsync();
    // "GameScene" with the mode and stage as recorded.
    engine::Task<> LoadGameSceneAsync();
    engine::Task<> LoadGameSceneAsync(GameModeType mode, int32_t stageId);
    engine::Task<> LoadGuildRaidSceneAsync(int32_t stageId);
    engine::Task<> LoadGameplaySceneAsync(GameModeType mode, int32_t stageId, std::string targetScene);
    engine::Task<> LoadSceneAsync(std::string sceneName, bool skipLoadingScreen);
    static bool IsInGameplayScene(std::string_view sceneName);
    // A battle of the seasonal Ark ladder: an Ark stage id played in the Ark mode. The gold
    // dungeon uses ids of the same range, so the id alone never makes a battle an Ark battle.
    static bool IsArkBattle(GameModeType mode, int32_t stageId);
    // The same for a stage of the battle that is running now (false without a scene service).
    static bool IsArkBattleNow(int32_t stageId);
    // The mode of the game that is running now; Standard without a scene service.
    static GameModeType GameModeNow();

    // The loading screen.
    engine::Task<> ShowLoadingUIAsync(std::string message);
    void UpdateLoadingUIProgress(float progress, const std::string& status);
    void HideLoadingUI();

    // The battle HUD and the lobby's screens.
    engine::Task<> ShowGameUIAsync();
    engine::Task<> ShowVanguardGameUIAsync();
    engine::Task<> HideGameUIAsync();
    engine::Task<> HideLobbyUIAsync();

    // Clean-up before a switch.
    engine::Task<> CleanupAllPopupsBeforeTransition();
    void CleanupPooledObjects();
    void ExitArkModeIfActive();
    void ForceCloseCardSelectionUI();
    void ForceCloseLobbyMainUI();

    engine::Task<> WaitForAudioManagerAndPlayBGMAsync();
    engine::Task<> WaitForAudioManagerAndPlayLobbyBGMAsync();
    engine::Task<> WaitForAudioManagerAndPlayTitleBGMAsync();

    // The end of a battle (battle_end.cpp): the result screen, or back to the lobby after a battle
    // whose result screen could not take over.
    engine::Task<> ShowGameResultUIAsync(bool cleared);
    engine::Task<> ShowGameResultUIWithDelayAsync(bool cleared);
    engine::Task<> ProcessGameResultAsync(bool cleared);
    engine::Task<> ReturnToLobbyAsync(bool cleared, bool giveRewards);
    void ForceStopStageManager();
    // The "stage" analytics event: "try" when a stage starts, "clear" and "fail" at its end.
    void LogStageEvent(int32_t stageId, std::string action, bool voluntaryExit);
    bool IsRepeatPlay(int32_t stageId) const;
    engine::Task<> LoadFirstEventRecordsAsync();
    engine::Task<> SaveFirstEventRecordAsync(int32_t stageId);
    void CheckJackpot();

    // The lobby's arrival steps and its popup sequence (lobby_arrival.cpp).
    engine::Task<> ShowAndHideBlockerAsync(int32_t delayMs);
    // The lobby's first moments, while the arrival's touch blocker lies over it.
    bool IsArrivalBlockerShown() const { return _arrivalBlockers > 0; }
    // A lobby entry's popup sequence is to come (from its load's start) or running.
    bool IsLobbyPopupSequenceRunning() const { return _lobbyPopupSequences > 0; }
    void ResetBottomTabToLobby();
    bool WillTutorialStartInLobby() const;
    void CheckAndShowPatrolUIIfFull();
    engine::Task<> CheckUnreadMailAsync();
    engine::Task<> CheckAndOpenLastPlayedStageUIAsync();
    engine::Task<> ShowLobbyPopupsAsync();
    engine::Task<> RunLobbyPopupsAsync();
    engine::Task<> FetchAndShowAlertsAsync();
    void ShowReturnEventAttendancePopupIfEligible(bool willOpenDungeonUI);
    void ShowEventShowcaseIfNeeded();
    void HandleLobbyTabOpened();
    void ShowReforgeForcedPopup();

    // The purchase offers and the clear guide of a lobby entry (lobby_offers.cpp).
    engine::Task<> ShowBMPopupsAfterLevelUpAsync(bool willOpenDungeonUI);
    engine::Task<> ShowSpecialPriceShopUnlockPopupAsync();
    engine::Task<> ShowEnchantPackagePopupIfEligibleAsync();
    engine::Task<> ShowRevivalPackagePopupAsync(bool afterFailure);
    engine::Task<> ShowRevivalPackagePopupIfEligibleAsync(bool afterFailure);
    // Also asked by the lucky dungeon's screen.
    engine::Task<> ShowEquipmentPackagePopupAsync(bool afterFailure);
    engine::Task<> ShowEquipmentPackagePopupIfEligibleAsync(bool afterFailure);
    // Each of these is true when its offer was queued.
    engine::Task<bool> ShowNewlyUnlockedLimitedPackagePopupAsync(bool includeReforge);
    engine::Task<> ShowDeferredLimitedPackagePopupAsync();
    engine::Task<bool> ShowNewlyUnlockedClearPackagePopupAsync();
    engine::Task<bool> ShowSequentialHighTierClearPackagePopupAsync();
    engine::Task<bool> ShowForcedClearPackagePopupIfEligibleAsync();
    // Spends the failure-streak gate when it lets the forced clear offer through.
    bool TryPassClearPackagePopupGate();
    // Predictions that change nothing.
    bool WillShowForcedClearPackagePopup() const;
    bool WillShowClearGuidePopup() const;
    bool HasShownClearGuideToday() const;
    void MarkClearGuideShownToday();
    engine::Task<> ShowClearGuidePopupIfEligibleAsync();
    // The limited offer put off for a clear offer or the clear guide (the package's own record).
    bool GetDeferredLimitedPackagePopup() const;
    void SetDeferredLimitedPackagePopup(bool deferred);

    // The level-ups and unit unlocks that wait for the lobby, in one popup (level_up_popups.cpp).
    // Ends when the popup has its pages, not when it closes.
    engine::Task<> ShowLevelUpRewardsIfAnyAsync();

    FailureStreaks& Streaks() { return _streaks; }
    // A lobby request is waiting for the running load to end.
    bool IsLobbyLoadPending() const { return _lobbyLoadPending; }

private:
    // Arrivals whose blocker is up (a quick second arrival may overlap the first).
    int32_t _arrivalBlockers = 0;
    int32_t _lobbyPopupSequences = 0;
    engine::Task<> RunLoadAsync(std::string sceneName, bool skipLoadingScreen);
    engine::Task<> LeaveCurrentSceneAsync(std::string sceneName);
    engine::Task<> TrimPoolsBeforeLoadAsync(std::string sceneName);
    void LetGoOfBattlePicturesAhead() const;
    void StartPicturesOver() const;
    engine::Task<> HideLoadingAfterLoadAsync(std::string sceneName);
    engine::Task<> TearDownRunningBattleAsync();
    void RecordModeEntered(GameModeType mode, int32_t stageId);
    void StartPendingLobbyLoad();

    engine::Task<> InitializeSceneAsync(std::string sceneName);
    engine::Task<> InitializeLobbySceneAsync();
    engine::Task<> InitializeGameSceneAsync();
    engine::Task<> InitializeTitleSceneAsync();
    engine::Task<> WaitForAudioManagerAndPlayBGMInternalAsync(std::string fileName, std::string sceneLabel);

    // Subscribes to the events this listens to, or leaves them.
    void WireEvents(bool subscribe);
    void HandleStageStarted(const StageEventData& data);
    void HandleFirstWaveStarted(const WaveEventData& data);
    void HideLoadingUIWhenBattleStarts();
    void HandleGameOver(const GameOverEventData& data);
    void HandleStageCompleted(const StageEventData& data);

    std::optional<int32_t> MarauderSelectionCount() const;
    engine::Task<GameResultData> CompleteResultForModeAsync(GameResultData result, bool cleared);
    engine::Task<GameResultData> CompletePunchKingResultAsync(GameResultData result, bool cleared);
    engine::Task<GameResultData> CompleteRaceTowerResultAsync(GameResultData result, bool cleared);
    void EndPunchKingRun();

    // The lobby stands and is not being left: no load runs and no loading screen covers it (a
    // battle that starts puts its loading screen up before its load begins).
    bool LobbyStands() const;
    engine::Task<> WaitForNewbiePackagePopupClosedAsync();
    engine::Task<> WaitForLevelUpPopupClosedAsync();
    engine::Task<> CheckInduceReviewPopup();
    void ShowInitialPopupsIfFirstLoaded();

    FailureStreaks _streaks;
    StageEventLog _stageLog;
    bool _firstEventRecordsLoaded = false;
    bool _lobbyLoadPending = false;
    bool _enableLoadingUI = true;
    bool _hasCheckedAlertOnLogin = false;
    bool _hasShownInitialPopupsOnce = false;
    engine::DateTime _lastAlertFetchTime;
};

}  // namespace cb
