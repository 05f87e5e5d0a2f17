// The step helpers every block uses: sequences of speech texts, the pointer, waits for screens and
// popups, the way back to the lobby's main screen, and the saves with their retries.
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "lobby/screens/lobby_main_ui.h"
#include "player/profile/player_data_manager.h"
#include "player/save/save_data_manager.h"
#include "server/network_prompts.h"
#include "server/server_manager.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "tutorial/screens/tutorial_navigation_ui.h"
#include "tutorial/screens/tutorial_text_ui.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"

namespace cb {

namespace {

constexpr int kNavigationSettleMs = 500;
constexpr int kPopupPollMs = 100;
constexpr int kRewardAppearLimitMs = 1000;
// Measured from the start of the wait, so it includes the time spent waiting for the popup to
// appear.
constexpr int kRewardCloseLimitMs = 10000;
constexpr int kRewardSettleMs = 300;
constexpr int kAllPopupsPollMs = 500;
constexpr int kSaveRetryMs = 1000;
constexpr int kNoServerRetryMs = 3000;
constexpr std::string_view kAttributionAction = "tutorial";
constexpr std::string_view kLoadingKey = "server_loading_default";
constexpr std::string_view kSavingFallback = "Saving Tutorial Data...";
constexpr std::string_view kRetryingFallback = "네트워크 연결을 확인하고 재시도 중입니다...";

// A lookup that gives back an empty text or the key itself counts as untranslated, and the
// fallback is shown instead.
std::string LocalizedOr(std::string_view key, std::string_view fallback) {
    std::string text = LocalizationManager::GetLocalizedText(key);
    return text.empty() || text == key ? std::string(fallback) : text;
}

}  // namespace

void TutorialManager::LogTutorialEvent(std::string eventName) {
    AnalyticsEventLogger::LogEvent(AnalyticsEventParams(std::move(eventName))
                                       .WithAttributionAction(std::string(kAttributionAction))
                                       .WithServerEnabled());
}

// ---------------------------------------------------------------- speech texts

engine::Task<> TutorialManager::ShowTutorialTextAsync(int32_t tutorialID) {
    // An ID without a row shows nothing and returns without waiting for a tap.
    co_await ShowSequentialTutorialTextsAsync({tutorialID});
}

// A flow whose manager has been cleaned up (the game is closing) goes no further.
void TutorialManager::ThrowIfCleanedUp() const {
    if (!IsInitialized() || IsDestroyPending()) throw engine::TaskCanceled();
}

engine::Task<> TutorialManager::ShowSequentialTutorialTextsAsync(std::vector<int32_t> tutorialIDs) {
    ThrowIfCleanedUp();
    // The box is created even for an empty list, so such a call can be used to prepare it.
    if (!_textUI) co_await CreateTextUIAsync();
    if (tutorialIDs.empty()) co_return;
    // Held back until the box has been hidden, so a failed or canceled sequence does not leave its
    // text on the screen; the caller still receives the exception.
    std::exception_ptr failure;
    try {
        co_await RunTextSequenceAsync(std::move(tutorialIDs));
    } catch (...) {
        failure = std::current_exception();
    }
    if (_textUI) _textUI->HideText();
    if (failure) std::rethrow_exception(failure);
}

// Each row waits for its tap. A box still fading is waited out first, and the first row that
// exists is shown (a missing first row must not leave the next to a box that is hidden), so the
// sequence never waits for a tap on a text nobody sees.
engine::Task<> TutorialManager::RunTextSequenceAsync(std::vector<int32_t> tutorialIDs) {
    for (int32_t id : tutorialIDs) {
        auto row = _tutorialData.find(id);
        if (row == _tutorialData.end() || !_textUI) continue;
        while (_textUI && _textUI->IsAnimating()) co_await engine::NextFrame(DestroyToken());
        // The box can go away during any wait, so the handle is tested again after each one.
        if (!_textUI) co_return;
        // Set before the text is shown, because the tap can arrive while the show is still being
        // awaited. Set afterwards, it would overwrite that tap and the loop below would wait for
        // another.
        _isWaitingForInput = true;
        // The callback holds a handle instead of a bare this, so a tap after the manager is gone
        // does nothing.
        engine::Ref<TutorialManager> self(this);
        auto touched = [self] {
            if (self) self->OnTextTouched();
        };
        // From the second shown row on, the box is normally still open and only its text changes;
        // a hidden box has to be shown again with its callback.
        if (_textUI->IsVisible()) {
            _textUI->ChangeText(row->second.tutorialText, touched);
            _textUI->currentTextID = id;
        } else {
            co_await _textUI->ShowTextWithTouchCallbackAsync(row->second.tutorialText, touched, nullptr);
            if (_textUI) _textUI->currentTextID = id;
        }
        while (_isWaitingForInput) co_await engine::NextFrame(DestroyToken());
    }
}

void TutorialManager::OnTextTouched() {
    // One tap releases one row. Further taps before the next row find the flag already cleared.
    if (_isWaitingForInput) _isWaitingForInput = false;
}

engine::Task<> TutorialManager::CreateTextUIAsync() {
    auto ui = UIManager::Find();
    // Without a UI manager the handle stays empty, which is why the callers test it again after
    // this call.
    if (!ui) co_return;
    _textUI = co_await ui->ShowAsync<TutorialTextUI>();
}

// Takes a text key instead of a row ID and ends when the box is hidden, not through
// _isWaitingForInput. Without a box it returns and shows nothing.
engine::Task<> TutorialManager::ShowExtraTextAsync(std::string key) {
    if (!_textUI) co_await CreateTextUIAsync();
    if (!_textUI) co_return;
    while (_textUI && _textUI->IsAnimating()) co_await engine::NextFrame(DestroyToken());
    if (!_textUI) co_return;
    co_await _textUI->ShowTextAsync(std::move(key), nullptr);
    if (_textUI) co_await _textUI->WaitForHideAsync();
}

// ---------------------------------------------------------------- the pointer

engine::Task<> TutorialManager::CreateNavigationUIAsync() {
    auto ui = UIManager::Find();
    // An existing pointer screen is kept, so the settling delay below is spent only after a
    // creation.
    if (_navigationUI || !ui) co_return;
    _navigationUI = co_await ui->ShowAsync<TutorialNavigationUI>();
    if (_navigationUI) co_await engine::RealDelayMs(kNavigationSettleMs);
}

engine::Task<> TutorialManager::ShowNavigationAsync(ETutorialTarget target) {
    ThrowIfCleanedUp();
    if (!_navigationUI) co_await CreateNavigationUIAsync();
    // If the screen could not be created, this returns without pointing at anything and without an
    // error.
    if (_navigationUI) co_await _navigationUI->ShowNavigationAsync(target);
}

engine::Task<> TutorialManager::WaitForNavigationCompleteAsync() {
    // With no pointer screen there is no press to wait for, so PointAndWaitAsync runs straight
    // through and the flow goes on.
    if (!_navigationUI) co_return;
    co_await _navigationUI->WaitForCompleteAsync();
    // The manager may have been cleaned up during the wait; the flow then ends here, before the
    // blocker is touched.
    ThrowIfCleanedUp();
    HideTutorialBlocker();
}

engine::Task<> TutorialManager::PointAndWaitAsync(ETutorialTarget target) {
    co_await ShowNavigationAsync(target);
    co_await WaitForNavigationCompleteAsync();
}

// ---------------------------------------------------------------- the lobby and its popups

engine::Task<> TutorialManager::ResetToLobbyStateAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // Popups are closed first, then the sub screens, and the tab is reset only after both have
    // finished. A tab bar that is not open is left alone.
    co_await ui->HideAllPopups(std::type_index(typeid(LobbyMainUI)));
    co_await ui->HideAllSubUI(std::type_index(typeid(LobbyMainUI)));
    if (BottomTabHUD* tabs = ui->IsOpened<BottomTabHUD>()) tabs->ResetToLobbyTab();
}

engine::Task<> TutorialManager::WaitForRewardPopupClosedAsync() {
    auto ui = UIManager::Find();
    if (!ui) co_return;
    // One clock serves both loops. A popup seen after 300 ms leaves the second loop 9700 ms. If
    // none appears within 1000 ms, the second loop ends at once and the call returns after the
    // settling delay, about 1.3 seconds in total.
    int elapsed = 0;
    while (elapsed < kRewardAppearLimitMs) {
        if (ui && ui->IsOpened<RewardClaimPopupUI>()) break;
        co_await engine::RealDelayMs(kPopupPollMs);
        elapsed += kPopupPollMs;
    }
    while (elapsed < kRewardCloseLimitMs && ui && ui->IsOpened<RewardClaimPopupUI>()) {
        co_await engine::RealDelayMs(kPopupPollMs);
        elapsed += kPopupPollMs;
    }
    // At the limit the flow continues although the popup may still be open, so a return from here
    // does not prove that it was closed.
    if (elapsed >= kRewardCloseLimitMs) co_return;
    co_await engine::RealDelayMs(kRewardSettleMs);
}

engine::Task<> TutorialManager::WaitForAllPopupsClosedAsync() {
    // There is no time limit: this waits for as long as a popup is open or rewards are pending.
    for (;;) {
        // Looked up anew in each round, since a manager can go away during the delay. A missing
        // one counts as having nothing open or pending.
        auto ui = UIManager::Find();
        auto player = Managers::Find<PlayerDataManager>();
        const bool popupOpen = ui && ui->HasOpenUIAtPosition(eUIPosition::Popup);
        // Pending level-up rewards keep the wait going even while no popup is on the screen.
        const bool rewardsPending = player && player->HasPendingLevelUpRewards();
        if (!popupOpen && !rewardsPending) co_return;
        co_await engine::RealDelayMs(kAllPopupsPollMs);
    }
}

engine::Task<bool> TutorialManager::WaitForScreenAsync(std::string screenName, bool open, int32_t stepMs,
                                                       int32_t limitMs) {
    // Adds up the requested delays, not measured time, so the limit is passed in whole steps: with
    // steps of 100 and a limit of 250, the state is tested at 0, 100, 200 and 300, and only then
    // is the answer false.
    int32_t elapsed = 0;
    for (;;) {
        auto ui = UIManager::Find();
        // Without a UI manager the answer is true whichever state was asked for, so true alone
        // does not prove that the screen is open.
        if (!ui) co_return true;
        // An unknown name counts as not open: a wait for closing ends at once, while a wait for
        // opening runs to its limit. The lookup is repeated in each round, so a screen registered
        // later is found.
        const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(screenName);
        const bool isOpen = entry && ui->OpenScreen(entry->type) != nullptr;
        if (isOpen == open) co_return true;
        // A limit of 0 or less means waiting without end. The state is tested first, so a screen
        // that changes during the last step still counts.
        if (limitMs > 0 && elapsed >= limitMs) co_return false;
        co_await engine::RealDelayMs(stepMs);
        elapsed += stepMs;
    }
}

// ---------------------------------------------------------------- saves

engine::Task<> TutorialManager::WaitBeforeSaveRetryAsync() {
    // The connection flow is used only when there is a server manager; otherwise a fixed pause
    // keeps the callers' loops from running without a break.
    if (Managers::Find<ServerManager>())
        co_await NetworkPrompts::InfinityWaitNetworkConnectFlow();
    else
        co_await engine::RealDelayMs(kNoServerRetryMs);
}

// One try at saving the tutorial's progress: true once it is saved, or when saving is blocked.
engine::Task<bool> TutorialManager::TrySaveProgressAsync(engine::Ref<SaveDataManager> saves) {
    try {
        // Copied in on every try, so a retry sends the step and block of that moment and not those
        // of the first failure.
        _progressData->currentStep = GetCurrentStepForSave();
        _progressData->currentBlock = _currentBlock;
        const bool saved =
            co_await saves->SaveDataAsync(ESaveDataType::Tutorial, engine::ShareRecord(_progressData));
        // Blocked saving counts as done; otherwise SaveTutorialDataOnlyAsync would keep its
        // loading popup up and retry for as long as the block lasts.
        co_return saved || saves->IsSavingBlocked;
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial's save failed: {}", error.what());
    }
    co_return false;
}

engine::Task<> TutorialManager::SaveTutorialDataOnlyAsync() {
    ServerLoadingPopupUI* popup = ServerLoadingPopupUI::Show(LocalizedOr(kLoadingKey, kSavingFallback));
    // The popup can disappear during the waits below, so it is reached through a handle that is
    // tested before use.
    engine::Ref<ServerLoadingPopupUI> popupRef(popup);
    std::exception_ptr failure;
    try {
        auto saves = Managers::Find<SaveDataManager>();
        if (!saves) throw std::runtime_error("SaveDataManager not found");
        bool retrying = false;
        for (;;) {
            if (co_await TrySaveProgressAsync(saves)) break;
            // The first failure changes the message and waits for the network; each later one only
            // pauses for a second before the next try.
            if (!retrying) {
                retrying = true;
                if (popupRef) {
                    popupRef->SetMessage(LocalizedOr(kLoadingKey, kRetryingFallback));
                    popupRef->SetAlpha(1);
                }
                co_await WaitBeforeSaveRetryAsync();
            } else {
                co_await engine::RealDelayMs(kSaveRetryMs);
            }
            // The save manager may have gone during the wait. Its loss ends the loop with an
            // exception, not with another retry.
            saves = Managers::Find<SaveDataManager>();
            if (!saves) throw std::runtime_error("SaveDataManager not found");
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached after success and failure alike, so the popup never outlasts this call; the stored
    // exception is passed on afterwards.
    ServerLoadingPopupUI::Hide();
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> TutorialManager::SaveAllGameDataAsync(int32_t) {
    auto saves = Managers::Find<SaveDataManager>();
    if (!saves) throw std::runtime_error("SaveDataManager not found");
    _progressData->currentStep = GetCurrentStepForSave();
    _progressData->currentBlock = _currentBlock;
    // The tutorial's record goes first and the rest only after it succeeded. Either failure
    // throws, so a retry by the caller starts again with both.
    if (!co_await saves->SaveDataAsync(ESaveDataType::Tutorial, engine::ShareRecord(_progressData)))
        throw std::runtime_error("Tutorial data save failed");
    if (!co_await saves->SaveAllDataParallelAsync()) throw std::runtime_error("All game data save failed");
    // Up at once, not at the next auto-save: the record, queued a frame before the rest, could go up
    // alone, and a game ended before the next one came back with the block done and what the player
    // did in it (the lobby walk's boxes, chip and gear) undone.
    saves->SaveImmediateAsync().Forget();
}

// A refused save waits between attempts in every case (the network's wait returns at once while a
// network is up), so a server that keeps refusing does not freeze the game.
engine::Task<> TutorialManager::SaveAllGameDataWithInfiniteRetryAsync(int32_t completedBlockNumber) {
    // With no save manager at the start the call returns without saving and leaves the pending
    // flag as it is. One that disappears later makes SaveAllGameDataAsync throw, which is logged
    // and retried.
    if (!Managers::Find<SaveDataManager>()) co_return;
    for (;;) {
        // Carries the result out of the try block, because C++ does not allow co_await inside a
        // catch handler and the waits have to come after it.
        bool saved = false;
        try {
            co_await SaveAllGameDataAsync(completedBlockNumber);
            saved = true;
        } catch (const engine::TaskCanceled&) {
            // Cancellation must leave the loop, so this handler stays ahead of the general one;
            // caught there, it would be taken for a failed save and retried.
            throw;
        } catch (const std::exception& error) {
            engine::Log::Warn("the tutorial's full save failed: {}", error.what());
        }
        if (saved) break;
        co_await WaitBeforeSaveRetryAsync();
        co_await engine::RealDelayMs(kSaveRetryMs);
    }
    // Cleared only after a full save went through, never on a cancellation.
    _pendingBlock3CompletionSave = false;
}

void TutorialManager::ShowNetworkTimeoutPopup() {
    // A notice only: the confirm callback is empty, so pressing the button starts no retry from
    // here.
    if (!UIManager::Find()) return;
    ConfirmPopupUI::ShowConfirmPopup(
        LocalizationManager::GetLocalizedText("network_timeout_message"),
        LocalizationManager::GetLocalizedText("confirm"), "", [] {}, nullptr);
}

}  // namespace cb
