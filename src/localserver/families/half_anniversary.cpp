// The HalfAnniversary kill count, shared by every account: editions of 28 days from Monday
// 2024-01-01, each running its first 21 days, so that a running edition, its end and the next one
// all come from the clock. The total is every account's accepted kills of the edition, the seeded
// players' kills (growing to 60 % of the goal by the edition's end) and a script's extra kills.
// Controls: haActive (-1 by the clock, 0 off, 1 on), haEditionOffset (a later edition in the same
// window, to start a new one now), haExtraKills.
#include <algorithm>
#include <optional>
#include <string>

#include "localserver/families/half_anniversary.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr int64_t kEditionEpoch = 1704067200;  // Monday 2024-01-01 00:00:00 UTC
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kEditionDays = 28;
constexpr int64_t kRunningDays = 21;
constexpr int64_t kGoalKillCount = 1000000;
constexpr double kSeededShareAtEnd = 0.6;
constexpr int64_t kMaxBatch = 100000;
constexpr const char* kRewardItemId = "2";  // gems
constexpr int64_t kRewardItemCount = 1000;
constexpr const char* kTitleKey = "HalfAnniversary_server_title";
constexpr const char* kContentKey = "HalfAnniversary_server_content";

const SchemaRegistration kTables(R"(
CREATE TABLE IF NOT EXISTS halfanniversary_kills (
    edition TEXT NOT NULL,
    gamer_id TEXT NOT NULL,
    kills INTEGER NOT NULL,
    received_reward INTEGER NOT NULL,
    PRIMARY KEY (edition, gamer_id));
)");

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct Edition {
    int64_t number = 0;
    std::string id;
    int64_t start = 0, end = 0;
    bool running = false;
};

// The edition of the clock's cycle; between editions the one that ended, not running.
Edition EditionAt(LocalDatabase& db, engine::DateTime now) {
    const int64_t seconds = now.ToUnixSeconds();
    const int64_t cycle = FloorDiv(seconds - kEditionEpoch, kEditionDays * kSecondsPerDay);
    const int64_t number = cycle + LocalControls::GetInt(db, LocalControls::kHaEditionOffset, 0);
    Edition edition;
    edition.number = number + 1;
    edition.id = "ha_" + std::to_string(edition.number);
    edition.start = kEditionEpoch + cycle * kEditionDays * kSecondsPerDay;
    edition.end = edition.start + kRunningDays * kSecondsPerDay;
    const int64_t forced = LocalControls::GetInt(db, LocalControls::kHaActive, -1);
    edition.running = forced < 0 ? seconds >= edition.start && seconds < edition.end : forced > 0;
    return edition;
}

int64_t AccountKills(LocalDatabase& db, const std::string& edition) {
    auto sum = db.Prepare("SELECT CAPPED_SUM(kills) FROM halfanniversary_kills WHERE edition = ?");
    sum.Bind(1, edition);
    return sum.Step() ? sum.Int(0) : 0;
}

int64_t SeededKills(const Edition& edition, engine::DateTime now) {
    const double elapsed = std::clamp(static_cast<double>(now.ToUnixSeconds() - edition.start) /
                                          static_cast<double>(edition.end - edition.start),
                                      0.0, 1.0);
    return static_cast<int64_t>(kSeededShareAtEnd * static_cast<double>(kGoalKillCount) * elapsed);
}

int64_t TotalKills(LocalDatabase& db, const Edition& edition, engine::DateTime now) {
    return AccountKills(db, edition.id) + SeededKills(edition, now) +
           std::max<int64_t>(0, LocalControls::GetInt(db, LocalControls::kHaExtraKills, 0));
}

struct Mine {
    int64_t kills = 0;
    bool receivedReward = false;
};

Mine MineOf(LocalDatabase& db, const std::string& edition, const std::string& gamerId) {
    auto read = db.Prepare(
        "SELECT kills, received_reward FROM halfanniversary_kills WHERE edition = ? AND gamer_id = ?");
    read.Bind(1, edition).Bind(2, gamerId);
    if (!read.Step()) return {};
    return {read.Int(0), read.Int(1) != 0};
}

EndpointResult Find(EndpointContext& context) {
    const Edition edition = EditionAt(context.db, context.now);
    const Mine mine = MineOf(context.db, edition.id, context.gamerId);
    engine::Json data = engine::Json::MakeObject();
    data["active"] = edition.running;
    data["event_id"] = edition.id;
    data["event_start_date"] = IsoText(engine::DateTime::FromUnixSeconds(edition.start));
    data["event_expired_time"] = IsoText(engine::DateTime::FromUnixSeconds(edition.end));
    data["goal_kill_count"] = kGoalKillCount;
    data["total_kill_count"] = TotalKills(context.db, edition, context.now);
    data["reward_item_id"] = kRewardItemId;
    data["reward_item_count"] = kRewardItemCount;
    data["localizing_title"] = kTitleKey;
    data["localizing_content"] = kContentKey;
    data["my_kill_count"] = mine.kills;
    data["my_received_reward"] = mine.receivedReward;
    return EndpointResult::Data(std::move(data));
}

// A batch above the cap is counted up to it and answered as a success: a refusal would have the
// client send the same batch again for ever.
EndpointResult AddKillCount(EndpointContext& context) {
    auto count = WholeNumber(context.body, "kill_count");
    if (!count || *count < 1) return EndpointResult::Refuse("kill_count must be 1 or more");
    const Edition edition = EditionAt(context.db, context.now);
    if (!edition.running) return EndpointResult::Refuse("no edition of the event is running");
    context.db
        .Prepare(
            "INSERT INTO halfanniversary_kills (edition, gamer_id, kills, received_reward) VALUES (?, ?, ?, "
            "0) "
            "ON CONFLICT (edition, gamer_id) DO UPDATE SET kills = CAPPED_ADD(kills, excluded.kills)")
        .Bind(1, edition.id)
        .Bind(2, context.gamerId)
        .Bind(3, std::min(*count, kMaxBatch))
        .Run();
    engine::Json data = engine::Json::MakeObject();
    data["total_kill_count"] = TotalKills(context.db, edition, context.now);
    data["my_kill_count"] = MineOf(context.db, edition.id, context.gamerId).kills;
    return EndpointResult::Data(std::move(data));
}

// Recorded once the community reached the goal; asking again changes nothing.
EndpointResult ClaimReward(EndpointContext& context) {
    const Edition edition = EditionAt(context.db, context.now);
    if (!edition.running) return EndpointResult::Refuse("no edition of the event is running");
    if (TotalKills(context.db, edition, context.now) < kGoalKillCount)
        return EndpointResult::Refuse("the goal has not been reached");
    context.db
        .Prepare(
            "INSERT INTO halfanniversary_kills (edition, gamer_id, kills, received_reward) VALUES (?, ?, 0, "
            "1) "
            "ON CONFLICT (edition, gamer_id) DO UPDATE SET received_reward = 1")
        .Bind(1, edition.id)
        .Bind(2, context.gamerId)
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kFind({"/globalKillCountEvent/find", Access::Account, &Find});
const EndpointRegistration kAdd({"/globalKillCountEvent/addKillCount", Access::Account, &AddKillCount});
const EndpointRegistration kClaim({"/globalKillCountEvent/claimReward", Access::Account, &ClaimReward});

}  // namespace

std::optional<int64_t> HalfAnniversaryEditionNumber(LocalDatabase& db, engine::DateTime now) {
    return EditionAt(db, now).number;
}

}  // namespace cb::local
