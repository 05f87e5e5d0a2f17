// Accounts of the local server: guests by device id, platform logins, and the bearer tokens,
// which are random and kept only as their SHA-256.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cb::local {

class LocalDatabase;

struct AccountRow {
    std::string gamerId;
    std::string nickName;
    std::string country;
    std::string createdAt;
    std::string lastLogin;
    int nickChangeCount = 0;
    bool banned = false;
};

class LocalAccounts {
public:
    static std::optional<AccountRow> FindByToken(LocalDatabase& db, std::string_view token);
    static std::optional<AccountRow> Find(LocalDatabase& db, std::string_view gamerId);
    // A fresh token for the account; the old one stops working.
    static std::string IssueToken(LocalDatabase& db, std::string_view gamerId);
    static void RevokeTokens(LocalDatabase& db, std::string_view gamerId);
    static std::string HashToken(std::string_view token);

    // The game's language ("en", "ko", "ja", "zh-TW") that the account last signed in with; the
    // server writes its own mail and notices in it. Any other code, or none yet, reads "en".
    static void SetLanguage(LocalDatabase& db, std::string_view gamerId, std::string_view language);
    static std::string Language(LocalDatabase& db, std::string_view gamerId);

    // Families that give a new account something (a welcome mail) register here.
    using CreatedHook =
        std::function<void(LocalDatabase&, const std::string& gamerId, const std::string& now)>;
    static void AddCreatedHook(CreatedHook hook);
    static void RunCreatedHooks(LocalDatabase& db, const std::string& gamerId, const std::string& now);
};

struct AccountCreatedRegistration {
    explicit AccountCreatedRegistration(LocalAccounts::CreatedHook hook) {
        LocalAccounts::AddCreatedHook(std::move(hook));
    }
};

}  // namespace cb::local
