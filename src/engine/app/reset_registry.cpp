/*
 * Forwards to one step list, built on first use so that static initialisers elsewhere can register
 * in whatever order they run.
 */
#include "engine/app/reset_registry.h"

#include "engine/app/step_list.h"

namespace engine {

namespace {
StepList& Steps() {
    static StepList steps;
    return steps;
}
}  // namespace

void ResetRegistry::Add(std::string_view name, std::function<void()> reset) {
    Steps().Add(name, std::move(reset));
}

void ResetRegistry::ResetAll() { Steps().RunAll("Reset"); }

std::size_t ResetRegistry::Count() { return Steps().Count(); }

}  // namespace engine
