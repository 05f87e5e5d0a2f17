// What the seeded players of the weekly boards are worked out from, so that a season brings the
// same rivals and the same runs on every start of the server: a stable hash of a text (a season,
// an id, a day) and the Friday 00:00 UTC on which the week's season began.
#pragma once
#include <cstdint>
#include <string_view>

#include "engine/values/date_time.h"

namespace cb::local {

// FNV-1a of `text`; a `salt` moves the whole series, for a second roll of the same text.
inline uint64_t SeedHash(std::string_view text, uint64_t salt = 0) {
    uint64_t hash = 1469598103934665603ull ^ salt;
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// Whole days since the Friday that began the week (Friday to Thursday) of `now`: 0 on a Friday.
inline int DaysSinceFriday(engine::DateTime now) {
    constexpr int kDaysPerWeek = 7;
    constexpr int kFriday = static_cast<int>(engine::DayOfWeek::Friday);
    return (static_cast<int>(now.WeekDay()) - kFriday + kDaysPerWeek) % kDaysPerWeek;
}

// The Friday 00:00 UTC that began the week of `now`.
inline engine::DateTime WeekStartingFriday(engine::DateTime now) {
    return now.Date().AddDays(-DaysSinceFriday(now));
}

}  // namespace cb::local
