// What the account family asks of the mailbox.
#pragma once
#include <string>
#include <string_view>

namespace cb::local {

class LocalDatabase;

bool HasUnreadMail(LocalDatabase& db, std::string_view gamerId);

// One mail into a player's box, waiting from `startTime` until `expiredTime` (ISO texts); `items`
// is the JSON list of rewards it gives, as the client receives it.
void SendMail(LocalDatabase& db, std::string_view gamerId, std::string_view title, std::string_view content,
              std::string_view items, std::string_view startTime, std::string_view expiredTime);

}  // namespace cb::local
