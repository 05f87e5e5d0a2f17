#include "core/managers/unbuilt.h"

#include <set>
#include <utility>

#include "engine/log/log.h"

namespace cb::detail {

void NoteUnbuilt(const char* feature, const char* function) {
    // Keyed by the two texts' addresses (a literal and a function's name, each of one place), so
    // that a call on every hit allocates nothing after its first.
    static std::set<std::pair<const char*, const char*>> noted;
    // A call made on every hit asks again and again in a row: the last key noted answers first.
    static std::pair<const char*, const char*> last{nullptr, nullptr};
    const std::pair key{feature, function};
    if (key == last) return;
    last = key;
    if (noted.contains(key)) return;  // an emplace would make its node before it found the key
    noted.insert(key);
    engine::Log::Debug("{}: {} is not built yet", feature, function);
}

}  // namespace cb::detail
