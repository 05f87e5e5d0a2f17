// The account family: guests by device id, platform logins and links, token logins, the session
// check, renaming and withdrawal.
#include <openssl/rand.h>

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "localserver/families/ark_season.h"
#include "localserver/families/guild_store.h"
#include "localserver/families/mail_box.h"
#include "localserver/families/ranking_likes.h"
#include "localserver/families/returning_players.h"
#include "localserver/families/stored_wallet.h"
#include "localserver/local_accounts.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

// The documents an account must have stored before it counts as set up; until then a login
// reports it as new, so a quit before the first upload does not lock the player out.
constexpr const char* kSetUpKeys = "('currency', 'player', 'progress')";
constexpr int kSetUpKeyCount = 3;
constexpr size_t kMinNicknameLength = 2;
constexpr size_t kMaxNicknameLength = 12;
constexpr int64_t kNicknameChangeCost = 200;
// The codes the game shows as "server_error_" and the code.
constexpr int kNicknameInvalidCode = 2005;
constexpr int kNicknameTakenCode = 2006;
constexpr int kNicknameNoGemsCode = 2007;
constexpr int64_t kFirstNormalStage = 2000;
constexpr int64_t kLastNormalStage = 2999;
constexpr int64_t kStagesPerKind = 1000;
// What the first link of a login earns: gems, kept in the wallet's "gem" field.
constexpr int64_t kFirstLinkReward = 100;
constexpr std::string_view kLinkRewardCurrency = "Gem";
constexpr std::string_view kLinkRewardField = "gem";

const SchemaRegistration kLinkRewards(
    "CREATE TABLE IF NOT EXISTS link_rewards (gamer_id TEXT PRIMARY KEY REFERENCES accounts(gamer_id) ON "
    "DELETE CASCADE, created_at TEXT NOT NULL)");

// Every gamer id a seeded run has handed out, kept after its account is withdrawn: the device may
// still hold things under it (grants to settle), which must not pass to the next player.
const SchemaRegistration kSeededIds("CREATE TABLE IF NOT EXISTS seeded_ids (gamer_id TEXT PRIMARY KEY)");

bool Exists(LocalDatabase& db, const char* sql, const std::string& id) {
    auto read = db.Prepare(sql);
    read.Bind(1, id);
    return read.Step();
}

// A seeded run's gamer id: the seed mixed with how many ids the store has handed out (and a try
// count past a taken one), so neither a restarted server on the same store nor a withdrawal
// brings an id back.
std::string SeededGamerId(LocalDatabase& db, uint64_t seed) {
    auto count = db.Prepare("SELECT COUNT(*) FROM seeded_ids");
    count.Step();
    for (uint64_t attempt = static_cast<uint64_t>(count.Int(0));; ++attempt) {
        uint64_t mixed = seed + 0x9e3779b97f4a7c15ULL * (attempt + 1);  // splitmix64
        mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
        mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
        std::string id = fmt::format("{:016x}", mixed ^ (mixed >> 31));
        if (Exists(db, "SELECT 1 FROM accounts WHERE gamer_id = ?", id) ||
            Exists(db, "SELECT 1 FROM seeded_ids WHERE gamer_id = ?", id))
            continue;
        db.Prepare("INSERT INTO seeded_ids (gamer_id) VALUES (?)").Bind(1, id).Run();
        return id;
    }
}

std::string NewGamerId(const EndpointContext& context) {
    if (context.idSeed != 0) return SeededGamerId(context.db, context.idSeed);
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random source");
    std::string id;
    for (unsigned char b : bytes) id += fmt::format("{:02x}", b);
    return id;
}

bool IsNewAccount(LocalDatabase& db, const std::string& gamerId) {
    auto count = db.Prepare(
        fmt::format("SELECT COUNT(*) FROM documents WHERE gamer_id = ? AND key IN {}", kSetUpKeys));
    count.Bind(1, gamerId);
    count.Step();
    return count.Int(0) < kSetUpKeyCount;
}

engine::Json LinkList(LocalDatabase& db, const std::string& gamerId) {
    engine::Json list = engine::Json::MakeArray();
    auto read = db.Prepare(
        "SELECT id, platform_type, platform_data, email, created_at FROM links WHERE gamer_id = ? ORDER BY "
        "id");
    read.Bind(1, gamerId);
    while (read.Step()) {
        engine::Json link = engine::Json::MakeObject();
        link["_id"] = std::to_string(read.Int(0));
        link["platform_user_id"] = read.Text(2);
        link["platform_user_email"] = read.Text(3);
        link["platform_type"] = read.Text(1);
        link["gamerId"] = gamerId;
        link["active"] = true;
        link["reg_date"] = read.Text(4);
        link["last_login_date"] = read.Text(4);
        link["createdAt"] = read.Text(4);
        link["updatedAt"] = read.Text(4);
        link["__v"] = 0;
        list.Push(std::move(link));
    }
    return list;
}

// The login reply: the account with a fresh token, its links and its state.
engine::Json UserDataOf(EndpointContext& context, const AccountRow& account, bool withToken) {
    std::string now = IsoText(context.now);
    engine::Json user = engine::Json::MakeObject();
    user["gamerId"] = account.gamerId;
    user["countryCode"] = account.country;
    user["last_login_date"] = account.lastLogin.empty() ? now : account.lastLogin;
    user["access_token"] = withToken ? LocalAccounts::IssueToken(context.db, account.gamerId) : std::string();
    user["createdAt"] = account.createdAt;
    user["nick_name"] = account.nickName;
    user["nick_name_change_count"] = account.nickChangeCount;
    engine::Json likedToday =
        RankingLikes::LikedOn(context.db, account.gamerId, RankingLikes::Day(context.now));
    user["claimed_daily_like_reward"] = !likedToday.empty();
    user["daily_ranking_like_gamer_id"] = std::move(likedToday);
    user["hasUnReceivedArkReward"] = HasUnreceivedArkReward(context, account.gamerId);
    // Decided before the last login is overwritten, and repeated at every login of the window.
    const ReturningState returning =
        ReturningAtLogin(context.db, account.gamerId, account.lastLogin, context.now);
    user["is_returned_user"] = returning.returned;
    user["returning_expired_date"] = returning.expiresAt;
    context.db.Prepare("UPDATE accounts SET last_login = ? WHERE gamer_id = ?")
        .Bind(1, now)
        .Bind(2, account.gamerId)
        .Run();

    engine::Json data = engine::Json::MakeObject();
    data["userData"] = std::move(user);
    data["linkAccountData"] = LinkList(context.db, account.gamerId);
    data["isNewAccount"] = IsNewAccount(context.db, account.gamerId);
    data["hasUnreadMail"] = HasUnreadMail(context.db, account.gamerId);
    data["maintenance"] = LocalControls::GetInt(context.db, LocalControls::kMaintenance) != 0;
    data["maintenance_startTime"] = IsoText(context.now);
    data["maintenance_endTime"] = IsoText(context.now + engine::TimeSpan::FromHours(2));
    return data;
}

std::optional<AccountRow> FindByLink(LocalDatabase& db, const std::string& type, const std::string& data) {
    auto read = db.Prepare("SELECT gamer_id FROM links WHERE platform_type = ? AND platform_data = ?");
    read.Bind(1, type).Bind(2, data);
    if (!read.Step()) return std::nullopt;
    return LocalAccounts::Find(db, read.Text(0));
}

EndpointResult BannedReply(const AccountRow& account) {
    engine::Json data = engine::Json::MakeObject();
    data["gamerId"] = account.gamerId;
    return {std::move(data), Refusal{101, "banned"}};
}

EndpointResult CreateAccountOrLogin(EndpointContext& context) {
    std::string type = TextOf(context.body, "platform_type");
    std::string platformData = TextOf(context.body, "platform_data");
    if (type.empty() || platformData.empty())
        return EndpointResult::Refuse("platform_type and platform_data are required");
    std::optional<AccountRow> account = FindByLink(context.db, type, platformData);
    if (!account) {
        std::string gamerId = NewGamerId(context);
        std::string now = IsoText(context.now);
        context.db
            .Prepare("INSERT INTO accounts (gamer_id, nick_name, country, created_at) VALUES (?, ?, ?, ?)")
            .Bind(1, gamerId)
            .Bind(2, "Player" + gamerId.substr(0, 4))
            .Bind(3, context.systemCountry)
            .Bind(4, now)
            .Run();
        context.db
            .Prepare(
                "INSERT INTO links (gamer_id, platform_type, platform_data, email, created_at) VALUES (?, ?, "
                "?, ?, ?)")
            .Bind(1, gamerId)
            .Bind(2, type)
            .Bind(3, platformData)
            .Bind(4, TextOf(context.body, "platform_user_email"))
            .Bind(5, now)
            .Run();
        // What a new account is given (the welcome mail) is written in the language it signs in with.
        LocalAccounts::SetLanguage(context.db, gamerId, TextOf(context.body, "language"));
        LocalAccounts::RunCreatedHooks(context.db, gamerId, now);
        account = LocalAccounts::Find(context.db, gamerId);
    }
    if (account->banned) return BannedReply(*account);
    LocalAccounts::SetLanguage(context.db, account->gamerId, TextOf(context.body, "language"));
    return EndpointResult::Data(UserDataOf(context, *account, true));
}

EndpointResult LoginByToken(EndpointContext& context) {
    // A refused token is an envelope with hasError: this path does not understand 401.
    auto account = LocalAccounts::FindByToken(context.db, TextOf(context.body, "token"));
    if (!account) return EndpointResult::Refuse("invalid token", 401);
    if (account->banned) return BannedReply(*account);
    LocalAccounts::SetLanguage(context.db, account->gamerId, TextOf(context.body, "language"));
    return EndpointResult::Data(UserDataOf(context, *account, true));
}

EndpointResult LoginByGamerId(EndpointContext& context) {
    // Every ranking shows gamer ids: signing in by one is for development only.
    if (!context.developmentSwitch) return EndpointResult::Refuse("sign-in by gamer id is switched off", 403);
    auto account = LocalAccounts::Find(context.db, TextOf(context.body, "gamerId"));
    if (!account) return EndpointResult::Refuse("no such account", 404);
    return EndpointResult::Data(UserDataOf(context, *account, true));
}

EndpointResult SessionCheck(EndpointContext& context) {
    auto account = LocalAccounts::Find(context.db, context.gamerId);
    return EndpointResult::Data(UserDataOf(context, *account, false));
}

// Once per account, and only to a wallet the game has stored.
engine::Json GrantFirstLinkReward(EndpointContext& context) {
    engine::Json items = engine::Json::MakeArray();
    auto rewarded = context.db.Prepare("SELECT 1 FROM link_rewards WHERE gamer_id = ?");
    rewarded.Bind(1, context.gamerId);
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    if (rewarded.Step() || !wallet) return items;
    (*wallet)[kLinkRewardField] = WalletAmount(*wallet, kLinkRewardField) + kFirstLinkReward;
    StoreWallet(context, *wallet);
    context.db.Prepare("INSERT INTO link_rewards (gamer_id, created_at) VALUES (?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, IsoText(context.now))
        .Run();
    engine::Json item = engine::Json::MakeObject();
    item["item_id"] = std::string(kLinkRewardCurrency);
    item["item_count"] = kFirstLinkReward;
    items.Push(std::move(item));
    return items;
}

constexpr std::string_view kGuestPlatform = "GUEST";

// Linking a login that another account holds moves it here ("link and overwrite"): the player
// chose this account after comparing the two. The first link of an account earns a reward, added
// to the stored wallet here; the game reads the wallet again.
EndpointResult Link(EndpointContext& context) {
    std::string type = TextOf(context.body, "platform_type");
    std::string platformData = TextOf(context.body, "platform_data");
    if (type.empty() || platformData.empty())
        return EndpointResult::Refuse("platform_type and platform_data are required");
    // A guest login is its device's own: its data is a device id that anyone can name, so linking
    // one would take another device's login away from it.
    if (type == kGuestPlatform) return EndpointResult::Refuse("a guest login cannot be linked");
    if (auto owner = FindByLink(context.db, type, platformData); owner && owner->gamerId != context.gamerId)
        context.db.Prepare("DELETE FROM links WHERE platform_type = ? AND platform_data = ?")
            .Bind(1, type)
            .Bind(2, platformData)
            .Run();
    context.db
        .Prepare(
            "INSERT OR IGNORE INTO links (gamer_id, platform_type, platform_data, email, created_at) VALUES "
            "(?, ?, ?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, type)
        .Bind(3, platformData)
        .Bind(4, TextOf(context.body, "platform_user_email"))
        .Bind(5, IsoText(context.now))
        .Run();
    engine::Json data = engine::Json::MakeObject();
    data["linkAccountData"] = LinkList(context.db, context.gamerId);
    data["changedItems"] = GrantFirstLinkReward(context);
    data["access_token"] = "";
    return EndpointResult::Data(std::move(data));
}

EndpointResult Withdraw(EndpointContext& context) {
    guild::RemoveWithdrawnAccount(context.db, context.gamerId, context.now);
    context.db.Prepare("DELETE FROM accounts WHERE gamer_id = ?").Bind(1, context.gamerId).Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

// 2 to 12 ASCII letters and digits, as the game itself accepts them; anything else (markup,
// spaces, other scripts) is refused rather than stored.
bool IsValidNickname(const std::string& name) {
    if (name.size() < kMinNicknameLength || name.size() > kMaxNicknameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

bool IsNicknameTaken(LocalDatabase& db, const std::string& name, const std::string& gamerId) {
    auto taken = db.Prepare("SELECT 1 FROM accounts WHERE nick_name = ? COLLATE NOCASE AND gamer_id <> ?");
    taken.Bind(1, name).Bind(2, gamerId);
    return taken.Step();
}

// What a change answers: the stored wallet's gems and gold after it.
EndpointResult RenamedReply(const std::optional<engine::Json>& wallet) {
    engine::Json data = engine::Json::MakeObject();
    data[kAnsweredWalletKey] = AnsweredWallet(wallet);
    return EndpointResult::Data(std::move(data));
}

// The first change is free; every later one costs gems, taken from the stored wallet here.
EndpointResult UpdateNickname(EndpointContext& context) {
    std::string name = TextOf(context.body, "nick_name");
    if (!IsValidNickname(name))
        return EndpointResult::Refuse("a nickname is 2 to 12 letters and digits", kNicknameInvalidCode);
    auto account = LocalAccounts::Find(context.db, context.gamerId);
    std::optional<engine::Json> wallet = StoredWallet(context.db, context.gamerId);
    // The game never asks for the name the account already has, so this is a change asked again
    // after its reply was lost on the way: it is answered as the change was and costs nothing more.
    if (account && account->nickName == name) return RenamedReply(wallet);
    if (IsNicknameTaken(context.db, name, context.gamerId))
        return EndpointResult::Refuse("that nickname is taken", kNicknameTakenCode);
    const bool paid = account && account->nickChangeCount > 0;
    if (paid && !ChargeStoredGems(context, wallet, kNicknameChangeCost))
        return EndpointResult::Refuse("not enough gems", kNicknameNoGemsCode);
    context.db
        .Prepare(
            "UPDATE accounts SET nick_name = ?, nick_change_count = nick_change_count + 1 WHERE gamer_id = ?")
        .Bind(1, name)
        .Bind(2, context.gamerId)
        .Run();
    return RenamedReply(wallet);
}

// The summary of the account that a login belongs to, from what that account has stored: the
// comparison the game shows before linking a login that already has progress.
EndpointResult SearchPlatformLogin(EndpointContext& context) {
    auto account =
        FindByLink(context.db, TextOf(context.body, "platform_type"), TextOf(context.body, "platform_data"));
    engine::Json data = engine::Json::MakeObject();
    const bool hasData = account && !IsNewAccount(context.db, account->gamerId);
    data["hasData"] = hasData;
    data["userLevel"] = 0;
    data["lastSavedTime"] = "";
    data["gold"] = 0;
    data["gem"] = 0;
    data["lastStage"] = 0;
    if (!hasData) return EndpointResult::Data(std::move(data));
    const std::string& gamerId = account->gamerId;
    if (auto player = StoredDocument(context.db, gamerId, "player"))
        data["userLevel"] = WalletAmount(*player, "level");
    if (auto wallet = StoredWallet(context.db, gamerId)) {
        data["gold"] = WalletAmount(*wallet, "gold");
        data["gem"] = WalletAmount(*wallet, "gem");
    }
    if (auto progress = StoredDocument(context.db, gamerId, "progress"))
        if (const engine::Json* cleared = progress->Find("clearedStages"); cleared && cleared->IsArray()) {
            // Stage ids are kept as texts.
            int64_t highest = 0;
            for (const engine::Json& stage : cleared->AsArray()) {
                int64_t id = 0;
                if (stage.IsInt()) id = stage.AsInt();
                if (stage.IsString())
                    std::from_chars(stage.AsString().data(),
                                    stage.AsString().data() + stage.AsString().size(), id);
                if (id >= kFirstNormalStage && id <= kLastNormalStage) highest = std::max(highest, id);
            }
            data["lastStage"] = highest % kStagesPerKind;
        }
    auto saved = context.db.Prepare("SELECT MAX(updated_at) FROM documents WHERE gamer_id = ?");
    saved.Bind(1, gamerId);
    if (saved.Step()) data["lastSavedTime"] = saved.Text(0);
    return EndpointResult::Data(std::move(data));
}

// A platform's sign-in data is its token, a few hundred bytes to a few kilobytes.
const std::vector<TextLimit> kPlatformData = {{"platform_data", 4096}};

const EndpointRegistration kCreate({"/account/createAccountOrLogin", Access::Open, &CreateAccountOrLogin,
                                    kPlatformData});
const EndpointRegistration kToken({"/account/loginAccountByToken", Access::Open, &LoginByToken});
const EndpointRegistration kGamerId({"/account/loginByGamerId", Access::Account, &LoginByGamerId});
const EndpointRegistration kSession({"/account/sessionCheck", Access::Account, &SessionCheck});
const EndpointRegistration kLink({"/account/linkOtherPlatformAccount", Access::Account, &Link,
                                  kPlatformData});
const EndpointRegistration kWithdraw({"/account/withdrawAccount", Access::Account, &Withdraw});
const EndpointRegistration kRename({"/account/updateNickName", Access::Account, &UpdateNickname});
const EndpointRegistration kSearch({"/account/searchPlatformLoginData", Access::Account, &SearchPlatformLogin,
                                    kPlatformData});

}  // namespace
}  // namespace cb::local
