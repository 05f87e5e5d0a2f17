// The stops the server imposes: an update, maintenance, an expired login, a ban. Each shows its
// own popup once per run (its guard stays set until the pipeline is reset); the popups quit the
// game when confirmed. Also the support mail draft that two of them offer.
#pragma once
#include <string>

#include "engine/tasks/task.h"

namespace cb {

struct UserData;

class ServerStops {
public:
    static void HandleUpdate(bool isRequired, bool hasOptionalUpdate);
    static void HandleMaintenance(const UserData* userData);
    static void HandleSessionExpired();
    static void HandleBannedUser(const std::string& bannedGamerId);
    static void OpenInquiryEmail(const std::string& overrideGamerId);
    // The mail draft's body, by itself for tests.
    static std::string InquiryMailBody(const std::string& gamerId);

    static void ResetGuards();

private:
    static engine::Task<> OpenInquiryDraftAsync(std::string address);

    static inline bool _isSessionExpiredPopupShown = false;
    static inline bool _isUpdatePopupShown = false;
    static inline bool _isMaintenancePopupShown = false;
    static inline bool _isBannedPopupShown = false;
};

}  // namespace cb
