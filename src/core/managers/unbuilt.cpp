#include "core/managers/unbuilt.h"

#include <set>
#include <string>

#include "engine/log/log.h"

namespace cb::detail {

void NoteUnbuilt(const char* feature, const char* function) {
    static std::set<std::string> noted;
    if (noted.insert(std::string(feature) + "::" + function).second)
        engine::Log::Debug("{}: {} is not built yet", feature, function);
}

}  // namespace cb::detail
