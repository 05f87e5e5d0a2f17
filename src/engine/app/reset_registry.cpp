#include "engine/app/reset_registry.h"

#include <string>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace {
struct ResetEntry {
    std::string name;
    std::function<void()> reset;
};

std::vector<ResetEntry>& Entries() {
    static std::vector<ResetEntry> entries;
    return entries;
}
}  // namespace

void ResetRegistry::Add(std::string_view name, std::function<void()> reset) {
    Entries().push_back({std::string(name), std::move(reset)});
}

void ResetRegistry::ResetAll() {
    for (auto& entry : Entries()) {
        try {
            entry.reset();
        } catch (const std::exception& e) {
            Log::Error("Resetting {}: {}", entry.name, e.what());
        }
    }
}

std::size_t ResetRegistry::Count() { return Entries().size(); }

}  // namespace engine
