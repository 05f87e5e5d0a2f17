// Block 3, the unit upgrade: the unit tab, the Turret's slot, its upgrade, closing the detail,
// the lobby tab and the game start. A completion whose saves keep failing still counts: the block
// stays done and the save goes on in the background until it is accepted.
#include "core/managers/managers.h"
#include "engine/tasks/waits.h"
#include "player/save/save_data_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int32_t kBlock = 3;
constexpr int kShortMs = 300;
constexpr int kPopupPollMs = 50;
constexpr int kPopupSettleMs = 300;

}  // namespace

const TutorialManager::LobbyBlock TutorialManager::kUnitUpgrade{kBlock, ETutorialStep::Block3_Start,
                                                                ETutorialStep::Block3_InProgress,
                                                                &TutorialManager::ShowBlock3FlowAsync};

engine::Task<> TutorialManager::StartBlock3Async() { co_await StartLobbyBlockAsync(kUnitUpgrade); }

// The entry; the block's start guards it.
engine::Task<> TutorialManager::ShowBlock3FlowAsync() {
    if (!co_await BlockTheLobbyAsync(kUnitUpgrade)) co_return;
    co_await ShowNavigationAsync(ETutorialTarget::UnitUpgradeTabButton);
    co_await WaitForNavigationCompleteAsync();
    LogTutorialEvent("tutorial_58");
}

engine::Task<> TutorialManager::ProcessBlock3NavigationAsync(ETutorialTarget completedTarget) {
    co_await GuardLobbyBlockAsync(kUnitUpgrade, RunBlock3ReactionAsync(completedTarget));
}

engine::Task<> TutorialManager::RunBlock3ReactionAsync(ETutorialTarget completedTarget) {
    using T = ETutorialTarget;
    switch (completedTarget) {
        case T::UnitUpgradeTabButton:
            co_await WaitForUnitUpgradeUIOpenAsync();
            co_await ShowNavigationAsync(T::TurretUnitSlot);
            LogTutorialEvent("tutorial_59");
            break;
        case T::TurretUnitSlot:
            co_await WaitForUnitUpgradeDetailPopupOpenAsync();
            co_await ShowNavigationAsync(T::TurretUpgradeButton);
            LogTutorialEvent("tutorial_60");
            break;
        case T::TurretUpgradeButton:
            co_await engine::RealDelayMs(kShortMs);
            co_await WaitForCardUnlockPopupClosedAsync();
            co_await ShowNavigationAsync(T::UnitUpgradeCloseButton);
            break;
        case T::UnitUpgradeCloseButton:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::LobbyTabButton);
            break;
        case T::LobbyTabButton:
            if (_currentBlock != kBlock) break;
            co_await WaitForAllPopupsClosedAsync();
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::GameStartButton);
            break;
        case T::GameStartButton:
            if (_currentBlock != kBlock) break;
            if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
            co_await CompleteBlock3WithRetryAsync();
            LogTutorialEvent("tutorial_62");
            HideTutorialBlocker();
            break;
        default:
            break;
    }
}

engine::Task<> TutorialManager::WaitForUnitUpgradeUIOpenAsync() {
    co_await WaitForScreenOpenAsync("UnitUpgradeUI", kPopupSettleMs);
}

engine::Task<> TutorialManager::WaitForUnitUpgradeDetailPopupOpenAsync() {
    co_await WaitForScreenOpenAsync("UnitUpgradeDetailPopupUI", kPopupSettleMs);
}

// The popup of the cards an upgrade unlocks waits for the player's own tap: the blocker steps
// aside while it is open.
engine::Task<> TutorialManager::WaitForCardUnlockPopupClosedAsync() {
    auto ui = UIManager::Find();
    const ScreenRegistry::Entry* popup = ScreenRegistry::FindByName("CardUnlockPopupUI");
    if (!ui || !popup || !ui->OpenScreen(popup->type)) co_return;
    HideTutorialBlocker();
    co_await WaitForScreenAsync("CardUnlockPopupUI", false, kPopupPollMs, 0);
    co_await ShowTutorialBlockerAsync();
}

engine::Task<bool> TutorialManager::CompleteBlock3WithRetryAsync() {
    if (_isCompletingBlock) co_return false;
    CompletionGuard guard(_isCompletingBlock);
    AddCompletedBlock(kBlock);
    SetBlockAndStep(4, ETutorialStep::PatrolGuide);
    _pendingBlock3CompletionSave = false;
    if (co_await SaveLobbyBlockAsync(kBlock)) {
        // The block stays done; the save goes on in the background until it is accepted.
        _pendingBlock3CompletionSave = true;
        ShowNetworkTimeoutPopup();
        SaveAllGameDataWithInfiniteRetryAsync(kBlock).Forget();
        co_return false;
    }
    OnBlockCompleted.Emit(kBlock);
    co_return true;
}

engine::Task<> TutorialManager::RestartBlock3Async() { co_await RestartLobbyBlockAsync(kUnitUpgrade); }

}  // namespace cb
