// The server client's popups as the screen layer shows them: the shared confirm popup for the
// prompts and stops, the waiting popup, toasts, and the texts of the selected language.
#include <memory>

#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/app/app.h"
#include "engine/app/startup.h"
#include "engine/tasks/completion_source.h"
#include "server/server_dialogs.h"
#include "server/server_stops.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/server_loading_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {
namespace {

// A popup closed without an answer counts as Exit.
engine::Task<bool> AnswerOrExit(engine::Task<bool> answer) {
    // A coroutine that stays suspended until the popup is answered, so AskRetryOrExit can hand its
    // task to the caller at once.
    try {
        // The await has to happen inside the try: handing the inner task on unawaited would let
        // its cancellation reach the caller as an exception instead of a false.
        co_return co_await answer;
    } catch (const engine::TaskCanceled&) {
        co_return false;
    }
}

class ScreenDialogs : public ServerDialogs {
public:
    // Looked up on each call, not remembered, so the answer follows the screen manager as it comes
    // and goes.
    bool CanShowPopups() override { return static_cast<bool>(Managers::Find<UIManager>()); }

    engine::Task<bool> AskRetryOrExit(std::string message, std::string retryText,
                                      std::string exitText) override {
        // Both button callbacks hold the source, because they run after this function has
        // returned. With TrySetResult the first press decides: if retry has already set true, a
        // later exit press changes nothing.
        auto answer = std::make_shared<engine::CompletionSource<bool>>();
        engine::Task<bool> task = answer->GetTask();
        ConfirmPopupUI::ShowConfirmPopup(
            message, retryText, exitText, [answer] { answer->TrySetResult(true); },
            [answer] { answer->TrySetResult(false); });
        return AnswerOrExit(std::move(task));
    }
    void ShowUpdatePopup(bool isRequired) override { ConfirmPopupUI::ShowUpdatePopup(isRequired); }
    void ShowMaintenancePopup(std::string message, std::string startTime, std::string endTime) override {
        ConfirmPopupUI::ShowMaintenancePopup(message, startTime, endTime);
    }
    // Takes a text key, not a finished text, unlike the prompts above, whose callers pass the
    // words to show.
    void ShowSessionExpiredPopup(std::string textKey) override {
        ConfirmPopupUI::ShowSessionExpiredPopup(textKey);
    }
    void ShowBannedUserPopup(std::string textKey, std::string bannedGamerId) override {
        ConfirmPopupUI::ShowBannedUserPopup(textKey, bannedGamerId);
    }
    void ShowLoading(std::string message, float delaySeconds) override {
        ServerLoadingPopupUI::ShowWithDelayedVisibility(message, delaySeconds);
    }
    void HideLoading() override { ServerLoadingPopupUI::Hide(); }
    void ShowToast(std::string message, float seconds) override {
        ToastManager::ShowToast(message, seconds, ToastType::Default);
    }
    std::string Text(const std::string& key) override { return LocalizationManager::GetLocalizedText(key); }
    engine::Task<> EnsureTextsReady() override {
        return LocalizationManager::EnsureLocalizationInitializedAsync();
    }
};

// Takes the place of the do-nothing dialogs that ServerDialogs starts with. The mail opener is
// passed in as a callback, so the confirm popup reaches ServerStops only through it.
const engine::StartupRegistration kScreenDialogs("server popups", [] {
    ServerDialogs::Install(std::make_unique<ScreenDialogs>());
    ConfirmPopupUI::SetInquiryMailOpener(
        [](const std::string& gamerId) { ServerStops::OpenInquiryEmail(gamerId); });
});

}  // namespace
}  // namespace cb
