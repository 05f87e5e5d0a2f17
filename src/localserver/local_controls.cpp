/*
 * Keeps each switch as one row of a key and a whole number, read from the store at every call,
 * with no copy in memory. Writing takes any key, so a caller that accepts names from outside must
 * ask IsKnown first.
 */
#include "localserver/local_controls.h"

#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kControls(
    "CREATE TABLE IF NOT EXISTS controls (key TEXT PRIMARY KEY, value INTEGER NOT NULL)");

}  // namespace

int64_t LocalControls::GetInt(LocalDatabase& db, std::string_view key, int64_t fallback) {
    auto read = db.Prepare("SELECT value FROM controls WHERE key = ?");
    read.Bind(1, key);
    // A stored 0 is still a row and wins over the fallback.
    return read.Step() ? read.Int(0) : fallback;
}

void LocalControls::SetInt(LocalDatabase& db, std::string_view key, int64_t value) {
    auto write = db.Prepare(
        "INSERT INTO controls (key, value) VALUES (?, ?) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value");
    write.Bind(1, key).Bind(2, value).Run();
}

bool LocalControls::IsKnown(std::string_view key) {
    // This list is kept by hand beside the header's constants: a new switch must be added to both,
    // or its key reads as unknown.
    for (std::string_view known :
         {kReplyDelayMs, kClockOffsetSeconds, kMaintenance, kRequiredUpdate, kOptionalUpdate, kSessionExpired,
          kHordeRankingAggregating, kArkMaintenance, kArkBanSet, kVanguardEnterCode, kVanguardBotCount,
          kVanguardOwnClone, kVanguardBanUnitId, kHaActive, kHaEditionOffset, kHaExtraKills,
          kReturningAbsenceDays})
        if (key == known) return true;
    return false;
}

}  // namespace cb::local
