// The live events' lists of notable wins: a player records a win of a season, and every player
// reads that season's newest wins. One handler serves every event; each event is a row of
// kWinLists with its two paths. Lists are shared by all accounts, and the first read of a season
// seeds a few wins of the rival players, so a lone player meets a list that moves.
//
// The rule of every list, since each row is shown to every player: a win belongs to the season
// that runs now; its level, icon and frame are ones the game's tables hold, its pass one the
// membership gives, its prize a currency of the game in a count no prize of the events exceeds;
// and one account keeps at most its newest kWinsPerAccount wins in a season's list, so that no
// one player's records push the others off it.
#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "localserver/families/win_lists.h"

#include "localserver/families/content_limits.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/families/half_anniversary.h"
#include "localserver/families/rivals.h"
#include "localserver/local_accounts.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

struct WinList {
    std::string_view name;  // the list's key in the store
    int32_t eventType;      // the calendar's event whose seasons the list follows
    std::string_view recordPath;
    std::string_view listPath;
    bool takesSpins;             // the record also carries spins_since_last_jackpot
    bool itemsByNumber = false;  // a reward names its currency by number, in decimal text
    // A list that follows no calendar: its season is this one, and the body names none.
    std::optional<int64_t> (*ownSeason)(LocalDatabase&, engine::DateTime) = nullptr;
    bool takesNames = false;  // a list of numbers also takes a currency's name, and keeps its number
};

constexpr WinList kWinLists[] = {
    {"luckyroll", 5, "/luckyroll/record", "/luckyroll/getRank", false},
    {"luckyshot", 7, "/luckyshot/record", "/luckyshot/getRank", false},
    {"luckycapsule", 9, "/luckycapsule/record", "/luckycapsule/getRank", true},
    {"luckyminion", 8, "/luckyminion/record", "/luckyminion/getRank", false},
    {"burgerpyramid", 11, "/burgerpyramid/record", "/burgerpyramid/getRank", false},
    {"luckydraw", 0, "/luckydraw/record", "/luckydraw/getRank", false, true},
    {"halfanniversary", 0, "/globalkillcountdraw/record", "/globalkillcountdraw/getRank", false, true,
     &HalfAnniversaryEditionNumber, true},
};

constexpr int64_t kRecordReplyCount = 10;
// The largest prize a wheel, board or draw of the events pays (the golden Dozedove's 99,999).
constexpr int64_t kMaxWinItemCount = 99'999;
// The highest pass type a record names: the permanent VVIP membership.
constexpr int64_t kMaxPassType = 4;
constexpr int64_t kWinsPerAccount = 5;
constexpr int64_t kMinListCount = 1;
constexpr int64_t kMaxListCount = 50;
constexpr int kSeededWins = 3;

// What the rivals win: hero skins, the jackpots a list is for.
constexpr std::string_view kRivalPrizes[] = {"marine_transcend_a", "marine_transcend_b", "marine_transcend_c",
                                             "marine_mythic_c"};
// How long ago the seeded wins were: minutes, hours and days, so every age format shows.
constexpr double kSeededAgesMinutes[] = {7, 5 * 60 + 20, 2 * 24 * 60 + 90};

const SchemaRegistration kWinListTables(R"(
CREATE TABLE IF NOT EXISTS win_list_entries (
    list TEXT NOT NULL,
    season INTEGER NOT NULL,
    gamer_id TEXT NOT NULL,
    nick_name TEXT NOT NULL,
    level INTEGER NOT NULL,
    profile_border INTEGER NOT NULL,
    profile_icon INTEGER NOT NULL,
    applied_pass_type INTEGER NOT NULL,
    select_count INTEGER NOT NULL,
    spins_since_last_jackpot INTEGER NOT NULL,
    item_id TEXT NOT NULL,
    item_count INTEGER NOT NULL,
    created_at TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS win_list_by_season ON win_list_entries (list, season, created_at);
CREATE TABLE IF NOT EXISTS win_list_seeded (
    list TEXT NOT NULL,
    season INTEGER NOT NULL,
    PRIMARY KEY (list, season));
)");

// The game's currencies, by name and by number, from the currency table the game itself reads: a
// reward names one of them or is refused. With them the profile icons and frames that a record
// may name.
struct Currencies {
    std::unordered_set<std::string> names;
    std::unordered_map<std::string, int64_t> numberOfName;
    std::unordered_set<std::string> numbers;  // in decimal text
    std::unordered_set<int64_t> icons, frames;
};

// The rows ("datas") of one of the game's packed tables; none when it does not read.
std::vector<engine::Json> PackedRows(const std::filesystem::path& root, const char* folder,
                                     const char* name) {
    try {
        engine::Json table =
            engine::Json::Parse(engine::ReadWholeFile(root / "tables" / folder / name).value_or("{}"));
        if (const engine::Json* datas = table.Find("datas"); datas && datas->IsArray())
            return datas->AsArray();
    } catch (const engine::JsonError&) {
    }
    return {};
}

void CollectInts(const std::vector<engine::Json>& rows, const char* field,
                 std::unordered_set<int64_t>& into) {
    for (const engine::Json& row : rows)
        if (const engine::Json* value = row.Find(field); value && value->IsInt()) into.insert(value->AsInt());
}

const Currencies& KnownCurrencies() {
    static Currencies known;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        auto root = engine::Assets::FindRoot();
        if (!root) return;
        CollectInts(PackedRows(*root, "core", "profile_icons.json"), "iconIndex", known.icons);
        CollectInts(PackedRows(*root, "core", "profile_frames.json"), "frameIndex", known.frames);
        try {
            engine::Json table = engine::Json::Parse(
                engine::ReadWholeFile(*root / "tables" / "player" / "CurrencyData.json").value_or("{}"));
            for (const engine::Json& row : table["datas"].AsArray()) {
                const engine::Json* name = row.Find("currencyTypeS");
                const engine::Json* number = row.Find("currencyType");
                if (!name || !name->IsString()) continue;
                known.names.insert(name->AsString());
                if (!number || !number->IsInt()) continue;
                known.numberOfName[name->AsString()] = number->AsInt();
                known.numbers.insert(std::to_string(number->AsInt()));
            }
        } catch (const engine::JsonError&) {
        }
    });
    return known;
}

bool NamesACurrency(const WinList& list, const std::string& itemId) {
    return list.itemsByNumber ? KnownCurrencies().numbers.contains(itemId)
                              : KnownCurrencies().names.contains(itemId);
}

// A rival's prize as the list writes it.
std::string PrizeOf(const WinList& list, std::string_view name) {
    if (!list.itemsByNumber) return std::string(name);
    auto found = KnownCurrencies().numberOfName.find(std::string(name));
    return found == KnownCurrencies().numberOfName.end() ? std::string(name) : std::to_string(found->second);
}

struct Win {
    std::string gamerId, nickName, itemId;
    int64_t level = 1, border = 0, icon = 0, passType = 0, selectCount = 0, spins = 0, itemCount = 1;
    std::string createdAt;
};

void Store(LocalDatabase& db, std::string_view list, int64_t season, const Win& win) {
    db.Prepare(
          "INSERT INTO win_list_entries (list, season, gamer_id, nick_name, level, profile_border, "
          "profile_icon, applied_pass_type, select_count, spins_since_last_jackpot, item_id, item_count, "
          "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, list)
        .Bind(2, season)
        .Bind(3, win.gamerId)
        .Bind(4, win.nickName)
        .Bind(5, win.level)
        .Bind(6, win.border)
        .Bind(7, win.icon)
        .Bind(8, win.passType)
        .Bind(9, win.selectCount)
        .Bind(10, win.spins)
        .Bind(11, win.itemId)
        .Bind(12, win.itemCount)
        .Bind(13, win.createdAt)
        .Run();
}

uint64_t Mix(uint64_t value) {
    value ^= value >> 33;
    value *= 0xff51afd7ed558ccdull;
    value ^= value >> 33;
    value *= 0xc4ceb9fe1a85ec53ull;
    return value ^ (value >> 33);
}

// Three rivals' wins at a season's first read, chosen by the server's id seed, the list and the
// season, so one seed always gives the same list.
void SeedIfFirstRead(LocalDatabase& db, const WinList& winList, int64_t season, engine::DateTime now,
                     uint64_t idSeed) {
    const std::string_view list = winList.name;
    auto seeded = db.Prepare("SELECT 1 FROM win_list_seeded WHERE list = ? AND season = ?");
    seeded.Bind(1, list).Bind(2, season);
    if (seeded.Step()) return;
    db.Prepare("INSERT INTO win_list_seeded (list, season) VALUES (?, ?)")
        .Bind(1, list)
        .Bind(2, season)
        .Run();
    uint64_t roll = Mix(idSeed ^ Mix(static_cast<uint64_t>(season)));
    for (char c : list) roll = Mix(roll ^ static_cast<unsigned char>(c));
    constexpr size_t kRivalCount = std::size(kRivals);
    const size_t first = roll % kRivalCount;
    for (int i = 0; i < kSeededWins; ++i) {
        const Rival& rival = kRivals[(first + static_cast<size_t>(i) * 3) % kRivalCount];
        Win win;
        win.gamerId = rival.gamerId;
        win.nickName = rival.nickName;
        win.level = 10 + static_cast<int64_t>((roll >> (8 * i)) % 40);
        win.border = rival.frame;
        win.icon = rival.icon;
        win.passType = rival.passType > 0 ? 1 : 0;
        win.selectCount = 20 + static_cast<int64_t>((roll >> (8 * i + 4)) % 170);
        win.itemId = PrizeOf(winList, kRivalPrizes[(roll >> (4 * i)) % std::size(kRivalPrizes)]);
        win.createdAt = IsoText(now.AddMinutes(-kSeededAgesMinutes[i]));
        Store(db, list, season, win);
    }
}

bool SeasonRuns(int32_t eventType, int64_t season, engine::DateTime now) {
    const std::optional<EventSeasonWindow> window = SeasonWindowOf(eventType, season);
    const int64_t second = now.ToUnixSeconds();
    return window && window->start <= second && second <= window->end;
}

// One account's share of a season's list: its newest wins, the older ones dropped.
void KeepNewestOfAccount(LocalDatabase& db, std::string_view list, int64_t season,
                         const std::string& gamerId) {
    db.Prepare(
          "DELETE FROM win_list_entries WHERE list = ? AND season = ? AND gamer_id = ? AND rowid NOT IN "
          "(SELECT rowid FROM win_list_entries WHERE list = ? AND season = ? AND gamer_id = ? "
          "ORDER BY created_at DESC, rowid DESC LIMIT ?)")
        .Bind(1, list)
        .Bind(2, season)
        .Bind(3, gamerId)
        .Bind(4, list)
        .Bind(5, season)
        .Bind(6, gamerId)
        .Bind(7, kWinsPerAccount)
        .Run();
}

engine::Json Newest(LocalDatabase& db, std::string_view list, int64_t season, int64_t count) {
    auto read = db.Prepare(
        "SELECT nick_name, level, profile_border, profile_icon, applied_pass_type, select_count, item_id, "
        "item_count, created_at FROM win_list_entries WHERE list = ? AND season = ? "
        "ORDER BY created_at DESC, rowid DESC LIMIT ?");
    read.Bind(1, list).Bind(2, season).Bind(3, count);
    engine::Json rows = engine::Json::MakeArray();
    while (read.Step()) {
        engine::Json row = engine::Json::MakeObject();
        row["level"] = read.Int(1);
        row["nick_name"] = read.Text(0);
        row["profile_border"] = read.Int(2);
        row["profile_icon"] = read.Int(3);
        row["applied_pass_type"] = read.Int(4);
        engine::Json reward = engine::Json::MakeObject();
        reward["item_id"] = read.Text(6);
        reward["item_count"] = read.Int(7);
        row["rewardItem"] = std::move(reward);
        row["select_count"] = read.Int(5);
        row["createdAt"] = read.Text(8);
        rows.Push(std::move(row));
    }
    return rows;
}

// Checks the record whole; the player is the signed-in account, never a name in the body.
EndpointResult Record(const WinList& list, EndpointContext& context) {
    const engine::Json& body = context.body;
    auto season =
        list.ownSeason ? list.ownSeason(context.db, context.now) : WholeNumber(body, "season_number");
    if (!season || *season < 1) return EndpointResult::Refuse("season_number must be 1 or more");
    if (!list.ownSeason && !SeasonRuns(list.eventType, *season, context.now))
        return EndpointResult::Refuse("season_number must be the season that runs now");
    Win win;
    for (auto [key, field] :
         {std::pair{"level", &win.level}, std::pair{"profile_border", &win.border},
          std::pair{"profile_icon", &win.icon}, std::pair{"applied_pass_type", &win.passType},
          std::pair{"select_count", &win.selectCount}}) {
        auto value = WholeNumber(body, key);
        if (!value) return EndpointResult::Refuse(fmt::format("{} must be a whole number", key));
        *field = *value;
    }
    if (win.selectCount < 0) return EndpointResult::Refuse("select_count must not be negative");
    const Currencies& tables = KnownCurrencies();
    if (win.level < 1 || win.level > MaxPlayerLevel(context.db))
        return EndpointResult::Refuse("level must be a level of the player level table");
    if (!tables.icons.contains(win.icon) || !tables.frames.contains(win.border))
        return EndpointResult::Refuse(
            "profile_icon and profile_border must be an icon and a frame there are");
    if (win.passType < 0 || win.passType > kMaxPassType)
        return EndpointResult::Refuse("applied_pass_type must be a pass there is");
    if (list.takesSpins) {
        auto spins = WholeNumber(body, "spins_since_last_jackpot");
        if (!spins || *spins < 0)
            return EndpointResult::Refuse("spins_since_last_jackpot must not be negative");
        win.spins = *spins;
    }
    const engine::Json* reward = body.Find("rewardItem");
    if (!reward || !reward->IsObject()) return EndpointResult::Refuse("rewardItem must be an item");
    win.itemId = TextOf(*reward, "item_id");
    if (list.takesNames && !NamesACurrency(list, win.itemId)) win.itemId = PrizeOf(list, win.itemId);
    if (!NamesACurrency(list, win.itemId))
        return EndpointResult::Refuse("rewardItem.item_id must name a currency");
    auto count = WholeNumber(*reward, "item_count");
    if (!count || *count < 1 || *count > kMaxWinItemCount)
        return EndpointResult::Refuse("rewardItem.item_count must be 1 to 99999");
    win.itemCount = *count;

    auto account = LocalAccounts::Find(context.db, context.gamerId);
    if (!account) return EndpointResult::Refuse("no such account");
    win.gamerId = account->gamerId;
    win.nickName = account->nickName;
    win.createdAt = IsoText(context.now);
    SeedIfFirstRead(context.db, list, *season, context.now, context.idSeed);
    Store(context.db, list.name, *season, win);
    KeepNewestOfAccount(context.db, list.name, *season, win.gamerId);
    return EndpointResult::Data(Newest(context.db, list.name, *season, kRecordReplyCount));
}

EndpointResult List(const WinList& list, EndpointContext& context) {
    auto season =
        list.ownSeason ? list.ownSeason(context.db, context.now) : WholeNumber(context.body, "season_number");
    if (!season) return EndpointResult::Refuse("season_number must be a whole number");
    const int64_t count = std::clamp(WholeNumber(context.body, "count").value_or(kRecordReplyCount),
                                     kMinListCount, kMaxListCount);
    // A season that has not started (or never will) has no wins and seeds none.
    auto latest = list.ownSeason ? season : LatestEventSeason(list.eventType, context.now);
    if (*season < 1 || !latest || *season > *latest) return EndpointResult::Data(engine::Json::MakeArray());
    SeedIfFirstRead(context.db, list, *season, context.now, context.idSeed);
    return EndpointResult::Data(Newest(context.db, list.name, *season, count));
}

}  // namespace

std::optional<std::string> AddRivalWins(LocalDatabase& db, std::string_view list, const std::string& itemId,
                                        int64_t itemCount, double ageMinutes, int times,
                                        engine::DateTime now) {
    const WinList* found = nullptr;
    for (const WinList& candidate : kWinLists)
        if (candidate.name == list) found = &candidate;
    if (!found) return fmt::format("no win list {}", list);
    auto season = found->ownSeason ? found->ownSeason(db, now) : LatestEventSeason(found->eventType, now);
    if (!season) return fmt::format("{} has no season now", list);
    for (int i = 0; i < times; ++i) {
        const Rival& rival = kRivals[static_cast<size_t>(i) % std::size(kRivals)];
        Win win;
        win.gamerId = rival.gamerId;
        win.nickName = rival.nickName;
        win.level = 20 + i;
        win.border = rival.frame;
        win.icon = rival.icon;
        win.passType = rival.passType > 0 ? 1 : 0;
        win.selectCount = 40 + 7 * i;
        win.itemId = itemId;
        win.itemCount = itemCount;
        win.createdAt = IsoText(now.AddMinutes(-ageMinutes));
        Store(db, found->name, *season, win);
    }
    return std::nullopt;
}

namespace {

struct WinListPaths {
    WinListPaths() {
        for (const WinList& list : kWinLists) {
            LocalEndpoints::Register({std::string(list.recordPath), Access::Account,
                                      [&list](EndpointContext& context) { return Record(list, context); }});
            LocalEndpoints::Register({std::string(list.listPath), Access::Account,
                                      [&list](EndpointContext& context) { return List(list, context); }});
        }
    }
};
const WinListPaths kWinListPaths;

}  // namespace
}  // namespace cb::local
