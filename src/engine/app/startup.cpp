/*
 * Forwards to its own step list, built on first use, so that static initialisers can register at
 * once.
 */
#include "engine/app/startup.h"

#include "engine/app/step_list.h"

namespace engine {

namespace {
StepList& Steps() {
    static StepList steps;
    return steps;
}
}  // namespace

void Startup::Add(std::string_view name, std::function<void()> run) { Steps().Add(name, std::move(run)); }

void Startup::RunAll() { Steps().RunAll("Start-up"); }

}  // namespace engine
