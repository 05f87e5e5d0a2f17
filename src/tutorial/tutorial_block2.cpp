// Block 2, the first walk through the lobby: the stage treasure boxes, the first chip and the
// first equipment item, one hero upgrade, back to the lobby tab, and the game start, whose press
// completes the block and saves everything. Each finished pointer starts its own reaction; any
// failure starts the block again from its beginning.
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "player/save/save_data_manager.h"
#include "tutorial/tutorial_manager.h"

namespace cb {

namespace {

constexpr int32_t kBlock = 2;
constexpr int32_t kOpeningText = 4, kGameStartText = 5;
constexpr int32_t kNextTutorialStage = 2002;
constexpr int kShortMs = 300, kLongMs = 500;
constexpr int kListPollMs = 100, kListCloseLimitMs = 10000;
constexpr int kPopupSettleMs = 500;

// Compares numeric values, both ends included, so the order of ETutorialTarget is part of the
// rule: a target of this block numbered outside the two ends would be dropped before its reaction
// runs.
bool InBlockTargets(ETutorialTarget target) {
    const auto value = static_cast<int32_t>(target);
    return value >= static_cast<int32_t>(ETutorialTarget::TreasureBoxListButton) &&
           value <= static_cast<int32_t>(ETutorialTarget::GameStartButton);
}

// A pointer that only leads to the next one: a pause for the screen to settle, the next pointer,
// the step's event.
struct PointerHop {
    // The key of the row. It must be unique in the table, as the lookup stops at the first match.
    ETutorialTarget completed;
    int pauseMs;
    ETutorialTarget next;
    // Logged once the next pointer has been shown, so a failure while showing it leaves the event
    // out.
    const char* event;
};

// Holds the steps that need no more than a pause; those that wait for a popup or touch the blocker
// are in the switch of RunBlock2ReactionAsync. The two interleave: finishing HeroUpgradeTabButton
// waits 500 ms, points at FirstChipInInventory and logs tutorial_28; the switch handles that chip
// and logs tutorial_29; ChipEquipButton then picks the table up again at tutorial_30, and it runs
// on to tutorial_36.
constexpr PointerHop kPointerHops[] = {
    {ETutorialTarget::HeroUpgradeTabButton, kLongMs, ETutorialTarget::FirstChipInInventory, "tutorial_28"},
    {ETutorialTarget::ChipEquipButton, kShortMs, ETutorialTarget::EquipmentTab, "tutorial_30"},
    {ETutorialTarget::EquipmentTab, kShortMs, ETutorialTarget::FirstEquipmentInInventory, "tutorial_31"},
    {ETutorialTarget::FirstEquipmentInInventory, kShortMs, ETutorialTarget::EquipmentEquipButton,
     "tutorial_32"},
    {ETutorialTarget::EquipmentEquipButton, kShortMs, ETutorialTarget::HeroUpgradeUIButton, "tutorial_33"},
    {ETutorialTarget::HeroUpgradeUIButton, kLongMs, ETutorialTarget::FirstHeroUpgradeButton, "tutorial_34"},
    {ETutorialTarget::FirstHeroUpgradeButton, kShortMs, ETutorialTarget::HeroUpgradeBackButton,
     "tutorial_35"},
    {ETutorialTarget::HeroUpgradeBackButton, kShortMs, ETutorialTarget::LobbyTabButton, "tutorial_36"},
};

// Null sends the caller on to its switch. The returned pointer stays valid, as the table lives as
// long as the program.
const PointerHop* HopAfter(ETutorialTarget completed) {
    for (const PointerHop& hop : kPointerHops)
        if (hop.completed == completed) return &hop;
    return nullptr;
}

}  // namespace

// The start, the guard around reactions and the restart all take this one description, so they
// agree on the block's number, its steps and the flow to run.
const TutorialManager::LobbyBlock TutorialManager::kLobbyWalk{kBlock, ETutorialStep::Block2_Start,
                                                              ETutorialStep::Block2_InProgress,
                                                              &TutorialManager::ShowBlock2FlowAsync};

engine::Task<> TutorialManager::StartBlock2Async() { co_await StartLobbyBlockAsync(kLobbyWalk); }

// The entry; the block's start guards it.
engine::Task<> TutorialManager::ShowBlock2FlowAsync() {
    // On false the flow ends here, with no text and no pointer.
    if (!co_await BlockTheLobbyAsync(kLobbyWalk)) co_return;
    co_await ShowTutorialTextAsync(kOpeningText);
    co_await ShowNavigationAsync(ETutorialTarget::TreasureBoxListButton);
    // The flow shows just this first pointer; the later ones come from the reactions to finished
    // targets.
    co_await WaitForNavigationCompleteAsync();
}

engine::Task<> TutorialManager::ProcessBlock2NavigationAsync(ETutorialTarget completedTarget) {
    if (!InBlockTargets(completedTarget)) co_return;
    // The reaction catches nothing itself, so its failures leave through the task handed to the
    // guard.
    co_await GuardLobbyBlockAsync(kLobbyWalk, RunBlock2ReactionAsync(completedTarget));
}

engine::Task<> TutorialManager::RunBlock2ReactionAsync(ETutorialTarget completedTarget) {
    using T = ETutorialTarget;
    // The table is asked first, so a switch case for a target that also has a row would never run.
    if (const PointerHop* hop = HopAfter(completedTarget)) {
        co_await engine::RealDelayMs(hop->pauseMs);
        co_await ShowNavigationAsync(hop->next);
        LogTutorialEvent(hop->event);
        co_return;
    }
    switch (completedTarget) {
        case T::TreasureBoxListButton:
            co_await engine::RealDelayMs(kLongMs);
            co_await ShowNavigationAsync(T::FirstClearTreasureBox);
            LogTutorialEvent("tutorial_24");
            // From here the blocker is down while the player deals with the box, its reward and
            // the list; the reaction to TreasureBoxListCloseButton raises it again.
            HideTutorialBlocker();
            break;
        case T::FirstClearTreasureBox:
            // The pointer to the list's close button waits until the reward popup is gone.
            co_await WaitForRewardPopupClosedAsync();
            LogTutorialEvent("tutorial_25");
            co_await ShowNavigationAsync(T::TreasureBoxListCloseButton);
            break;
        case T::TreasureBoxListCloseButton:
            co_await WaitForTreasureBoxListClosedAsync();
            co_await engine::RealDelayMs(kLongMs);
            LogTutorialEvent("tutorial_26");
            // Started without being awaited, so the next pointer does not wait for the blocker to
            // finish appearing.
            ShowTutorialBlockerAsync().Forget();
            co_await ShowNavigationAsync(T::HeroUpgradeTabButton);
            LogTutorialEvent("tutorial_27");
            break;
        case T::FirstChipInInventory:
            // The equip pointer follows the wait because handlers look their button up in whatever
            // is open at that moment.
            co_await WaitForChipDetailPopupOpenAsync();
            co_await ShowNavigationAsync(T::ChipEquipButton);
            LogTutorialEvent("tutorial_29");
            break;
        case T::LobbyTabButton:
            co_await WaitForAllPopupsClosedAsync();
            co_await ShowTutorialTextAsync(kGameStartText);
            LogTutorialEvent("tutorial_37");
            co_await ShowNavigationAsync(T::GameStartButton);
            LogTutorialEvent("tutorial_38");
            // Saving is let through before the press on game start, because the reaction to that
            // press saves the block.
            if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
            break;
        case T::GameStartButton:
            co_await CompleteBlock2WithRetryAsync();
            break;
        default:
            break;
    }
}

engine::Task<> TutorialManager::WaitForTreasureBoxListClosedAsync() {
    // The false asks for the closed state. The screen is given as text, so the compiler will not
    // notice if its name changes.
    co_await WaitForScreenAsync("TreasureBoxListUI", false, kListPollMs, kListCloseLimitMs);
}

engine::Task<> TutorialManager::WaitForChipDetailPopupOpenAsync() {
    co_await WaitForScreenOpenAsync("ChipDetailPopup", kPopupSettleMs);
}

// Moves progress on to block 3, saves it, and takes the move back if the save fails. Block 3
// differs: its completion stands and the save goes on in the background.
engine::Task<> TutorialManager::CompleteBlock2WithRetryAsync() {
    // The save below suspends this coroutine, and a second call arriving meanwhile returns here.
    // Without this check it would take the already advanced state as its snapshot.
    if (_isCompletingBlock) co_return;
    CompletionGuard guard(_isCompletingBlock);
    // Taken before anything changes, and the completed list is a full copy. Called in block 2, it
    // holds 2 here; progress then moves to block 3 and stage 2002, and a failed save brings back
    // 2, the old step, the old list and the old stage.
    const int32_t savedBlock = _currentBlock;
    const ETutorialStep savedStep = _currentStep;
    const std::vector<int32_t> savedCompleted = _progressData->completedBlocks;
    const int32_t savedStage = _progressData->currentStageForTutorial;
    HideTutorialBlocker();
    AddCompletedBlock(kBlock);
    SetBlockAndStep(3, ETutorialStep::Block3_Start);
    _progressData->currentStageForTutorial = kNextTutorialStage;
    // The failure is returned, not thrown, so an empty pointer means success and the rollback can
    // run before the error goes on.
    if (std::exception_ptr failure = co_await SaveLobbyBlockAsync(kBlock)) {
        SetBlockAndStep(savedBlock, savedStep);
        _progressData->completedBlocks = savedCompleted;
        _progressData->currentStageForTutorial = savedStage;
        ShowNetworkTimeoutPopup();
        // Rethrown after the rollback, so whoever handles it finds the block as it was before the
        // attempt.
        std::rethrow_exception(failure);
    }
    // Reached only after a successful save, so listeners do not hear of a completion that was
    // rolled back.
    OnBlockCompleted.Emit(kBlock);
}

engine::Task<> TutorialManager::RestartBlock2Async() { co_await RestartLobbyBlockAsync(kLobbyWalk); }

}  // namespace cb
