// The HalfAnniversary edition as the other families need it.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/values/date_time.h"

namespace cb::local {

class LocalDatabase;

// The number of the clock's edition (n + 1 of "ha_{n+1}"), the key of its list of draws; between
// editions the one that ended.
std::optional<int64_t> HalfAnniversaryEditionNumber(LocalDatabase& db, engine::DateTime now);

}  // namespace cb::local
