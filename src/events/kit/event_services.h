// How a ticket event's manager holds the services it makes for a season (roulette, quests, ticket
// shop, pass): each made once while it is missing, and disposed and dropped together.
#pragma once
#include <memory>
#include <utility>

namespace cb::event_kit {

// Makes the service when it is missing and initialises it with `args`; whether it was made.
template <class Service, class... Args>
bool EnsureService(std::unique_ptr<Service>& service, Args&&... args) {
    if (service) return false;
    service = std::make_unique<Service>();
    service->Initialize(std::forward<Args>(args)...);
    return true;
}

// Each service that exists is disposed in the order given, then all are dropped in that order.
template <class... Service>
void DisposeServices(std::unique_ptr<Service>&... services) {
    ((services ? services->Dispose() : void()), ...);
    (services.reset(), ...);
}

}  // namespace cb::event_kit
