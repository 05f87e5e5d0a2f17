#include "core/managers/unbuilt.h"

#include <set>
#include <utility>

#include "engine/log/log.h"

namespace cb::detail {

void NoteUnbuilt(const char* feature, const char* function) {
    // Keyed by the two texts' addresses (a literal and a function's name, each of one place).
    static std::set<std::pair<const char*, const char*>> noted;
    if (noted.emplace(feature, function).second)
        engine::Log::Debug("{}: {} is not built yet", feature, function);
}

}  // namespace cb::detail
