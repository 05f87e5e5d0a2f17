#include "engine/assets/content_fault.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {

std::string ContentFault::ToString() const {
    return line > 0 ? fmt::format("{}:{}: {}", file, line, message) : fmt::format("{}: {}", file, message);
}

void LogContentFaults(const std::vector<ContentFault>& faults) {
    for (const ContentFault& fault : faults) Log::Error("{}", fault.ToString());
}

}  // namespace engine
