// Block 1, the first battle: stage 2001 right after the first login. Two texts over the frozen
// battle, one more at the first card offer, the free revive at the first defeat, and, once the
// stage's rewards are saved, the hand-over to the lobby's block 2.
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/flow/field/game_speed_constants.h"
#include "battle/screens/game_ui.h"
#include "boot/scenes/scene_manager.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "player/currency/pending_grants.h"
#include "player/save/save_data_manager.h"
#include "server/auth_token_helper.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

constexpr int32_t kOpeningTexts[] = {1, 2};
constexpr int32_t kFirstCardText = 3;
constexpr int32_t kRetryTexts[] = {7, 8};
constexpr int kRestartDelayMs = 1000;
constexpr float kFrozen = 0;
constexpr float kScaleTolerance = 1e-6f;

bool IsFrozen() { return std::abs(engine::Time::Scale() - kFrozen) < kScaleTolerance; }

}  // namespace

// The first battle starts from a clean device, but what the device holds for the server stays: the
// login just obtained (without the token and the gamer id every later request would go out
// unauthenticated) and the grants written down and not yet found in a stored wallet (another
// account's, on a device that switched accounts, would be lost with them). The language stays too:
// it is the device's, chosen in the settings or at the first login, and a new account's first
// battle that forgot it sent the next launch back to the machine's language.
void TutorialManager::ClearDeviceStoreKeepingServerState() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings) return;
    engine::KeyValueStore& store = *settings;
    std::vector<std::pair<std::string_view, std::string>> kept;
    for (std::string_view key : {AuthTokenHelper::kAccessTokenKey, AuthTokenHelper::kGamerIdKey,
                                 PendingGrants::kStoreKey, LocalizationManager::kSelectedLocaleKey})
        if (store.HasKey(key)) kept.emplace_back(key, store.GetString(key));
    store.DeleteAll();
    for (const auto& [key, value] : kept) store.SetString(key, value);
    store.Flush();
}

engine::Task<> TutorialManager::StartBlock1Async() {
    ClearDeviceStoreKeepingServerState();
    SetBlockAndStep(1, ETutorialStep::Block1_Start);
    _waitingForRewardsSave = false;
    if (auto saves = Managers::Find<SaveDataManager>()) saves->BlockSaving();
    auto scenes = Managers::Find<SceneManager>();
    if (!scenes) co_return;
    scenes->SelectedStageID = kFirstStageID;
    try {
        co_await scenes->LoadGameSceneAsync(GameModeType::Standard, kFirstStageID);
    } catch (const std::exception& error) {
        engine::Log::Warn("the first battle did not load: {}", error.what());
    }
}

engine::Task<> TutorialManager::ShowBlock1InGameTutorialAsync() {
    _isBlock1TutorialOverlayActive = true;
    std::exception_ptr failure;
    try {
        auto ui = UIManager::Find();
        if (GameUI* hud = ui ? ui->IsOpened<GameUI>() : nullptr) {
            hud->PauseInitialBoost();
            _wasInitialBoostActive = true;
        }
        _previousTimeScale = engine::Time::Scale();
        engine::Time::SetScale(kFrozen);
        HoldFreezeAsync().Forget();
        if (!_textUI) co_await CreateTextUIAsync();
        co_await ShowSequentialTutorialTextsAsync({std::begin(kOpeningTexts), std::end(kOpeningTexts)});
        RestoreTimeScale();
        SetStep(ETutorialStep::Block1_InProgress);
    } catch (...) {
        failure = std::current_exception();
    }
    _isBlock1TutorialOverlayActive = false;
    if (IsFrozen()) RestoreTimeScale();
    if (failure) std::rethrow_exception(failure);
}

// The battle's own start sets its speed after it was asked to start; the texts keep it frozen
// for as long as they are up.
engine::Task<> TutorialManager::HoldFreezeAsync() {
    while (_isBlock1TutorialOverlayActive) {
        if (!IsFrozen()) {
            _previousTimeScale = engine::Time::Scale();
            engine::Time::SetScale(kFrozen);
        }
        co_await engine::NextFrame(DestroyToken());
    }
}

engine::Task<> TutorialManager::ShowFirstCardSelectionTutorialAsync() {
    if (_hasShownFirstCardTutorial || _currentStep != ETutorialStep::Block1_InProgress) co_return;
    _hasShownFirstCardTutorial = true;
    try {
        co_await ShowTutorialTextAsync(kFirstCardText);
    } catch (const std::exception& error) {
        engine::Log::Warn("the first card's text failed: {}", error.what());
    }
}

engine::Task<> TutorialManager::ShowRetryTutorialAsync() {
    if (_hasShownRetryTutorial || _currentStep != ETutorialStep::Block1_InProgress) co_return;
    _hasShownRetryTutorial = true;
    try {
        co_await ShowSequentialTutorialTextsAsync({std::begin(kRetryTexts), std::end(kRetryTexts)});
        co_await ShowTutorialBlockerAsync();
        co_await ShowNavigationAsync(ETutorialTarget::StageRetry);
        co_await WaitForNavigationCompleteAsync();
    } catch (const std::exception& error) {
        engine::Log::Warn("the revive guide failed: {}", error.what());
    }
}

engine::Task<> TutorialManager::CompleteBlock1Async() {
    if (_isCompletingBlock) co_return;
    CompletionGuard guard(_isCompletingBlock);
    AddCompletedBlock(1);
    SetBlockAndStep(2, ETutorialStep::Block2_Start);
    if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
    co_await SaveTutorialDataOnlyAsync();
    OnBlockCompleted.Emit(1);
}

engine::Task<> TutorialManager::RestartBlock1Async() {
    try {
        if (auto saves = Managers::Find<SaveDataManager>()) saves->UnblockSaving();
        SetBlockAndStep(1, ETutorialStep::Block1_Start);
        _hasShownFirstCardTutorial = false;
        _waitingForRewardsSave = false;
        auto scenes = Managers::Find<SceneManager>();
        if (!scenes) co_return;
        co_await scenes->LoadLobbySceneAsync();
        co_await engine::RealDelayMs(kRestartDelayMs);
        scenes->SelectedStageID = kFirstStageID;
        co_await scenes->LoadGameSceneAsync(GameModeType::Standard, kFirstStageID);
    } catch (const std::exception& error) {
        engine::Log::Warn("restarting the first battle failed: {}", error.what());
    }
}

// ---------------------------------------------------------------- the battle's time scale

void TutorialManager::RestoreTimeScale() {
    try {
        auto ui = UIManager::Find();
        if (GameUI* hud = ui ? ui->IsOpened<GameUI>() : nullptr) {
            hud->ResumeInitialBoost(_wasInitialBoostActive);
            if (IsFrozen()) GameSpeedConstants::RestoreTimeScale();
        } else {
            engine::Time::SetScale(_previousTimeScale);
        }
    } catch (const std::exception&) {
        GameSpeedConstants::RestoreTimeScale();
    }
}

void TutorialManager::EnsureTimeScaleRestored() {
    if (IsFrozen()) RestoreTimeScale();
}

}  // namespace cb
