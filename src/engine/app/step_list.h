// A named list of functions run in registration order, each guarded so that one failing step is
// logged and the rest still run. The start-up work and the game-state resets are both one.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StepList {
public:
    void Add(std::string_view name, std::function<void()> step);
    // `what` names the list in a failing step's log line ("Start-up", "Reset").
    void RunAll(std::string_view what);
    std::size_t Count() const { return steps_.size(); }

private:
    struct Step {
        std::string name;
        std::function<void()> run;
    };
    std::vector<Step> steps_;
};

}  // namespace engine
