#include "engine/assets/content_fault.h"

#include <fmt/format.h>

#include <mutex>
#include <set>

#include "engine/log/log.h"

namespace engine {

std::string_view KeptFileName(std::string_view file) {
    static std::mutex mutex;
    // Never destroyed: places in other statics may name a file while they are torn down.
    static auto* names = new std::set<std::string, std::less<>>;
    std::lock_guard lock(mutex);
    auto found = names->find(file);
    if (found == names->end()) found = names->emplace(file).first;
    return *found;
}

std::string ContentFault::ToString() const {
    return line > 0 ? fmt::format("{}:{}: {}", file, line, message) : fmt::format("{}: {}", file, message);
}

void LogContentFaults(const std::vector<ContentFault>& faults) {
    for (const ContentFault& fault : faults) Log::Error("{}", fault.ToString());
}

}  // namespace engine
