// Who comes back: an account that logs in after a long enough absence gets a returning window of
// seven days that ends at 00:00 UTC, kept in the store and repeated in every login reply while it
// runs. A new account never returns.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

inline constexpr int64_t kDefaultReturningAbsenceDays = 14;
inline constexpr int64_t kReturningWindowDays = 7;

struct ReturningState {
    bool returned = false;
    std::string expiresAt;  // ISO 8601 UTC with "Z" while the window runs, "" otherwise
};

// At a login, before the account's last login is overwritten: opens a window when the absence since
// `previousLogin` (ISO text, "" for a new account) reaches the absence control and the account never
// had one, then answers whether a window runs now.
ReturningState ReturningAtLogin(LocalDatabase& db, const std::string& gamerId,
                                const std::string& previousLogin, engine::DateTime now);

// Opens a window now for that many days, a second one included; it ends at 00:00 UTC.
void OpenReturningWindow(LocalDatabase& db, const std::string& gamerId, int64_t days, engine::DateTime now);

}  // namespace cb::local
