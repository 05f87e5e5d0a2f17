/*
 * Looks accounts up by id or by token, replaces and revokes tokens, and keeps each account's
 * language. The queries run on the store passed in, so they join the transaction that the calling
 * thread has open there. A token leaves as text once, when it is issued; the table holds its hash,
 * and a later lookup hashes the presented text to meet it again. The one state held in memory is
 * the list of hooks, shared by the whole process.
 */
#include "localserver/local_accounts.h"

#include <openssl/rand.h>
#include <openssl/sha.h>

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr int kTokenBytes = 32;

// An existing table is left as it is, so a column added to this text does not reach a store that
// already has the table. Connections turn foreign keys on, so deleting an account also deletes its
// language and links.
const SchemaRegistration kAccounts(R"(
CREATE TABLE IF NOT EXISTS accounts (
    gamer_id TEXT PRIMARY KEY,
    nick_name TEXT NOT NULL,
    country TEXT NOT NULL,
    created_at TEXT NOT NULL,
    last_login TEXT NOT NULL DEFAULT '',
    nick_change_count INTEGER NOT NULL DEFAULT 0,
    banned INTEGER NOT NULL DEFAULT 0,
    rival INTEGER NOT NULL DEFAULT 0,
    token_hash TEXT UNIQUE);
CREATE INDEX IF NOT EXISTS accounts_banned ON accounts (gamer_id) WHERE banned != 0;
CREATE TABLE IF NOT EXISTS account_languages (
    gamer_id TEXT PRIMARY KEY REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    language TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS links (
    id INTEGER PRIMARY KEY,
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    platform_type TEXT NOT NULL,
    platform_data TEXT NOT NULL,
    email TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    UNIQUE (platform_type, platform_data));
)");

std::string Hex(const unsigned char* bytes, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) out += fmt::format("{:02x}", bytes[i]);
    return out;
}

// Reads by position: the order here must stay that of kColumns, where nick_change_count is 5 and
// banned is 6.
std::optional<AccountRow> ReadRow(Statement& read) {
    if (!read.Step()) return std::nullopt;
    return AccountRow{read.Text(0),    read.Text(1), read.Text(2),
                      read.Text(3),    read.Text(4), static_cast<int>(read.Int(5)),
                      read.Int(6) != 0};
}

constexpr const char* kColumns =
    "gamer_id, nick_name, country, created_at, last_login, nick_change_count, banned";

}  // namespace

std::string LocalAccounts::HashToken(std::string_view token) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
    return Hex(digest, sizeof digest);
}

std::optional<AccountRow> LocalAccounts::FindByToken(LocalDatabase& db, std::string_view token) {
    if (token.empty()) return std::nullopt;
    auto read = db.Prepare(fmt::format("SELECT {} FROM accounts WHERE token_hash = ?", kColumns));
    read.Bind(1, HashToken(token));
    return ReadRow(read);
}

std::optional<AccountRow> LocalAccounts::Find(LocalDatabase& db, std::string_view gamerId) {
    auto read = db.Prepare(fmt::format("SELECT {} FROM accounts WHERE gamer_id = ?", kColumns));
    read.Bind(1, gamerId);
    return ReadRow(read);
}

// The 32 random bytes become 64 hex characters, and the hash is taken over those characters, not
// the raw bytes, just as FindByToken does. The account must exist already: for an unknown id the
// update changes no row.
std::string LocalAccounts::IssueToken(LocalDatabase& db, std::string_view gamerId) {
    unsigned char bytes[kTokenBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random source for tokens");
    std::string token = Hex(bytes, sizeof bytes);
    db.Prepare("UPDATE accounts SET token_hash = ? WHERE gamer_id = ?")
        .Bind(1, HashToken(token))
        .Bind(2, gamerId)
        .Run();
    return token;
}

namespace {
// Built on first use, so a hook registered during another file's static initialization finds the
// list ready.
std::vector<LocalAccounts::CreatedHook>& Hooks() {
    static std::vector<LocalAccounts::CreatedHook> hooks;
    return hooks;
}
}  // namespace

void LocalAccounts::AddCreatedHook(CreatedHook hook) { Hooks().push_back(std::move(hook)); }

void LocalAccounts::RunCreatedHooks(LocalDatabase& db, const std::string& gamerId, const std::string& now) {
    // Hooks run in the order they were added; one that throws stops the rest, and its exception
    // reaches the caller.
    for (auto& hook : Hooks()) hook(db, gamerId, now);
}

namespace {
constexpr std::string_view kDefaultLanguage = "en";
constexpr std::string_view kLanguages[] = {"en", "ko", "ja", "zh-TW"};
}  // namespace

void LocalAccounts::SetLanguage(LocalDatabase& db, std::string_view gamerId, std::string_view language) {
    // The match is exact: "zh-TW" is kept, while "zh-tw" or "fr" is stored as "en".
    if (std::find(std::begin(kLanguages), std::end(kLanguages), language) == std::end(kLanguages))
        language = kDefaultLanguage;
    // The account must exist, or the foreign key makes this throw.
    db.Prepare("INSERT OR REPLACE INTO account_languages (gamer_id, language) VALUES (?, ?)")
        .Bind(1, gamerId)
        .Bind(2, language)
        .Run();
}

std::string LocalAccounts::Language(LocalDatabase& db, std::string_view gamerId) {
    auto read = db.Prepare("SELECT language FROM account_languages WHERE gamer_id = ?");
    read.Bind(1, gamerId);
    return read.Step() ? read.Text(0) : std::string(kDefaultLanguage);
}

void LocalAccounts::RevokeTokens(LocalDatabase& db, std::string_view gamerId) {
    // NULL rather than empty text: the UNIQUE column admits many NULLs, and no comparison with a
    // hash matches one.
    db.Prepare("UPDATE accounts SET token_hash = NULL WHERE gamer_id = ?").Bind(1, gamerId).Run();
}

}  // namespace cb::local
