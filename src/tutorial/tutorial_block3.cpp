// Block 3, the unit upgrade: the unit tab, the Turret's slot, its upgrade, closing the detail,
// the lobby tab and the game start. A completion whose saves keep failing still counts: the block
// stays done and the save goes on in the background until it is accepted.
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/save/save_data_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int32_t kBlock = 3;
constexpr int kSaveAttempts = 3;
constexpr int kRetryStepMs = 1000;
constexpr int kShortMs = 300;
constexpr int kPopupPollMs = 50;
// Screens that do not come must not keep every touch locked behind the blocker.
constexpr int kPopupWaitLimitMs = 10000;
constexpr int kPopupSettleMs = 300;
constexpr int kRestartDelayMs = 500;

}  // namespace

engine::Task<> TutorialManager::StartBlock3Async() {
    if (!IsBlockCompleted(2)) co_return;
    SetBlockAndStep(kBlock, ETutorialStep::Block3_InProgress);
    if (auto saves = Managers::Find<SaveDataManager>()) saves->BlockSaving();
    co_await ShowBlock3FlowAsync();
}

engine::Task<> TutorialManager::ShowBlock3FlowAsync() {
    bool failed = false;
    try {
        co_await ResetToLobbyStateAsync();
        co_await ShowTutorialBlockerAsync();
        co_await ShowNavigationAsync(ETutorialTarget::UnitUpgradeTabButton);
        co_await WaitForNavigationCompleteAsync();
        LogTutorialEvent("tutorial_58");
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the unit upgrade tutorial's start failed: {}", error.what());
        failed = true;
    }
    if (failed) co_await RestartBlock3Async();
}

engine::Task<> TutorialManager::ProcessBlock3NavigationAsync(ETutorialTarget completedTarget) {
    bool failed = false;
    try {
        co_await RunBlock3ReactionAsync(completedTarget);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the unit upgrade tutorial's step {} failed: {}", engine::EnumName(completedTarget),
                          error.what());
        failed = true;
    }
    if (failed) co_await RestartBlock3Async();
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
    if (!UIManager::Find()) co_return;
    if (co_await WaitForScreenAsync("UnitUpgradeUI", true, kPopupPollMs, kPopupWaitLimitMs))
        co_await engine::RealDelayMs(kPopupSettleMs);
}

engine::Task<> TutorialManager::WaitForUnitUpgradeDetailPopupOpenAsync() {
    if (!UIManager::Find()) co_return;
    if (co_await WaitForScreenAsync("UnitUpgradeDetailPopupUI", true, kPopupPollMs, kPopupWaitLimitMs))
        co_await engine::RealDelayMs(kPopupSettleMs);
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
    _isCompletingBlock = true;
    bool saved = false;
    std::exception_ptr failure;
    try {
        AddCompletedBlock(kBlock);
        SetBlockAndStep(4, ETutorialStep::PatrolGuide);
        _pendingBlock3CompletionSave = false;
        for (int attempt = 1; attempt <= kSaveAttempts && !saved; ++attempt) {
            try {
                co_await SaveAllGameDataAsync(kBlock);
                saved = true;
            } catch (const engine::TaskCanceled&) {
                throw;
            } catch (const std::exception& error) {
                engine::Log::Warn("saving the unit upgrade tutorial failed: {}", error.what());
            }
            if (!saved && attempt < kSaveAttempts) co_await engine::RealDelayMs(attempt * kRetryStepMs);
        }
        if (saved) {
            OnBlockCompleted.Emit(kBlock);
        } else {
            _pendingBlock3CompletionSave = true;
            ShowNetworkTimeoutPopup();
            SaveAllGameDataWithInfiniteRetryAsync(kBlock).Forget();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    _isCompletingBlock = false;
    if (failure) std::rethrow_exception(failure);
    co_return saved;
}

engine::Task<> TutorialManager::RestartBlock3Async() {
    if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
    SetStep(ETutorialStep::Block3_Start);
    if (auto ui = UIManager::Find()) co_await ui->HideAllPopups(std::type_index(typeid(LobbyMainUI)));
    co_await engine::RealDelayMs(kRestartDelayMs);
    co_await StartBlock3Async();
}

}  // namespace cb
