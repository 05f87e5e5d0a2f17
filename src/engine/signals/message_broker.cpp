/*
 * Collects one clear function per message type in use, so that Clear can empty channels whose
 * types it cannot name.
 */
#include "engine/signals/message_broker.h"

#include <vector>

#include "engine/app/reset_registry.h"

namespace engine {

namespace {
// Built on first call, so static initialisers elsewhere may already add to it.
std::vector<void (*)()>& Clearers() {
    static std::vector<void (*)()> clearers;
    return clearers;
}

const ResetRegistration kClearBroker("message broker", [] { MessageBroker::Clear(); });
}  // namespace

void MessageBroker::AddClearer(void (*clear)()) { Clearers().push_back(clear); }

void MessageBroker::Clear() {
    for (auto clear : Clearers()) clear();
}

}  // namespace engine
