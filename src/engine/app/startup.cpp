#include "engine/app/startup.h"

#include <string>
#include <vector>

#include "engine/log/log.h"

namespace engine {

namespace {
struct StartupEntry {
    std::string name;
    std::function<void()> run;
};

std::vector<StartupEntry>& Entries() {
    static std::vector<StartupEntry> entries;
    return entries;
}
}  // namespace

void Startup::Add(std::string_view name, std::function<void()> run) {
    Entries().push_back({std::string(name), std::move(run)});
}

void Startup::RunAll() {
    for (auto& entry : Entries()) {
        try {
            entry.run();
        } catch (const std::exception& e) {
            Log::Error("Start-up step '{}' failed: {}", entry.name, e.what());
        }
    }
}

}  // namespace engine
