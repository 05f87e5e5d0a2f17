// The live events' lists of notable wins, as the development tools reach them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

// Adds `times` wins of rival players to an event's list ("luckyminion") in the event's running
// season, `ageMinutes` old, with the reward as given: a number or a name that no currency has is
// kept, as the tickers must meet them. The reason when nothing was added.
std::optional<std::string> AddRivalWins(LocalDatabase& db, std::string_view list, const std::string& itemId,
                                        int64_t itemCount, double ageMinutes, int times,
                                        engine::DateTime now);

}  // namespace cb::local
