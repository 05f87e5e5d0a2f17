/*
 * Holds the steps by name in one shared map, where RunStep looks them up.
 */
#include "driver/step_registry.h"

#include <fmt/format.h>

namespace driver {

double ParseNumber(const std::string& word) {
    try {
        size_t used = 0;
        double value = std::stod(word, &used);
        // stod stops at the first character it cannot use: "12x" gives used 2 of 3 and reaches the
        // throw.
        if (used == word.size()) return value;
    } catch (const std::exception&) {
    }
    throw StepFailed(fmt::format("{} is not a number", word));
}

StepRegistry& StepRegistry::Get() {
    // Built on first use, so static registrations work in whatever order files initialize.
    static StepRegistry registry;
    return registry;
}

void StepRegistry::Add(std::string name, Step step) { steps_[std::move(name)] = std::move(step); }

const Step* StepRegistry::Find(std::string_view name) const {
    auto found = steps_.find(name);
    return found == steps_.end() ? nullptr : &found->second;
}

void RunStep(Driver& driver, std::string_view name, const StepArgs& args) {
    const Step* step = StepRegistry::Get().Find(name);
    if (!step) throw StepFailed(fmt::format("the driver has no {} step", name));
    // minArgs and maxArgs are not checked here; callers pass a fitting count.
    step->run(driver, args);
}

std::string StepRegistry::Describe() const {
    std::string text;
    for (const auto& [name, step] : steps_) text += "  " + step.usage + "\n";
    return text;
}

}  // namespace driver
