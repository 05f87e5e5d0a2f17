/*
 * Runs the switch as a chain of coroutines in which each step waits for the one before it. The old
 * account's saves are flushed, then the login request is sent, and only a usable reply replaces
 * the stored login and leads to the quit. The two switch tasks turn exceptions into a log line and
 * a toast, while the popup tasks they await catch nothing themselves.
 */
#include "boot/account/account_switch.h"

#include <memory>

#include "core/managers/managers.h"
#include "core/managers/startup_run.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"
#include "player/save/save_data_manager.h"
#include "server/server_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/confirm_popup_ui.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

void Toast(std::string_view key) {
    ToastManager::ShowToast(UIText::Get(key), AccountSwitch::kToastSeconds, ToastType::Default);
}

// Waits a frame at a time until one of the popup's answers was given.
engine::Task<bool> AskAsync(std::string message, std::string confirm, std::string cancel) {
    // The coroutine and both button callbacks share this slot, so it stays valid for a late click
    // even if the coroutine is gone. An empty optional means no answer yet, which a plain bool
    // could not tell from a refusal.
    auto answer = std::make_shared<std::optional<bool>>();
    ConfirmPopupUI::ShowConfirmPopup(
        std::move(message), std::move(confirm), std::move(cancel), [answer] { *answer = true; },
        [answer] { *answer = false; });
    while (!answer->has_value()) co_await engine::NextFrame();
    // The first star reads the shared pointer, the second the optional, which the loop above has
    // left filled.
    co_return **answer;
}

}  // namespace

engine::Task<bool> AccountSwitch::ShowAccountSwitchConfirmPopupAsync() {
    co_return co_await AskAsync(UIText::GetOr("account_switch_confirm_message", kConfirmFallback),
                                UIText::GetOr("confirm", kConfirmTextFallback),
                                UIText::GetOr("cancel", kCancelTextFallback));
}

engine::Task<> AccountSwitch::ShowRestartRequiredPopupAsync() {
    // The answer is discarded: whichever callback fires, the quit follows.
    co_await AskAsync(UIText::GetOr("account_switch_restart_message", kRestartFallback),
                      UIText::GetOr("confirm", kConfirmTextFallback), "");
    QuitApplication();
}

engine::Task<> AccountSwitch::SwitchAccountAsync(std::string platformType, std::string platformData) {
    try {
        // A refusal ends here, before anything has been uploaded or requested.
        if (!co_await ShowAccountSwitchConfirmPopupAsync()) co_return;
        Toast("account_switching");
        auto server = Managers::Find<ServerManager>();
        if (!server) co_return;
        // What is queued belongs to the account being left: it goes up under its own login.
        auto saves = Managers::Find<SaveDataManager>();
        // The upload must finish before the login request goes out. If it throws, the catch below
        // ends the switch with the old login still in place.
        if (saves) co_await saves->SaveImmediateAsync();
        ServerReply<UserData> reply =
            co_await server->RequestCreateAccountOrLoginAsync(platformType, platformData, "");
        // A missing reply, a reported error and a reply without user data all count as refusal,
        // and none of them reaches the steps that replace the login.
        if (!reply || reply->hasError || !reply->data) {
            Toast("account_switch_failed");
            co_return;
        }
        // From here the stored login is the new account's, and the cached records are not.
        if ((saves = Managers::Find<SaveDataManager>())) saves->MarkLoginReplaced();
        // Looked up afresh after the awaits; if the manager is gone its steps are skipped, and the
        // restart popup still follows.
        if ((server = Managers::Find<ServerManager>())) {
            server->ClearLinkAccountDataCache();
            server->KeepLogin(reply);
        }
        co_await ShowRestartRequiredPopupAsync();
    } catch (const engine::TaskCanceled&) {
        // Cancellation goes on to whoever awaits the task, without an error toast.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("switching accounts failed: {}", error.what());
        Toast("account_switch_error");
    }
}

// Sends no login request and saves nothing itself; it only shows the restart popup and quits.
engine::Task<> AccountSwitch::SwitchToLinkedAccountAsync() {
    try {
        co_await ShowRestartRequiredPopupAsync();
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the restart question failed: {}", error.what());
        Toast("account_switch_error");
    }
}

}  // namespace cb
