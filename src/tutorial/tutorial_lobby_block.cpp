// What the two lobby blocks share: the start after the block before them, the guard that starts a
// block again from its beginning when one of its steps fails, the restart itself, and the save of
// a completion with its three attempts.
#include "core/managers/managers.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/save/save_data_manager.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int kSaveAttempts = 3;
constexpr int kRetryStepMs = 1000;
constexpr int kRestartDelayMs = 500;
constexpr int kScreenPollMs = 50;
// A screen that does not come (a restarted block whose chip is worn already) must not keep every
// touch locked behind the blocker.
constexpr int kScreenWaitLimitMs = 10000;

}  // namespace

engine::Task<> TutorialManager::StartLobbyBlockAsync(LobbyBlock block) {
    if (!IsBlockCompleted(block.number - 1)) co_return;
    SetBlockAndStep(block.number, block.running);
    if (auto saves = Managers::Find<SaveDataManager>()) saves->BlockSaving();
    co_await GuardLobbyBlockAsync(block, (this->*block.flow)());
}

engine::Task<> TutorialManager::GuardLobbyBlockAsync(LobbyBlock block, engine::Task<> step) {
    bool failed = false;
    try {
        co_await step;
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial's lobby block {} failed: {}", block.number, error.what());
        failed = true;
    }
    if (failed) co_await RestartLobbyBlockAsync(block);
}

engine::Task<bool> TutorialManager::BlockTheLobbyAsync(LobbyBlock block) {
    co_await ResetToLobbyStateAsync();
    if (LobbyStays()) co_await ShowTutorialBlockerAsync();
    if (LobbyStays()) co_return true;
    HideTutorialBlocker();
    SetStep(block.start);
    if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
    co_return false;
}

engine::Task<> TutorialManager::RestartLobbyBlockAsync(LobbyBlock block) {
    if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
    SetStep(block.start);
    if (auto ui = UIManager::Find()) co_await ui->HideAllPopups(std::type_index(typeid(LobbyMainUI)));
    co_await engine::RealDelayMs(kRestartDelayMs);
    co_await StartLobbyBlockAsync(block);
}

engine::Task<> TutorialManager::WaitForScreenOpenAsync(std::string screenName, int32_t settleMs) {
    if (!UIManager::Find()) co_return;
    if (co_await WaitForScreenAsync(std::move(screenName), true, kScreenPollMs, kScreenWaitLimitMs))
        co_await engine::RealDelayMs(settleMs);
}

// Three attempts, the pause after each failed one a second longer than the one before.
engine::Task<std::exception_ptr> TutorialManager::SaveLobbyBlockAsync(int32_t blockNumber) {
    std::exception_ptr lastFailure;
    for (int attempt = 1; attempt <= kSaveAttempts; ++attempt) {
        try {
            co_await SaveAllGameDataAsync(blockNumber);
            co_return nullptr;
        } catch (const engine::TaskCanceled&) {
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("saving the tutorial's block {} failed: {}", blockNumber, error.what());
            lastFailure = std::current_exception();
        }
        if (attempt < kSaveAttempts) co_await engine::RealDelayMs(attempt * kRetryStepMs);
    }
    co_return lastFailure;
}

}  // namespace cb
