// Block 2, the first walk through the lobby: the stage treasure boxes, the first chip and the
// first equipment item, one hero upgrade, back to the lobby tab, and the game start, whose press
// completes the block and saves everything. Each finished pointer starts its own reaction; any
// failure starts the block again from its beginning.
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/save/save_data_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int32_t kBlock = 2;
constexpr int32_t kOpeningText = 4, kGameStartText = 5;
constexpr int32_t kNextTutorialStage = 2002;
constexpr int kSaveAttempts = 3;
constexpr int kRetryStepMs = 1000;
constexpr int kShortMs = 300, kLongMs = 500;
constexpr int kListPollMs = 100, kListCloseLimitMs = 10000;
constexpr int kPopupPollMs = 50;
// A chip popup that does not come (a restarted block whose chip is already worn) must not keep
// every touch locked.
constexpr int kPopupWaitLimitMs = 10000;
constexpr int kPopupSettleMs = 500;
constexpr int kRestartDelayMs = 500;

bool InBlockTargets(ETutorialTarget target) {
    const auto value = static_cast<int32_t>(target);
    return value >= static_cast<int32_t>(ETutorialTarget::TreasureBoxListButton) &&
           value <= static_cast<int32_t>(ETutorialTarget::GameStartButton);
}

}  // namespace

engine::Task<> TutorialManager::StartBlock2Async() {
    if (!IsBlockCompleted(1)) co_return;
    SetBlockAndStep(kBlock, ETutorialStep::Block2_InProgress);
    if (auto saves = Managers::Find<SaveDataManager>()) saves->BlockSaving();
    co_await ShowBlock2FlowAsync();
}

engine::Task<> TutorialManager::ShowBlock2FlowAsync() {
    bool failed = false;
    try {
        co_await ResetToLobbyStateAsync();
        co_await ShowTutorialBlockerAsync();
        co_await ShowTutorialTextAsync(kOpeningText);
        co_await ShowNavigationAsync(ETutorialTarget::TreasureBoxListButton);
        co_await WaitForNavigationCompleteAsync();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lobby tutorial's start failed: {}", error.what());
        failed = true;
    }
    if (failed) co_await RestartBlock2Async();
}

engine::Task<> TutorialManager::ProcessBlock2NavigationAsync(ETutorialTarget completedTarget) {
    if (!InBlockTargets(completedTarget)) co_return;
    bool failed = false;
    try {
        co_await RunBlock2ReactionAsync(completedTarget);
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the lobby tutorial's step {} failed: {}", engine::EnumName(completedTarget),
                          error.what());
        failed = true;
    }
    if (failed) co_await RestartBlock2Async();
}

engine::Task<> TutorialManager::RunBlock2ReactionAsync(ETutorialTarget completedTarget) {
    using T = ETutorialTarget;
    switch (completedTarget) {
        case T::TreasureBoxListButton:
            co_await engine::RealDelayMs(kLongMs);
            co_await ShowNavigationAsync(T::FirstClearTreasureBox);
            LogTutorialEvent("tutorial_24");
            HideTutorialBlocker();
            break;
        case T::FirstClearTreasureBox:
            co_await WaitForRewardPopupClosedAsync();
            LogTutorialEvent("tutorial_25");
            co_await ShowNavigationAsync(T::TreasureBoxListCloseButton);
            break;
        case T::TreasureBoxListCloseButton:
            co_await WaitForTreasureBoxListClosedAsync();
            co_await engine::RealDelayMs(kLongMs);
            LogTutorialEvent("tutorial_26");
            ShowTutorialBlockerAsync().Forget();
            co_await ShowNavigationAsync(T::HeroUpgradeTabButton);
            LogTutorialEvent("tutorial_27");
            break;
        case T::HeroUpgradeTabButton:
            co_await engine::RealDelayMs(kLongMs);
            co_await ShowNavigationAsync(T::FirstChipInInventory);
            LogTutorialEvent("tutorial_28");
            break;
        case T::FirstChipInInventory:
            co_await WaitForChipDetailPopupOpenAsync();
            co_await ShowNavigationAsync(T::ChipEquipButton);
            LogTutorialEvent("tutorial_29");
            break;
        case T::ChipEquipButton:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::EquipmentTab);
            LogTutorialEvent("tutorial_30");
            break;
        case T::EquipmentTab:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::FirstEquipmentInInventory);
            LogTutorialEvent("tutorial_31");
            break;
        case T::FirstEquipmentInInventory:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::EquipmentEquipButton);
            LogTutorialEvent("tutorial_32");
            break;
        case T::EquipmentEquipButton:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::HeroUpgradeUIButton);
            LogTutorialEvent("tutorial_33");
            break;
        case T::HeroUpgradeUIButton:
            co_await engine::RealDelayMs(kLongMs);
            co_await ShowNavigationAsync(T::FirstHeroUpgradeButton);
            LogTutorialEvent("tutorial_34");
            break;
        case T::FirstHeroUpgradeButton:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::HeroUpgradeBackButton);
            LogTutorialEvent("tutorial_35");
            break;
        case T::HeroUpgradeBackButton:
            co_await engine::RealDelayMs(kShortMs);
            co_await ShowNavigationAsync(T::LobbyTabButton);
            LogTutorialEvent("tutorial_36");
            break;
        case T::LobbyTabButton:
            co_await WaitForAllPopupsClosedAsync();
            co_await ShowTutorialTextAsync(kGameStartText);
            LogTutorialEvent("tutorial_37");
            co_await ShowNavigationAsync(T::GameStartButton);
            LogTutorialEvent("tutorial_38");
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
    co_await WaitForScreenAsync("TreasureBoxListUI", false, kListPollMs, kListCloseLimitMs);
}

engine::Task<> TutorialManager::WaitForChipDetailPopupOpenAsync() {
    if (!UIManager::Find()) co_return;
    if (co_await WaitForScreenAsync("ChipDetailPopup", true, kPopupPollMs, kPopupWaitLimitMs))
        co_await engine::RealDelayMs(kPopupSettleMs);
}

engine::Task<> TutorialManager::CompleteBlock2WithRetryAsync() {
    if (_isCompletingBlock) co_return;
    _isCompletingBlock = true;
    const int32_t savedBlock = _currentBlock;
    const ETutorialStep savedStep = _currentStep;
    const std::vector<int32_t> savedCompleted = _progressData->completedBlocks;
    const int32_t savedStage = _progressData->currentStageForTutorial;
    std::exception_ptr failure;
    try {
        HideTutorialBlocker();
        AddCompletedBlock(kBlock);
        SetBlockAndStep(3, ETutorialStep::Block3_Start);
        _progressData->currentStageForTutorial = kNextTutorialStage;
        std::exception_ptr lastFailure;
        bool saved = false;
        for (int attempt = 1; attempt <= kSaveAttempts && !saved; ++attempt) {
            try {
                co_await SaveAllGameDataAsync(kBlock);
                saved = true;
            } catch (const engine::TaskCanceled&) {
                throw;
            } catch (const std::exception&) {
                lastFailure = std::current_exception();
            }
            if (!saved && attempt < kSaveAttempts) co_await engine::RealDelayMs(attempt * kRetryStepMs);
        }
        if (saved) {
            OnBlockCompleted.Emit(kBlock);
        } else {
            _currentBlock = savedBlock;
            _currentStep = savedStep;
            _progressData->completedBlocks = savedCompleted;
            _progressData->currentBlock = savedBlock;
            _progressData->SetCurrentStepEnum(savedStep);
            _progressData->currentStageForTutorial = savedStage;
            ShowNetworkTimeoutPopup();
            std::rethrow_exception(lastFailure);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    _isCompletingBlock = false;
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> TutorialManager::RestartBlock2Async() {
    if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
    SetStep(ETutorialStep::Block2_Start);
    if (auto ui = UIManager::Find()) co_await ui->HideAllPopups(std::type_index(typeid(LobbyMainUI)));
    co_await engine::RealDelayMs(kRestartDelayMs);
    co_await StartBlock2Async();
}

}  // namespace cb
