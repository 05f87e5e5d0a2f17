/*
 * Fills a local server's store by running endpoint handlers directly, with no request sent.
 * Signing up gives each account its gamerId, which the later calls for that player carry, and the
 * returned list hands those ids on to the board seeding. Stages, attacks, floors and scores are
 * worked out from a player's index in that list, not drawn at random.
 */
#include "driver/bench/seeded_players.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/records/json.h"
#include "engine/values/date_time.h"
#include "localserver/families/content_limits.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace driver {

namespace {

constexpr int kAccountsATransaction = 500;
constexpr int kClearsEach = 3;
constexpr int kFirstStage = 2001;
constexpr int kStagesCleared = 60;
// Each player likes the ones 1, 7 and 31 places further on, wrapping at the end: of 100 players,
// number 95 likes 96, 2 and 26. A count above 31 keeps the three apart and off the player itself.
constexpr int kLikeSteps[] = {1, 7, 31};
constexpr int kTowerRaces = 5;
constexpr int kFirstTowerFloor = 10001;
constexpr int kTowerFloors = 30;

// One endpoint's handler run inside the store's open transaction, as a request would run it; a
// refusal stops the seeding.
engine::Json Call(cb::local::LocalDatabase& db, const std::string& path, const engine::Json& body,
                  const std::string& gamerId, engine::DateTime now) {
    cb::local::EndpointContext context{
        .db = db, .body = body, .gamerId = gamerId, .now = now, .systemCountry = "US"};
    cb::local::EndpointResult result = cb::local::LocalEndpoints::Find(path)->handler(context);
    if (result.refusal) throw std::runtime_error(fmt::format("{}: {}", path, result.refusal->message));
    return std::move(result.data);
}

engine::Json ClearBody(int account, int clear) {
    engine::Json body = engine::Json::MakeObject();
    // Stages run from 2001 to 2060: account 5 on clear 2 gives 65 + 34 = 99, which leaves 39 after
    // a round of 60, so stage 2040. Accounts 60 apart clear the same stages.
    body["stage_id"] = kFirstStage + (account * 13 + clear * 17) % kStagesCleared;
    body["profile_border"] = 1;
    body["profile_icon"] = 1;
    body["equip_weapon"] = 0;
    body["equip_body"] = 0;
    body["atk"] = 1'000 + (account * 7'919) % 50'000;
    body["applied_pass_type"] = 0;
    body["user_level"] = 0;
    engine::Json unit = engine::Json::MakeObject();
    unit["unit_type"] = account % 4;
    unit["unit_level"] = 1 + account % 12;
    body["units_info"] = engine::Json(engine::Json::Array{unit});
    return body;
}

// What a mode's board shows of a player beside its score.
engine::Json BoardProfile(int account) {
    engine::Json body = engine::Json::MakeObject();
    body["profile_border"] = 1;
    body["profile_icon"] = 1;
    body["applied_pass_type"] = 0;
    // The same formula as in the stage clears, so a player keeps one attack there and on the mode
    // boards if its index is the same: index 7 gives 1,000 + 5,433 = 6,433.
    body["atk"] = 1'000 + (account * 7'919) % 50'000;
    return body;
}

}  // namespace

std::vector<SeededPlayer> SeedPlayers(cb::local::LocalDatabase& db, int count, std::string_view prefix) {
    const engine::DateTime now = engine::DateTime::SystemUtcNow();
    std::vector<SeededPlayer> seeded;
    seeded.reserve(static_cast<size_t>(count));
    // 1,200 accounts go in as 500, 500 and 200; `i` runs on across the batches, so no guest name
    // comes twice.
    for (int first = 0; first < count; first += kAccountsATransaction) {
        db.Transaction([&] {
            for (int i = first; i < std::min(count, first + kAccountsATransaction); ++i) {
                engine::Json login = engine::Json::MakeObject();
                login["platform_type"] = "GUEST";
                login["platform_data"] = fmt::format("{}{}", prefix, i);
                // The account has no id before this call, so an empty one is passed and the
                // answer's is used from here on.
                const engine::Json made = Call(db, "/account/createAccountOrLogin", login, {}, now);
                const engine::Json& user = made["userData"];
                seeded.push_back({user["gamerId"].AsString(), user["access_token"].AsString()});
                for (int clear = 0; clear < kClearsEach; ++clear)
                    Call(db, "/stage/clear", ClearBody(i, clear), seeded.back().gamerId, now);
            }
        });
    }
    // Likes wait until every account is made, since they can point forward to players of a later
    // batch.
    db.Transaction([&] {
        for (int i = 0; i < count; ++i)
            for (int step : kLikeSteps) {
                engine::Json like = engine::Json::MakeObject();
                like["gamerId"] = seeded[static_cast<size_t>((i + step) % count)].gamerId;
                Call(db, "/ranking/likeRankingUser", like, seeded[static_cast<size_t>(i)].gamerId, now);
            }
    });
    return seeded;
}

void SeedModeBoards(cb::local::LocalDatabase& db, const std::vector<SeededPlayer>& players,
                    engine::DateTime now) {
    db.Transaction([&] {
        const int64_t bestHorde = cb::local::MaxHordeScore(db);
        for (size_t i = 0; i < players.size(); ++i) {
            const int account = static_cast<int>(i);
            const std::string& gamerId = players[i].gamerId;
            engine::Json punch = BoardProfile(account);
            punch["equip_weapon"] = "0";
            punch["equip_body"] = "0";
            punch["damage"] = 10'000 + (account * 104'729) % 5'000'000;
            Call(db, "/punchKing/clear", punch, gamerId, now);
            for (int race = 1; race <= kTowerRaces; ++race) {
                engine::Json climb = BoardProfile(account);
                climb["equip_weapon"] = "0";
                climb["equip_body"] = "0";
                climb["cleared_race_types"] = race;
                // Floors run from 10001 to 10030: account 5 in race 3 gives 38, which leaves 8, so
                // floor 10009.
                climb["stage"] = kFirstTowerFloor + (account * 7 + race) % kTowerFloors;
                Call(db, "/raceTower/clear", climb, gamerId, now);
            }
            engine::Json horde = BoardProfile(account);
            horde["equip_weapon"] = 0;
            horde["equip_body"] = 0;
            // Scores climb with the index and stay below the limit: were it 1,010,000 with 100
            // players, the first would get 10,000 and the last 1,000,000. Dividing first would
            // lose the remainder before it is scaled.
            horde["score"] = bestHorde * (account + 1) / static_cast<int64_t>(players.size() + 1);
            Call(db, "/infinityStage/clear", horde, gamerId, now);
        }
    });
}

}  // namespace driver
