/*
 * Keeps a count of failures still owed per manager name, which TakeFailure uses up one at a time.
 */
#include "core/managers/startup_faults.h"

#include <map>

#include "engine/app/reset_registry.h"

namespace cb {
namespace {

engine::Resettable<std::map<std::string, int, std::less<>>> s_faults("start-up faults");

}  // namespace

// A new count replaces the old one: 2 and then 1 leaves 1, not 3.
void StartupFaults::FailInitializations(std::string name, int count) { (*s_faults)[std::move(name)] = count; }

bool StartupFaults::TakeFailure(std::string_view name) {
    auto found = s_faults->find(name);
    if (found == s_faults->end() || found->second <= 0) return false;
    --found->second;
    return true;
}

}  // namespace cb
