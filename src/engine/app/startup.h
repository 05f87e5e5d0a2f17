// Work that runs once when the application starts, on its first frame, before any scene is built:
// features register it from their own .cpp.
//
//     static const engine::StartupRegistration kBroker("message broker host", &CreateBrokerHost);
#pragma once
#include <functional>
#include <string_view>

namespace engine {

class Startup {
public:
    static void Add(std::string_view name, std::function<void()> run);
    // Runs every registered piece of work, in registration order; the App calls it.
    static void RunAll();
};

struct StartupRegistration {
    StartupRegistration(std::string_view name, std::function<void()> run) {
        Startup::Add(name, std::move(run));
    }
};

}  // namespace engine
