// The CurtainCall event's seasons on the local server: the players' mini-game points of each
// season, the ranking of them, and the settling of an ended season. The seasons are the calendar's
// CurtainCall weeks; seeded players score in every one of them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

namespace curtain_call {

inline constexpr int32_t kEventType = 4;
// How long after a season's start its ranking opens, unless the control below moves it.
inline constexpr int64_t kDefaultUnlockSeconds = 86400;
// The control (seconds after the season's start) that moves the ranking's opening.
inline constexpr std::string_view kUnlockControl = "curtainCallUnlockSeconds";

// The season whose window holds `now`; nothing between seasons.
std::optional<int64_t> RunningSeason(engine::DateTime now);

// The operator's hands on a season's rows, for the played scripts: the player's points, a rank
// the player takes among the seeded players (by points one above the row of that rank, or the
// last place), or the player's row removed. An error text, or nothing.
std::optional<std::string> SetPoints(LocalDatabase& db, const std::string& gamerId, int64_t season,
                                     int64_t points, engine::DateTime now);
std::optional<std::string> SetRank(LocalDatabase& db, const std::string& gamerId, int64_t season,
                                   int64_t rank, engine::DateTime now);
void RemoveRow(LocalDatabase& db, const std::string& gamerId, int64_t season);
// Whether the player settled that season through "/curtaincall/resetLastSeasonData".
bool HasSettled(LocalDatabase& db, const std::string& gamerId, int64_t season);

}  // namespace curtain_call
}  // namespace cb::local
