/*
 * Holds flows behind a retry-or-exit popup, with one shared answer for a lost network and another
 * for a time-out. Flows that ask while a popup is open await its task; the next one to ask after
 * it is answered opens a new popup.
 */
#include "server/network_prompts.h"

#include <optional>

#include "server/server_dialogs.h"

namespace cb {
namespace {

// The prompt on screen and the answer every waiting flow will get from it.
struct SharedPrompt {
    std::optional<engine::Task<bool>> answer;
};

SharedPrompt& Prompt(bool timeout) {
    static SharedPrompt network, timeOut;
    return timeout ? timeOut : network;
}

engine::Task<bool> ShowPrompt(bool timeout) {
    ServerDialogs& dialogs = ServerDialogs::Current();
    co_await dialogs.EnsureTextsReady();
    bool retry = co_await dialogs.AskRetryOrExit(
        dialogs.Text(timeout ? "network_timeout_message" : "network_error_message"),
        dialogs.Text("network_retry"), dialogs.Text("network_exit"));
    // Quitting inside the shared task makes it happen once per popup, however many flows wait.
    if (!retry) dialogs.QuitApplication();
    co_return retry;
}

}  // namespace

engine::Task<bool> NetworkPrompts::AskOnce(bool timeout) {
    SharedPrompt& prompt = Prompt(timeout);
    // A finished answer is replaced, so an old Retry never settles a new failure.
    if (!prompt.answer || prompt.answer->IsDone()) prompt.answer = ShowPrompt(timeout);
    // A handle of its own keeps this wait independent of Reset or a newer popup changing the
    // shared slot.
    engine::Task<bool> answer = *prompt.answer;
    co_return co_await answer;
}

engine::Task<bool> NetworkPrompts::ShowNetworkErrorPopupAndWaitAsync() {
    while (true) {
        if (HasConnectedNetwork()) co_return true;
        if (!ServerDialogs::Current().CanShowPopups()) co_return false;
        bool retry = co_await AskOnce(false);
        if (!retry) co_return false;
        // Retry while still offline brings the popup back.
    }
}

engine::Task<> NetworkPrompts::InfinityWaitNetworkConnectFlow() {
    if (HasConnectedNetwork()) co_return;
    try {
        co_await ShowNetworkErrorPopupAndWaitAsync();
    } catch (...) {
        // The waiting popup is taken down on failure too, before the exception goes on to the
        // caller.
        ServerDialogs::Current().HideLoading();
        throw;
    }
    ServerDialogs::Current().HideLoading();
}

engine::Task<bool> NetworkPrompts::ShowNetworkTimeoutPopupAsync() {
    if (!ServerDialogs::Current().CanShowPopups()) co_return false;
    co_return co_await AskOnce(true);
}

void NetworkPrompts::Reset() {
    Prompt(false).answer.reset();
    Prompt(true).answer.reset();
    reachable_ = true;
}

}  // namespace cb
