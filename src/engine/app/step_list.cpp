#include "engine/app/step_list.h"

#include "engine/log/log.h"

namespace engine {

void StepList::Add(std::string_view name, std::function<void()> step) {
    steps_.push_back({std::string(name), std::move(step)});
}

void StepList::RunAll(std::string_view what) {
    // Index walk: a step may register another, which then runs too.
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        try {
            steps_[i].run();
        } catch (const std::exception& e) {
            Log::Error("{} step '{}' failed: {}", what, steps_[i].name, e.what());
        }
    }
}

}  // namespace engine
