// The race tower's ranking and prizes: per account and race the highest floor cleared, the moment
// it was first reached and the profile shown beside it. The ranking is all-time per race, highest
// floor first, then the earlier reach. A prize floor of the served prize table counts as won by the
// first account or rival to reach it. About 120 rivals a race climbed before anyone else, spread so
// that a new player starts below the rewarded ranks and climbs through them.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "localserver/families/balance_tables.h"
#include "localserver/families/content_limits.h"
#include "localserver/families/seeds.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kRaceTowerTables(R"(
CREATE TABLE IF NOT EXISTS race_tower_reach (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    race INTEGER NOT NULL,
    stage INTEGER NOT NULL,
    reached_at TEXT NOT NULL,
    PRIMARY KEY (gamer_id, race, stage));
CREATE TABLE IF NOT EXISTS race_tower_profiles (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    race INTEGER NOT NULL,
    record TEXT NOT NULL,
    PRIMARY KEY (gamer_id, race));
)");

constexpr int kFirstRace = 1;
constexpr int kLastRace = 5;
constexpr int kBoardSize = 50;
constexpr int kRivalsPerRace = 120;

constexpr WholeField kProfileNumbers[] = {
    {"profile_border", kInt32}, {"profile_icon", kInt32}, {"applied_pass_type", kInt32}, {"atk", kStrength}};
constexpr std::string_view kProfileTexts[] = {"equip_weapon", "equip_body"};

// The highest floor of the rival at place k of its race: a podium far ahead, a chase pack, then a
// long tail around the first floors, so that floors 2 to 4 already move a player up.
int RivalFloor(int k) {
    if (k < 3) return 10030 - 2 * k;
    if (k < 10) return 10025 - (k - 3);
    if (k < 40) return 10018 - (k - 10) / 3;
    if (k < 100) return 10008 - (k - 40) / 10;
    return 10002 - (k - 100) / 10;
}

constexpr std::array<std::string_view, 12> kNameHeads = {"Ash", "Brim", "Cor",  "Dun", "Eld", "Fen",
                                                         "Gal", "Hal",  "Iver", "Jor", "Kel", "Lum"};
constexpr std::array<std::string_view, 10> kNameTails = {"wick", "dra", "ven",  "mar", "ith",
                                                         "os",   "ric", "ella", "orn", "ka"};

struct Climber {
    std::string gamerId, nickName;
    int stage = 0;
    engine::DateTime reached;  // when the highest floor was first reached
    engine::Json profile;
};

// The rivals climbed long before the first account: a day a floor from a fixed start, each at an
// hour of its own, so that the first to reach a prize floor differs from floor to floor.
engine::DateTime RivalReach(const std::string& gamerId, int stage) {
    const engine::DateTime start = *engine::DateTime::ParseIso("2024-01-06T00:00:00Z");
    const uint64_t roll = SeedHash(fmt::format("{}|{}", gamerId, stage));
    return start.AddDays(stage - 10000).AddMinutes(static_cast<int>(roll % (24 * 60)));
}

Climber Rival(int race, int k) {
    Climber rival;
    rival.gamerId = fmt::format("tower-{}-{:03d}", race, k);
    const uint64_t roll = SeedHash(rival.gamerId);
    rival.nickName = fmt::format("{}{}{}", kNameHeads[roll % kNameHeads.size()],
                                 kNameTails[(roll >> 8) % kNameTails.size()], 10 + (roll >> 16) % 90);
    rival.stage = RivalFloor(k);
    rival.reached = RivalReach(rival.gamerId, rival.stage);
    engine::Json profile = engine::Json::MakeObject();
    profile["profile_border"] = static_cast<int64_t>((roll >> 24) % 4);
    profile["profile_icon"] = static_cast<int64_t>((roll >> 28) % 9);
    profile["applied_pass_type"] = static_cast<int64_t>(k < 10 ? (roll >> 32) % 3 : 0);
    profile["equip_weapon"] = k < 20 ? std::to_string(2001 + (roll >> 36) % 8) : "0";
    profile["equip_body"] = k < 20 ? std::to_string(1001 + (roll >> 40) % 8) : "0";
    profile["atk"] = static_cast<int64_t>(400 + 60 * (rival.stage - 10000) + (roll >> 44) % 200);
    rival.profile = std::move(profile);
    return rival;
}

std::vector<Climber> Accounts(LocalDatabase& db, int race) {
    std::vector<Climber> climbers;
    auto read = db.Prepare(
        "SELECT r.gamer_id, a.nick_name, MAX(r.stage), p.record FROM race_tower_reach r "
        "JOIN accounts a ON a.gamer_id = r.gamer_id "
        "LEFT JOIN race_tower_profiles p ON p.gamer_id = r.gamer_id AND p.race = r.race "
        "WHERE r.race = ? AND a.banned = 0 GROUP BY r.gamer_id");
    read.Bind(1, race);
    while (read.Step()) {
        Climber climber{read.Text(0), read.Text(1), static_cast<int>(read.Int(2))};
        climber.profile =
            read.Text(3).empty() ? engine::Json::MakeObject() : engine::Json::Parse(read.Text(3));
        climbers.push_back(std::move(climber));
    }
    for (Climber& climber : climbers) {
        auto when = db.Prepare(
            "SELECT reached_at FROM race_tower_reach WHERE gamer_id = ? AND race = ? AND stage = ?");
        when.Bind(1, climber.gamerId).Bind(2, race).Bind(3, climber.stage);
        if (when.Step())
            climber.reached = engine::DateTime::ParseIso(when.Text(0)).value_or(engine::DateTime());
    }
    return climbers;
}

// Every climber of the race, best first: the higher floor, then the earlier reach, then the id.
std::vector<Climber> Ranking(LocalDatabase& db, int race) {
    std::vector<Climber> all = Accounts(db, race);
    for (int k = 0; k < kRivalsPerRace; ++k) all.push_back(Rival(race, k));
    std::sort(all.begin(), all.end(), [](const Climber& a, const Climber& b) {
        if (a.stage != b.stage) return a.stage > b.stage;
        if (a.reached != b.reached) return a.reached < b.reached;
        return a.gamerId < b.gamerId;
    });
    return all;
}

int64_t NumberOf(const engine::Json& profile, std::string_view key) {
    const engine::Json* value = profile.IsObject() ? profile.Find(key) : nullptr;
    return value && value->IsInt() ? value->AsInt() : 0;
}

// The client reads the worn skins as numbers in the ranking; a text that is none reads 0.
int64_t SkinNumberOf(const engine::Json& profile, std::string_view key) {
    const engine::Json* value = profile.IsObject() ? profile.Find(key) : nullptr;
    if (!value) return 0;
    if (value->IsInt()) return value->AsInt();
    if (!value->IsString()) return 0;
    int64_t number = 0;
    const std::string& text = value->AsString();
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

engine::Json Row(const Climber& climber, int rank) {
    engine::Json row = engine::Json::MakeObject();
    row["gamerId"] = climber.gamerId;
    row["nick_name"] = climber.nickName;
    for (std::string_view key : {"profile_border", "profile_icon", "applied_pass_type", "atk"})
        row[key] = NumberOf(climber.profile, key);
    for (std::string_view key : kProfileTexts) row[key] = SkinNumberOf(climber.profile, key);
    row["stage"] = climber.stage;
    row["rank"] = rank;
    return row;
}

std::optional<int> RaceOf(const engine::Json& body) {
    const engine::Json* value = body.Find("raceType");
    if (!value || !value->IsInt() || value->AsInt() < kFirstRace || value->AsInt() > kLastRace)
        return std::nullopt;
    return static_cast<int>(value->AsInt());
}

// A clear is checked whole before anything is kept; a floor below the account's best keeps the best.
EndpointResult Clear(EndpointContext& context) {
    engine::Json profile = engine::Json::MakeObject();
    if (auto unfit = ReadWholeFields(context.body, kProfileNumbers, profile))
        return EndpointResult::Refuse(fmt::format("{} must be a whole number a climb can reach", *unfit));
    for (std::string_view key : kProfileTexts) {
        const engine::Json* value = context.body.Find(key);
        if (!value || !value->IsString())
            return EndpointResult::Refuse(fmt::format("{} must be a text", key));
        profile[key] = value->AsString();
    }
    const engine::Json* race = context.body.Find("cleared_race_types");
    if (!race || !race->IsInt() || race->AsInt() < kFirstRace || race->AsInt() > kLastRace)
        return EndpointResult::Refuse("cleared_race_types must be a race from 1 to 5");
    const std::optional<int64_t> stage = WholeNumber(context.body, "stage");
    if (!stage || !IsRaceTowerFloor(context.db, *stage))
        return EndpointResult::Refuse("stage must be a floor of the race tower's table");
    context.db
        .Prepare(
            "INSERT OR IGNORE INTO race_tower_reach (gamer_id, race, stage, reached_at) VALUES (?, ?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, race->AsInt())
        .Bind(3, *stage)
        .Bind(4, IsoText(context.now))
        .Run();
    context.db
        .Prepare(
            "INSERT INTO race_tower_profiles (gamer_id, race, record) VALUES (?, ?, ?) "
            "ON CONFLICT(gamer_id, race) DO UPDATE SET record = excluded.record")
        .Bind(1, context.gamerId)
        .Bind(2, race->AsInt())
        .Bind(3, profile.Dump())
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

EndpointResult GetRank(EndpointContext& context) {
    const std::optional<int> race = RaceOf(context.body);
    if (!race) return EndpointResult::Refuse("raceType must be a race from 1 to 5");
    const std::vector<Climber> ranking = Ranking(context.db, *race);
    engine::Json rows = engine::Json::MakeArray();
    int myRank = 0, myStage = 0;
    for (size_t i = 0; i < ranking.size(); ++i) {
        const int rank = static_cast<int>(i + 1);
        if (rank <= kBoardSize) rows.Push(Row(ranking[i], rank));
        if (ranking[i].gamerId == context.gamerId) {
            myRank = rank;
            myStage = ranking[i].stage;
        }
    }
    engine::Json data = engine::Json::MakeObject();
    data["ranking"] = std::move(rows);
    data["myRank"] = myRank;
    data["myStage"] = myStage;
    return EndpointResult::Data(std::move(data));
}

EndpointResult GetRaceAllMyRank(EndpointContext& context) {
    engine::Json ranks = engine::Json::MakeArray();
    for (int race = kFirstRace; race <= kLastRace; ++race) {
        const std::vector<Climber> ranking = Ranking(context.db, race);
        for (size_t i = 0; i < ranking.size(); ++i) {
            if (ranking[i].gamerId != context.gamerId) continue;
            engine::Json one = engine::Json::MakeObject();
            one["myRank"] = static_cast<int64_t>(i + 1);
            one["raceType"] = race;
            ranks.Push(std::move(one));
            break;
        }
    }
    return EndpointResult::Data(std::move(ranks));
}

// The prize floors of the table the server serves now.
std::vector<int> PrizeFloors(EndpointContext& context) {
    std::vector<int> floors;
    const std::optional<std::string> text =
        BalanceTableText(context.db, "RaceTowerServerPriceData", context.now);
    if (!text) return floors;
    try {
        const engine::Json table = engine::Json::Parse(*text);
        const engine::Json* rows = table.IsObject() ? table.Find("datas") : nullptr;
        if (rows && rows->IsArray())
            for (const engine::Json& row : rows->AsArray())
                if (const engine::Json* stage = row.IsObject() ? row.Find("stage") : nullptr;
                    stage && stage->IsInt())
                    floors.push_back(static_cast<int>(stage->AsInt()));
    } catch (const engine::JsonError&) {
    }
    std::sort(floors.begin(), floors.end());
    floors.erase(std::unique(floors.begin(), floors.end()), floors.end());
    return floors;
}

// For each prize floor someone reached: the first to reach it, account or rival.
EndpointResult GetServerPrize(EndpointContext& context) {
    const std::optional<int> race = RaceOf(context.body);
    if (!race) return EndpointResult::Refuse("raceType must be a race from 1 to 5");
    engine::Json prizes = engine::Json::MakeArray();
    for (int floor : PrizeFloors(context)) {
        std::optional<Climber> first;
        for (int k = 0; k < kRivalsPerRace; ++k) {
            Climber rival = Rival(*race, k);
            if (rival.stage < floor) continue;
            rival.reached = RivalReach(rival.gamerId, floor);
            if (!first || rival.reached < first->reached) first = std::move(rival);
        }
        auto read = context.db.Prepare(
            "SELECT r.gamer_id, a.nick_name, MIN(r.reached_at), p.record FROM race_tower_reach r "
            "JOIN accounts a ON a.gamer_id = r.gamer_id "
            "LEFT JOIN race_tower_profiles p ON p.gamer_id = r.gamer_id AND p.race = r.race "
            "WHERE r.race = ? AND r.stage >= ? AND a.banned = 0 GROUP BY r.gamer_id");
        read.Bind(1, *race).Bind(2, floor);
        while (read.Step()) {
            const engine::DateTime at = engine::DateTime::ParseIso(read.Text(2)).value_or(engine::DateTime());
            if (first && !(at < first->reached)) continue;
            Climber account{read.Text(0), read.Text(1), floor, at};
            account.profile =
                read.Text(3).empty() ? engine::Json::MakeObject() : engine::Json::Parse(read.Text(3));
            first = std::move(account);
        }
        if (!first) continue;
        engine::Json prize = engine::Json::MakeObject();
        prize["stage"] = floor;
        prize["nick_name"] = first->nickName;
        for (std::string_view key : {"profile_border", "profile_icon", "applied_pass_type", "atk"})
            prize[key] = NumberOf(first->profile, key);
        prizes.Push(std::move(prize));
    }
    engine::Json data = engine::Json::MakeObject();
    data["prizes"] = std::move(prizes);
    return EndpointResult::Data(std::move(data));
}

// A worn skin's id: a number, or the short name that old clients wrote.
const std::vector<TextLimit> kWornSkins = {{"equip_weapon", 32}, {"equip_body", 32}};

const EndpointRegistration kClear({"/raceTower/clear", Access::Account, &Clear, kWornSkins});
const EndpointRegistration kGetRank({"/raceTower/getRank", Access::Account, &GetRank});
const EndpointRegistration kAllMyRank({"/raceTower/getRaceAllMyRank", Access::Account, &GetRaceAllMyRank});
const EndpointRegistration kServerPrize({"/raceTower/getServerPrize", Access::Account, &GetServerPrize});

}  // namespace
}  // namespace cb::local
