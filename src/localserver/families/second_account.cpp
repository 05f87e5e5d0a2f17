// A second player of this machine's server, with progress of its own and both platform logins
// linked: the account that the account screen's comparison and switch reach. Made beside the
// first account that the server creates, like the rivals of the rankings.
#include <fmt/format.h>

#include "localserver/families/second_account.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr const char* kGamerId = kSecondAccountGamerId;
constexpr const char* kNickName = "Marlowe";
constexpr const char* kEmail = "marlowe@coilbreak.example";
constexpr const char* kGoogleLogin = "marlowe.google";
constexpr const char* kAppleLogin = "marlowe.apple";
constexpr int kLevel = 14;
// Cleared, Unlocked and the last selected stage all follow from this: 2001 to 2011 are cleared,
// while 2012 is unlocked and selected.
constexpr int kHighestClearedStage = 2011;

// Gives the inside of a JSON array with each stage as a quoted string ("2001","2002"); the caller
// adds the brackets. Unlocked writes bare numbers instead, so the two are not interchangeable.
std::string Cleared() {
    std::string list;
    for (int stage = 2001; stage <= kHighestClearedStage; ++stage)
        list += fmt::format("{}\"{}\"", list.empty() ? "" : ",", stage);
    return list;
}

std::string Unlocked() {
    std::string list;
    // Runs one stage past the last cleared one, so the list has 12 entries against 11 cleared.
    for (int stage = 2001; stage <= kHighestClearedStage + 1; ++stage)
        list += fmt::format("{}{}", list.empty() ? "" : ",", stage);
    return list;
}

// `data` is stored as it comes, so callers must pass finished JSON text.
void Document(LocalDatabase& db, const char* key, const std::string& data, const std::string& now) {
    db.Prepare("INSERT OR IGNORE INTO documents (gamer_id, key, data, updated_at) VALUES (?, ?, ?, ?)")
        .Bind(1, kGamerId)
        .Bind(2, key)
        .Bind(3, data)
        .Bind(4, now)
        .Run();
}

void Link(LocalDatabase& db, const char* type, const char* login, const std::string& now) {
    db.Prepare(
          "INSERT OR IGNORE INTO links (gamer_id, platform_type, platform_data, email, created_at) VALUES "
          "(?, ?, "
          "?, ?, ?)")
        .Bind(1, kGamerId)
        .Bind(2, type)
        .Bind(3, login)
        .Bind(4, kEmail)
        .Bind(5, now)
        .Run();
}

const AccountCreatedRegistration kSecondAccount([](LocalDatabase& db, const std::string&,
                                                   const std::string& now) {
    // This hook runs again for later accounts too. Once the second account exists, everything
    // below is skipped, so its documents and links are not written again.
    auto exists = db.Prepare("SELECT 1 FROM accounts WHERE gamer_id = ?");
    exists.Bind(1, kGamerId);
    if (exists.Step()) return;
    // A plain INSERT, which relies on the check above; the account row goes in before the links
    // and documents that carry its id.
    db.Prepare("INSERT INTO accounts (gamer_id, nick_name, country, created_at) VALUES (?, ?, 'US', ?)")
        .Bind(1, kGamerId)
        .Bind(2, kNickName)
        .Bind(3, now)
        .Run();
    Link(db, "AOS", kGoogleLogin, now);
    Link(db, "IOS", kAppleLogin, now);
    Document(db, "currency", R"({"gold":48200,"gem":1350,"stamina":30,"maxStamina":30})", now);
    // In text that goes through fmt::format, {{ and }} stand for single braces. The currency and
    // tutorial texts skip the formatter, so theirs are written once.
    Document(db, "player", fmt::format(R"({{"level":{},"exp":120,"totalGamePlayCount":42}})", kLevel), now);
    Document(
        db, "progress",
        fmt::format(R"({{"unlockedNormalStages":[{}],"clearedStages":[{}],"lastSelectedNormalStageID":{}}})",
                    Unlocked(), Cleared(), kHighestClearedStage + 1),
        now);
    Document(db, "tutorial", R"({"isCompleted":true,"currentBlock":3,"completedBlocks":[1,2,3]})", now);
});

}  // namespace
}  // namespace cb::local
