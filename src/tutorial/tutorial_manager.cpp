// The tutorial's life: start-up (text rows, event handlers, the overlay made once in advance), the
// start from the title, the choice of the due block after the lobby's set-up, the battle events of
// the first stage, the navigation reports, the end of the whole tutorial and the clean-up.
#include "tutorial/tutorial_manager.h"

#include "battle/flow/field/game_speed_constants.h"
#include "battle/flow/tables/stage_rows.h"
#include "boot/scenes/scene_manager.h"
#include "core/assets/resource_manager.h"
#include "core/assets/row_asset.h"
#include "core/data/shared_enums.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/events/event_wiring.h"
#include "core/managers/manager_definition.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "tutorial/screens/tutorial_blocker_ui.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Namespace-scope object, so the registration runs during static initialization; nothing else in
// the file refers to it.
const ManagerRegistration<TutorialManager> kRow("TutorialManager");

// The lambda runs once during static initialization, and the bool exists only to give it something
// to initialize. The row type and the alias are therefore in place before LoadTextRowsAsync asks
// for kTextTablePath.
const bool kTextRowsRegistered = [] {
    RegisterRowAsset<TutorialDataSO>("tutorial text row");
    ResourceManager::RegisterAlias(std::string(TutorialManager::kTextTablePath), "tables/tutorial/texts");
    return true;
}();

constexpr int kPreWarmHideDelayMs = 300;
constexpr int kLobbySettleDelayMs = 500;
constexpr int kFirstBlock = 1, kSecondBlock = 2, kThirdBlock = 3;

}  // namespace

// A stage whose start was tapped checks the session and waits for saving while the lobby shows; its
// hand-over then closes the lobby's screen a few frames before the battle's load begins.
bool TutorialManager::LobbyStays() {
    // A missing scene manager counts as not loading, but a missing UI manager or a lobby screen
    // that is not open gives false. The answer holds only for the moment, so callers ask again
    // after each wait.
    auto scenes = Managers::Find<SceneManager>();
    auto ui = UIManager::Find();
    const LobbyMainUI* lobby = ui ? ui->IsOpened<LobbyMainUI>() : nullptr;
    return GameSpeedConstants::IsLobbyScene() && !(scenes && scenes->IsLoading) && lobby &&
           !lobby->IsGameStarting();
}

// An empty record exists from construction, so StartTutorialAsync and CompleteTutorial can use
// _progressData before any save was loaded. Helmet is only a starting value until
// TriggerEpicEquipmentRefinementTutorial stores the worn type.
TutorialManager::TutorialManager()
    : _progressData(std::make_shared<TutorialSaveDataType>()),
      _lastEquippedEpicEquipmentType(EquipmentType::Helmet) {}

// Defined here because the header only forward-declares the screen classes its Refs hold, while
// this file includes them in full.
TutorialManager::~TutorialManager() = default;

// ---------------------------------------------------------------- start-up and clean-up

engine::Task<> TutorialManager::InitializeAsync() {
    co_await BaseManager::InitializeAsync();
    co_await LoadTextRowsAsync();
    // Wired after the texts, so no handler starts a block before they were loaded, and ahead of
    // the overlay's preparation, so an event raised during that wait is still heard.
    WireEvents(true);
    co_await PreWarmNavigationUIAsync();
}

// Fills _tutorialData by tutorialID. Null rows and IDs of zero or less are skipped, and of two
// rows with the same ID the later one wins. A load that throws a standard exception is logged and
// start-up goes on without the texts.
engine::Task<> TutorialManager::LoadTextRowsAsync() {
    auto resources = Managers::Find<ResourceManager>();
    if (!resources) co_return;
    try {
        for (const auto& row : co_await resources->LoadAllAsync<TutorialDataSO>(std::string(kTextTablePath)))
            if (row && row->tutorialID > 0) _tutorialData[row->tutorialID] = *row;
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial texts did not load: {}", error.what());
    }
}

engine::Task<> TutorialManager::PreWarmNavigationUIAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    try {
        _navigationUI = co_await ui->ShowAsync<TutorialNavigationUI>();
        if (_navigationUI) {
            co_await engine::RealDelayMs(kPreWarmHideDelayMs);
            // Checked again because Cleanup may have emptied the ref during the delay.
            if (_navigationUI) _navigationUI->HideNavigation();
        }
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial overlay could not be prepared: {}", error.what());
        _navigationUI = {};
    }
}

// One list serves both directions, so Cleanup leaves exactly the events that InitializeAsync
// joined. A new handler belongs here rather than in either caller.
void TutorialManager::WireEvents(bool subscribe) {
    WireEvent<std::string>(subscribe, GameEventType::SceneLoad, this, &TutorialManager::HandleSceneLoaded);
    WireEvent(subscribe, GameEventType::LobbyInitializationCompleted, this,
              &TutorialManager::HandleLobbyInitializationCompleted);
    WireEvent<StageEventData>(subscribe, GameEventType::InGameStartRequested, this,
                              &TutorialManager::HandleGameStarted);
    WireEvent<StageEventData>(subscribe, GameEventType::StageCompleted, this,
                              &TutorialManager::HandleStageCompleted);
    WireEvent<TutorialNavigationCompleteEvent>(subscribe, GameEventType::TutorialNavigationCompleted, this,
                                               &TutorialManager::HandleNavigationCompleted);
    WireEvent(subscribe, GameEventType::StageRewardsSaved, this, &TutorialManager::HandleStageRewardsSaved);
}

void TutorialManager::Cleanup() {
    // StartLobbyBlockAsync blocks saving for the length of a block; a clean-up in the middle of
    // one must lift that, or saving would stay blocked after the tutorial is gone.
    if (auto saves = Managers::Find<SaveDataManager>(); saves && saves->IsSavingBlocked)
        saves->UnblockSaving();
    // Events are left before the screens are let go, so no handler starts new work on refs that
    // are being emptied.
    WireEvents(false);
    if (_textUI) _textUI->HideText();
    _textUI = {};
    if (_navigationUI) _navigationUI->HideNavigation();
    _navigationUI = {};
    HideTutorialBlocker();
    _blockerUI = {};
    BaseManager::Cleanup();
}

// ---------------------------------------------------------------- start and end

engine::Task<> TutorialManager::StartTutorialAsync() {
    if (!_enableTutorial || _progressData->isCompleted) co_return;
    // Set ahead of the early return below: a tutorial due at block 2 or 3 must already be active,
    // since HandleLobbyInitializationCompleted ignores the lobby otherwise.
    _isActive = true;
    // A first battle left unfinished is played again from its start; the lobby blocks resume from
    // the lobby's set-up.
    if (_currentBlock == kSecondBlock || _currentBlock == kThirdBlock) co_return;
    SetBlockAndStep(kFirstBlock, ETutorialStep::Block1_Start);
    co_await StartBlock1Async();
}

void TutorialManager::CompleteTutorial() {
    if (auto saves = Managers::Find<SaveDataManager>(); saves && saves->IsSavingBlocked)
        saves->UnblockSaving();
    // The record and the live state both change before the save is requested, so the save finds
    // the finished state. The save is not awaited, so OnTutorialCompleted may reach its listeners
    // before it ends.
    _progressData->isCompleted = true;
    _progressData->currentStep = static_cast<int32_t>(ETutorialStep::Completed);
    _currentStep = ETutorialStep::Completed;
    _isActive = false;
    SaveTutorialProgressAsync();
    OnTutorialCompleted.Emit();
}

// ---------------------------------------------------------------- event handlers

void TutorialManager::HandleSceneLoaded(const std::string&) {}

void TutorialManager::HandleLobbyInitializationCompleted() {
    if (_isActive) StartTutorialAfterLobbyInitAsync().Forget();
}

engine::Task<> TutorialManager::StartTutorialAfterLobbyInitAsync() {
    // Example: the first arrival takes 1 and waits; the lobby loads again and the counter becomes
    // 2; the first task wakes, finds 1 against 2 and stops, leaving the start to the second.
    const uint64_t arrival = ++_lobbyArrivals;
    co_await engine::RealDelayMs(kLobbySettleDelayMs);
    co_await WaitForAllPopupsClosedAsync();
    // A stage started in the wait has left the lobby, or is leaving it: the lobby's blocks wait for
    // its next arrival. A lobby loaded again in the wait has made its own start.
    if (!LobbyStays() || arrival != _lobbyArrivals) co_return;
    // Read after the waits, so progress made in the meantime counts.
    const bool first = IsBlockCompleted(kFirstBlock);
    const bool second = IsBlockCompleted(kSecondBlock);
    const bool third = IsBlockCompleted(kThirdBlock);
    auto player = Managers::Find<PlayerDataManager>();
    // Without a player the level is 0, which is below both level limits.
    const int32_t level = player ? player->CurrentLevel : 0;
    if (first && second && third) {
        co_await StartDueGuideAsync(static_cast<bool>(player), level);
        co_return;
    }
    if (first && second) {
        // At level 2 nothing happens and the step stays as it is, so a later arrival at level 3 or
        // above can still start the block.
        if (!player || level < kUnitUpgradeLevel || _currentBlock != kThirdBlock) co_return;
        // A step still in progress on arrival means an earlier run was left midway; its pointers
        // cannot be picked up again, so the block restarts.
        if (_currentStep == ETutorialStep::Block3_InProgress)
            co_await RestartBlock3Async();
        else if (_currentStep == ETutorialStep::Block3_Start)
            co_await StartBlock3Async();
        co_return;
    }
    if (first && _currentBlock == kSecondBlock) {
        if (_currentStep == ETutorialStep::Block2_InProgress)
            co_await RestartBlock2Async();
        else if (_currentStep == ETutorialStep::Block2_Start)
            co_await StartBlock2Async();
    }
}

// After the three blocks, the lobby's guide that is due: the dungeon's once the dungeon is open at its
// level, the patrol's once the patrol is open.
engine::Task<> TutorialManager::StartDueGuideAsync(bool hasPlayer, int32_t level) {
    // A guide that is not due yet leaves the step untouched and is looked at again on the next
    // arrival; at level 14 the dungeon's waits, at 15 it may start.
    if (_currentStep == ETutorialStep::DungeonGuide) {
        if (hasPlayer && ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Dungeon) &&
            level >= kDungeonGuideLevel)
            co_await StartDungeonTutorialAsync();
    } else if (_currentStep == ETutorialStep::PatrolGuide) {
        if (ContentUnlockManager::IsUnlockedNow(EContentType::Feature_Patrol)) {
            EnsurePatrolRewardsForTutorial();
            co_await StartPatrolTutorialAsync();
        }
    }
}

void TutorialManager::HandleGameStarted(const StageEventData& data) {
    // The step must still be Block1_Start, so a start request that comes after the step has moved
    // on is ignored.
    if (!_isActive || _currentBlock != kFirstBlock || _currentStep != ETutorialStep::Block1_Start) return;
    if (!data.StageData || data.StageData->stageID != kFirstStageID) return;
    ShowBlock1InGameTutorialAsync().Forget();
}

void TutorialManager::HandleStageCompleted(const StageEventData& data) {
    if (!_isActive || _currentBlock != kFirstBlock) return;
    if (!data.StageData || data.StageData->stageID != kFirstStageID) return;
    // Completion takes two events: saving is opened here so the stage's rewards can be stored, and
    // the block completes only when HandleStageRewardsSaved hears that they were.
    if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
    _waitingForRewardsSave = true;
}

void TutorialManager::HandleStageRewardsSaved() {
    if (!_waitingForRewardsSave) return;
    // Cleared before the completion starts, so a second StageRewardsSaved does not complete the
    // block twice. Later stages find the flag down and are ignored.
    _waitingForRewardsSave = false;
    CompleteBlock1Async().Forget();
}

void TutorialManager::HandleNavigationCompleted(const TutorialNavigationCompleteEvent& event) {
    const ETutorialTarget target = event.Target;
    // Handled ahead of the _isActive check because the refinement guide can run after the tutorial
    // has ended.
    if (target == ETutorialTarget::EnhancementTabButton ||
        target == ETutorialTarget::WorkshopRefinementButton) {
        ProcessEpicRefinementNavigationAsync(target).Forget();
        return;
    }
    if (!_isActive) return;
    // Only blocks 2 and 3 react through this event; the patrol and dungeon guides await their own
    // pointers in RunTwoPointerGuideAsync.
    if (_currentBlock == kThirdBlock)
        ProcessBlock3NavigationAsync(target).Forget();
    else if (_currentBlock == kSecondBlock)
        ProcessBlock2NavigationAsync(target).Forget();
}

}  // namespace cb
