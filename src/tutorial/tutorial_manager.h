// The first-time tutorial: a chain of blocks of scripted steps. Block 1 is the first battle, block 2
// a walk through the lobby, block 3 the unit upgrade, blocks 4 and 5 the patrol and dungeon guides;
// the equipment refinement guide runs once beside them. The manager keeps the progress and its
// save record, answers what other features ask of it, decides after the title, the lobby's set-up
// and the battle's events which block starts, and drives the speech box, the pointer overlay and
// the touch blocker for the blocks.
#pragma once
#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/tutorial_step.h"
#include "core/features/reward_makers.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/signals/signal.h"
#include "engine/tasks/task.h"
#include "tutorial/tutorial_save_data.h"

namespace cb {

class SaveDataManager;
class TutorialBlockerUI;
class TutorialNavigationUI;
class TutorialTextUI;
struct StageEventData;
enum class EquipmentType : int32_t;

// One row of the tutorial's texts: a number the blocks name and the key of its text.
struct TutorialDataSO {
    int32_t tutorialID = 0;
    std::string tutorialText;
    FIELDS(tutorialID, tutorialText)
};

class TutorialManager : public BaseManager, public TutorialStage {
public:
    static constexpr std::string_view kTextTablePath = "ScriptableObjects/TutorialData";
    static constexpr int32_t kFirstStageID = 2001;
    static constexpr int32_t kDungeonGuideLevel = 15;
    static constexpr int32_t kUnitUpgradeLevel = 3;

    TutorialManager();
    ~TutorialManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    // ---- Start (the title flow) and end
    engine::Task<> StartTutorialAsync();
    void CompleteTutorial();

    // ---- Progress and its record (tutorial_progress.cpp)
    void LoadFromSaveData(std::shared_ptr<TutorialSaveDataType> saveData);
    bool IsTutorialActive() const { return _isActive; }
    int32_t GetCurrentBlock() const override { return _currentBlock; }
    ETutorialStep GetCurrentStep() const { return _currentStep; }
    int32_t GetCurrentStepForSave() const { return static_cast<int32_t>(_currentStep); }
    bool IsBlockCompleted(int32_t blockNumber);
    bool IsBlockCompleted(int32_t blockNumber) const;
    bool IsCompleted() const;
    bool IsBlock1InProgress() const;
    bool IsBlock1TutorialOverlayActive() const { return _isBlock1TutorialOverlayActive; }
    std::vector<int32_t> GetCompletedStepsForSave() const;
    int32_t GetCurrentStageForTutorial() const { return _progressData->currentStageForTutorial; }
    // The record as the gather of all game data stores it: every field as the manager keeps it.
    TutorialSaveDataType BuildRecordForSave() const;
    const TutorialSaveDataType& ProgressRecord() const { return *_progressData; }

    // ---- Touch blocker
    engine::Task<> ShowTutorialBlockerAsync();
    void HideTutorialBlocker();

    // ---- Time scale of the first battle
    void EnsureTimeScaleRestored();

    // One message in the speech box (a key), waited for until the box has faded out: the bunker's
    // word when it would fall during the tutorial. The kept box serves it, so no second one is made.
    engine::Task<> ShowExtraTextAsync(std::string key);

    // ---- Called by the screens of the first battle (tutorial_block1.cpp)
    engine::Task<> ShowFirstCardSelectionTutorialAsync();
    engine::Task<> ShowRetryTutorialAsync();

    // ---- Guides (tutorial_guides.cpp)
    engine::Task<> StartPatrolTutorialAsync();
    void CompletePatrolTutorial();
    void EnsurePatrolRewardsForTutorial();
    engine::Task<> StartDungeonTutorialAsync();
    void CompleteDungeonTutorial();
    void TriggerEpicEquipmentRefinementTutorial(EquipmentType equipmentType);
    void CompleteEpicRefinementTutorial();
    EquipmentType GetLastEquippedEpicEquipmentType() const { return _lastEquippedEpicEquipmentType; }

    // Offered for the battle HUD; nothing raises it.
    engine::Signal<ETutorialStep> OnTutorialStepChanged;
    engine::Signal<> OnTutorialCompleted;
    // After a block's completion was saved.
    engine::Signal<int32_t> OnBlockCompleted;

    // The open speech box and overlay, for the screens' tests.
    TutorialTextUI* TextUI() const;
    TutorialNavigationUI* NavigationUI() const;

private:
    friend class TutorialManagerTestAccess;

    // ---- Event handlers
    void HandleSceneLoaded(const std::string& sceneName);
    void HandleLobbyInitializationCompleted();
    void HandleGameStarted(const StageEventData& data);
    void HandleStageCompleted(const StageEventData& data);
    void HandleNavigationCompleted(const TutorialNavigationCompleteEvent& event);
    void HandleStageRewardsSaved();
    // Subscribes to the events this listens to, or leaves them.
    void WireEvents(bool subscribe);
    engine::Task<> StartTutorialAfterLobbyInitAsync();
    engine::Task<> StartDueGuideAsync(bool hasPlayer, int32_t level);
    engine::Task<> LoadTextRowsAsync();
    engine::Task<> PreWarmNavigationUIAsync();

    // ---- Step helpers (tutorial_steps.cpp)
    engine::Task<> ShowTutorialTextAsync(int32_t tutorialID);
    engine::Task<> ShowSequentialTutorialTextsAsync(std::vector<int32_t> tutorialIDs);
    engine::Task<> RunTextSequenceAsync(std::vector<int32_t> tutorialIDs);
    void OnTextTouched();
    engine::Task<> CreateTextUIAsync();
    engine::Task<> CreateNavigationUIAsync();
    engine::Task<> ShowNavigationAsync(ETutorialTarget target);
    engine::Task<> WaitForNavigationCompleteAsync();
    // Shows the pointer at the target and waits until the player has followed it.
    engine::Task<> PointAndWaitAsync(ETutorialTarget target);
    engine::Task<> ResetToLobbyStateAsync();
    engine::Task<> WaitForRewardPopupClosedAsync();
    engine::Task<> WaitForAllPopupsClosedAsync();
    // Polls every `stepMs` until the screen named `screenName` is open (or closed, with `open`
    // false); gives up after `limitMs` (0: never). True when it came.
    engine::Task<bool> WaitForScreenAsync(std::string screenName, bool open, int32_t stepMs, int32_t limitMs);
    engine::Task<> SaveTutorialDataOnlyAsync();
    engine::Task<bool> TrySaveProgressAsync(engine::Ref<SaveDataManager> saves);
    engine::Task<> SaveAllGameDataAsync(int32_t completedBlockNumber);
    engine::Task<> SaveAllGameDataWithInfiniteRetryAsync(int32_t completedBlockNumber);
    engine::Task<> WaitBeforeSaveRetryAsync();
    void SaveTutorialProgressAsync();
    void ThrowIfCleanedUp() const;
    void SetBlockAndStep(int32_t block, ETutorialStep step);
    void SetStep(ETutorialStep step);
    void AddCompletedBlock(int32_t block);
    static void LogTutorialEvent(std::string eventName);

    // ---- Time scale
    void RestoreTimeScale();

    // ---- Block 1 (tutorial_block1.cpp)
    engine::Task<> StartBlock1Async();
    engine::Task<> ShowBlock1InGameTutorialAsync();
    engine::Task<> HoldFreezeAsync();
    engine::Task<> CompleteBlock1Async();
    engine::Task<> RestartBlock1Async();
    static void ClearDeviceStoreKeepingServerState();

    // ---- What the lobby blocks 2 and 3 share (tutorial_lobby_block.cpp)
    struct LobbyBlock {
        int32_t number = 0;
        ETutorialStep start = ETutorialStep::None;    // due, or to be started again
        ETutorialStep running = ETutorialStep::None;  // under way
        engine::Task<> (TutorialManager::*flow)() = nullptr;
    };
    static const LobbyBlock kLobbyWalk, kUnitUpgrade;
    engine::Task<> StartLobbyBlockAsync(LobbyBlock block);
    // Awaits one of the block's steps; a failure starts the block again from its beginning.
    engine::Task<> GuardLobbyBlockAsync(LobbyBlock block, engine::Task<> step);
    engine::Task<> RestartLobbyBlockAsync(LobbyBlock block);
    // The lobby is the scene, its screen shows, and no start or load is taking the player away.
    static bool LobbyStays();
    // A block's first step: the lobby as it opens, then the blocker over it. False when a stage
    // started before the blocker stood is taking the player away: the block is set back to its start
    // for the next arrival, and the battle gets no blocker and saves as usual.
    engine::Task<bool> BlockTheLobbyAsync(LobbyBlock block);
    // The completion's save; the last failure, or none once one attempt was accepted.
    engine::Task<std::exception_ptr> SaveLobbyBlockAsync(int32_t blockNumber);
    // Waits for a screen the next pointer needs, then lets it settle; gives up after a while.
    engine::Task<> WaitForScreenOpenAsync(std::string screenName, int32_t settleMs);

    // Sets a completion's guard flag and clears it however the completion ends.
    struct CompletionGuard {
        explicit CompletionGuard(bool& flag) : _flag(flag) { _flag = true; }
        ~CompletionGuard() { _flag = false; }
        CompletionGuard(const CompletionGuard&) = delete;
        CompletionGuard& operator=(const CompletionGuard&) = delete;
        bool& _flag;
    };

    // ---- Block 2 (tutorial_block2.cpp)
    engine::Task<> StartBlock2Async();
    engine::Task<> ShowBlock2FlowAsync();
    engine::Task<> ProcessBlock2NavigationAsync(ETutorialTarget completedTarget);
    engine::Task<> RunBlock2ReactionAsync(ETutorialTarget completedTarget);
    engine::Task<> CompleteBlock2WithRetryAsync();
    engine::Task<> RestartBlock2Async();
    engine::Task<> WaitForChipDetailPopupOpenAsync();
    engine::Task<> WaitForTreasureBoxListClosedAsync();
    void ShowNetworkTimeoutPopup();

    // ---- Block 3 (tutorial_block3.cpp)
    engine::Task<> StartBlock3Async();
    engine::Task<> ShowBlock3FlowAsync();
    engine::Task<> ProcessBlock3NavigationAsync(ETutorialTarget completedTarget);
    engine::Task<> RunBlock3ReactionAsync(ETutorialTarget completedTarget);
    engine::Task<bool> CompleteBlock3WithRetryAsync();
    engine::Task<> RestartBlock3Async();
    engine::Task<> WaitForUnitUpgradeUIOpenAsync();
    engine::Task<> WaitForUnitUpgradeDetailPopupOpenAsync();
    engine::Task<> WaitForCardUnlockPopupClosedAsync();

    // ---- Guides (tutorial_guides.cpp)
    engine::Task<> RunPatrolTutorialAsync();
    engine::Task<> RunTwoPointerGuideAsync(ETutorialTarget first, ETutorialTarget second);
    engine::Task<> PointUnderBlockerAsync(ETutorialTarget target);
    engine::Task<> RunRefinementReactionAsync(ETutorialTarget completedTarget);
    engine::Task<> GuardRefinementStepAsync(engine::Task<> step);
    engine::Task<> ShowEpicEquipmentRefinementTutorialAsync();
    engine::Task<> ProcessEpicRefinementNavigationAsync(ETutorialTarget completedTarget);

    // ---- State
    bool _enableTutorial = true;
    std::map<int32_t, TutorialDataSO> _tutorialData;
    engine::Ref<TutorialTextUI> _textUI;
    engine::Ref<TutorialNavigationUI> _navigationUI;
    engine::Ref<TutorialBlockerUI> _blockerUI;
    bool _isWaitingForInput = false;
    bool _hasShownFirstCardTutorial = false;
    bool _hasShownRetryTutorial = false;
    bool _isCompletingBlock = false;
    bool _pendingBlock3CompletionSave = false;
    bool _waitingForRewardsSave = false;
    float _previousTimeScale = 1;
    bool _wasInitialBoostActive = false;
    // The patrol guide has two starters (the lobby's set-up and the level-up popup): one runs.
    bool _isPatrolGuideRunning = false;
    // Counts the lobby's arrivals: the start that each arrival makes after the lobby settles goes on
    // only while no later arrival has come, so that one whose wait outlived its lobby does not
    // restart the block that the next lobby's start began.
    uint64_t _lobbyArrivals = 0;

    std::shared_ptr<TutorialSaveDataType> _progressData;
    int32_t _currentBlock = 0;
    ETutorialStep _currentStep = ETutorialStep::None;
    bool _isActive = false;
    bool _epicRefinementTutorialShown = false;
    bool _isBlock1TutorialOverlayActive = false;
    EquipmentType _lastEquippedEpicEquipmentType;
};

}  // namespace cb
