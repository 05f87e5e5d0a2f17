// What the driver and the development controls ask of the guilds' bots.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

namespace guild {

// One development action on the signed-in player's guild life: "join" (into the guild named),
// "kick" (his leader kicks him), "botApply", "botChat", "botGift" (a bot of his guild acts now) or
// "tick" (every bot's due deeds now). Answers why it could not, or nothing when done.
std::optional<std::string> DevGuildAction(LocalDatabase& db, const std::string& gamerId,
                                          std::string_view action, std::string_view guildName,
                                          engine::DateTime now, uint64_t seed);

// When the gift season running at `now` ends: gift seasons are 28-day periods from the first
// Monday of 2024.
engine::DateTime GiftSeasonEndUtc(engine::DateTime now);

// Today's progress the server holds of the player's guild quest of a condition; 0 without one.
int64_t QuestProgressOf(LocalDatabase& db, const std::string& gamerId, int condition, engine::DateTime now);

}  // namespace guild
}  // namespace cb::local
