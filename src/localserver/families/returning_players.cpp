/*
 * Decides at login whether an account counts as returning, and keeps at most one window row per
 * account. ReturningAtLogin writes a row only when none exists and the absence is long enough,
 * then reads the row back to answer. The development endpoint goes through the same StoreWindow
 * but replaces the row that is there. Nothing here deletes a row, so an expired window still keeps
 * a login from opening another.
 */
#include "localserver/families/returning_players.h"

#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kWindows(
    "CREATE TABLE IF NOT EXISTS returning_windows (gamer_id TEXT PRIMARY KEY, ends_at INTEGER NOT NULL)");

std::optional<int64_t> WindowEnd(LocalDatabase& db, const std::string& gamerId) {
    auto read = db.Prepare("SELECT ends_at FROM returning_windows WHERE gamer_id = ?");
    read.Bind(1, gamerId);
    if (!read.Step()) return std::nullopt;
    return read.Int(0);
}

void StoreWindow(LocalDatabase& db, const std::string& gamerId, engine::DateTime now, int64_t days) {
    // Date() drops the time of day before the days are added: 7 days from the 10th at 15:00 end on
    // the 17th at 00:00, a little short of seven full days.
    const int64_t end = now.Date().AddDays(static_cast<double>(days)).ToUnixSeconds();
    db.Prepare(
          "INSERT INTO returning_windows (gamer_id, ends_at) VALUES (?, ?) "
          "ON CONFLICT(gamer_id) DO UPDATE SET ends_at = excluded.ends_at")
        .Bind(1, gamerId)
        .Bind(2, end)
        .Run();
}

EndpointResult OpenWindow(EndpointContext& context) {
    if (!context.developmentSwitch)
        return EndpointResult::Refuse("development controls are switched off", 403);
    const std::string gamerId = TextOf(context.body, "gamerId");
    const engine::Json* days = context.body.Find("days");
    if (gamerId.empty() || !days || !days->IsInt() || days->AsInt() < 1)
        return EndpointResult::Refuse("gamerId and days of 1 or more are needed");
    OpenReturningWindow(context.db, gamerId, days->AsInt(), context.now);
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kOpen({"/dev/returning", Access::Open, &OpenWindow});

}  // namespace

ReturningState ReturningAtLogin(LocalDatabase& db, const std::string& gamerId,
                                const std::string& previousLogin, engine::DateTime now) {
    // Tests that a row exists, not that its window still runs. It must come before StoreWindow,
    // which would overwrite the old end.
    if (!previousLogin.empty() && !WindowEnd(db, gamerId))
        if (auto last = engine::DateTime::Parse(previousLogin)) {
            const int64_t absenceDays =
                LocalControls::GetInt(db, LocalControls::kReturningAbsenceDays, kDefaultReturningAbsenceDays);
            if ((now - *last).TotalSeconds() >= static_cast<double>(absenceDays) * 86400)
                StoreWindow(db, gamerId, now, kReturningWindowDays);
        }
    const auto end = WindowEnd(db, gamerId);
    // The end itself is outside the window: at exactly 00:00 of the last date the account no
    // longer counts as returning.
    if (!end || now.ToUnixSeconds() >= *end) return {};
    return {true, IsoText(engine::DateTime::FromUnixSeconds(*end))};
}

void OpenReturningWindow(LocalDatabase& db, const std::string& gamerId, int64_t days, engine::DateTime now) {
    StoreWindow(db, gamerId, now, days);
}

}  // namespace cb::local
