// Horde runs: each account's best score of the week, with the profile it was made with. The horde
// boards read it once they are in the game.
#include <fmt/format.h>

#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kInfinityTables(R"(
CREATE TABLE IF NOT EXISTS infinity_scores (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    week TEXT NOT NULL,
    score INTEGER NOT NULL,
    record TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    PRIMARY KEY (gamer_id, week));
)");

// The numbers of a horde run, in the order its record keeps them.
constexpr std::string_view kRunNumbers[] = {
    "profile_border", "profile_icon", "applied_pass_type", "equip_weapon", "equip_body", "score", "atk"};

// The ISO week a moment falls in, "2026-W52".
std::string WeekOf(const engine::DateTime& now) {
    const engine::IsoWeek week = now.GetIsoWeek();
    return fmt::format("{}-W{:02}", week.year, week.week);
}

// A run is checked whole before it is stored; a lower score than the week's best keeps the best.
EndpointResult InfinityStageClear(EndpointContext& context) {
    engine::Json record = engine::Json::MakeObject();
    for (std::string_view key : kRunNumbers) {
        const engine::Json* value = context.body.Find(key);
        if (!value || !value->IsInt())
            return EndpointResult::Refuse(fmt::format("{} must be a whole number", key));
        record[key] = value->AsInt();
    }
    if (record["score"].AsInt() < 0) return EndpointResult::Refuse("score must not be negative");
    context.db
        .Prepare(
            "INSERT INTO infinity_scores (gamer_id, week, score, record, updated_at) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT(gamer_id, week) DO UPDATE SET score = excluded.score, record = excluded.record, "
            "updated_at = excluded.updated_at WHERE excluded.score > infinity_scores.score")
        .Bind(1, context.gamerId)
        .Bind(2, WeekOf(context.now))
        .Bind(3, record["score"].AsInt())
        .Bind(4, record.Dump())
        .Bind(5, IsoText(context.now))
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kInfinityClear({"/infinityStage/clear", Access::Account, &InfinityStageClear});

}  // namespace
}  // namespace cb::local
