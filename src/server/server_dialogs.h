// What the server client shows the player: the retry-or-exit prompts, the stop popups, the
// waiting popup and toasts, and the texts they carry. The screen layer installs the real ones;
// until then (and in a process with no screens) nothing can be shown, which every flow handles
// as "no popup could be shown".
#pragma once
#include <memory>
#include <string>

#include "engine/tasks/task.h"

namespace cb {

class ServerDialogs {
public:
    virtual ~ServerDialogs() = default;

    // False while there is no screen manager to show popups on.
    virtual bool CanShowPopups() { return false; }
    // A blocking confirm popup; true when the player pressed retry.
    virtual engine::Task<bool> AskRetryOrExit(std::string message, std::string retryText,
                                              std::string exitText) {
        return engine::Task<bool>::FromResult(false);
    }
    virtual void ShowUpdatePopup(bool isRequired) {}
    virtual void ShowMaintenancePopup(std::string message, std::string startTime, std::string endTime) {}
    virtual void ShowSessionExpiredPopup(std::string textKey) {}
    virtual void ShowBannedUserPopup(std::string textKey, std::string bannedGamerId) {}
    // The waiting popup: open at once, invisible until `delaySeconds` of unscaled time passed.
    virtual void ShowLoading(std::string message, float delaySeconds) {}
    virtual void HideLoading() {}
    virtual void ShowToast(std::string message, float seconds) {}
    // The localized text of a key; the key itself while no texts are loaded.
    virtual std::string Text(const std::string& key) { return key; }
    virtual engine::Task<> EnsureTextsReady() { return engine::Task<>::Completed(); }
    // Ends the application in an orderly way: the flows still run to the end of the frame.
    virtual void QuitApplication();

    static ServerDialogs& Current();
    static void Install(std::unique_ptr<ServerDialogs> dialogs);
};

}  // namespace cb
