/*
 * Turns the server's stop conditions into popups and prepares the support mail. Each handler tests
 * its own guard, sets it, then shows its popup through ShowOrQuit, which logs a failure and quits
 * where the player could not go on. The mail path works out a gamer id, builds the draft and opens
 * it in a task that nobody waits for.
 */
#include "server/server_stops.h"

#include "engine/device/address_opener.h"
#include "engine/device/device_info.h"
#include "engine/log/log.h"
#include "server/server_dialogs.h"
#include "server/server_manager.h"
#include "server/server_settings.h"
#include "server/services/account_records.h"

namespace cb {
namespace {

constexpr float kInquiryFailedToastSeconds = 0.1f;

// Asking for a popup that then fails leaves no way on but to quit.
template <typename Show>
void ShowOrQuit(Show show, bool quitOnFailure = true) {
    try {
        show(ServerDialogs::Current());
    } catch (const std::exception& error) {
        engine::Log::Error("A stop popup could not be shown: {}", error.what());
        if (quitOnFailure) ServerDialogs::Current().QuitApplication();
    }
}

}  // namespace

void ServerStops::HandleUpdate(bool isRequired, bool hasOptionalUpdate) {
    // The update keeps a guard of its own: after Continue on an optional update, an expired
    // login must still be shown.
    if (_isUpdatePopupShown) return;
    // Set before showing, so a second report that arrives while the popup is open returns above.
    _isUpdatePopupShown = true;
    // isRequired also decides about quitting: if the popup of an optional update fails, the player
    // just carries on.
    ShowOrQuit([&](ServerDialogs& dialogs) { dialogs.ShowUpdatePopup(isRequired); }, isRequired);
}

void ServerStops::HandleMaintenance(const UserData* userData) {
    if (_isMaintenancePopupShown) return;
    _isMaintenancePopupShown = true;
    // Without user data there are no maintenance times to show, so the game quits directly.
    if (!userData) {
        ServerDialogs::Current().QuitApplication();
        return;
    }
    ShowOrQuit([&](ServerDialogs& dialogs) {
        dialogs.ShowMaintenancePopup(dialogs.Text("maintenance_message"), userData->maintenance_startTime,
                                     userData->maintenance_endTime);
    });
}

void ServerStops::HandleSessionExpired() {
    if (_isSessionExpiredPopupShown) return;
    _isSessionExpiredPopupShown = true;
    ShowOrQuit([](ServerDialogs& dialogs) { dialogs.ShowSessionExpiredPopup("server_error_9997"); });
}

// The banned id comes from the caller and goes to the popup, so it need not be the id of the
// current login.
void ServerStops::HandleBannedUser(const std::string& bannedGamerId) {
    if (_isBannedPopupShown) return;
    _isBannedPopupShown = true;
    ShowOrQuit(
        [&](ServerDialogs& dialogs) { dialogs.ShowBannedUserPopup("server_error_101", bannedGamerId); });
}

std::string ServerStops::InquiryMailBody(const std::string& gamerId) {
    const auto& device = engine::DeviceInfo::Current();
    std::string body;
    body += "gamerId : " + gamerId + "\n";
    body += "Version : " + ServerSettings::Current().appVersion + "\n";
    body += "Device Model : " + device.model + "\n\n";
    body += "Device OS : " + device.operatingSystem + "\n\n";
    body += std::string(40, '_') + "\n";
    body += "\n";
    body += ServerDialogs::Current().Text("inquiry_mail_body_placeholder");
    return body;
}

void ServerStops::OpenInquiryEmail(const std::string& overrideGamerId) {
    auto& dialogs = ServerDialogs::Current();
    std::string gamerId = overrideGamerId;
    // Falls back step by step: the override, then the current login, then a fixed word. With an
    // empty override and nobody logged in, the mail says "gamerId : Unknown".
    if (gamerId.empty()) gamerId = ServerManager::CurrentGamerIdOrEmpty();
    if (gamerId.empty()) gamerId = "Unknown";
    std::string address =
        engine::AddressOpener::MailDraft(ServerSettings::Current().supportMail,
                                         dialogs.Text("inquiry_mail_subject"), InquiryMailBody(gamerId));
    // The address is moved into the coroutine's own parameter, so it outlives this function while
    // the mail program is being opened.
    OpenInquiryDraftAsync(std::move(address)).Forget();
}

// A machine with no mail program says so, after the settings may have closed.
engine::Task<> ServerStops::OpenInquiryDraftAsync(std::string address) {
    if (co_await engine::AddressOpener::OpenAsync(std::move(address))) co_return;
    // Fetched again after the wait instead of being carried over from before it.
    auto& dialogs = ServerDialogs::Current();
    dialogs.ShowToast(dialogs.Text("inquiry_mail_failed"), kInquiryFailedToastSeconds);
}

// Clears all four guards together; a new guard must be added here or its popup stays blocked after
// a reset.
void ServerStops::ResetGuards() {
    _isSessionExpiredPopupShown = false;
    _isUpdatePopupShown = false;
    _isMaintenancePopupShown = false;
    _isBannedPopupShown = false;
}

}  // namespace cb
