// What the account family asks of the mailbox.
#pragma once
#include <string_view>

namespace cb::local {

class LocalDatabase;

bool HasUnreadMail(LocalDatabase& db, std::string_view gamerId);

}  // namespace cb::local
