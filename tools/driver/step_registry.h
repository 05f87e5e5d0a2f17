// The driver's steps by name. Each feature adds its own steps from its own file:
//
//     static const driver::StepRegistration kTap("tap", "tap SCREEN[/NAME]", 1, 1, &Tap);
//
// A step runs frames through the Driver until it is done, and throws StepFailed to stop the
// script; the driver then names the line.
#pragma once
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace driver {

class Driver;

using StepArgs = std::vector<std::string>;
using StepRun = std::function<void(Driver&, const StepArgs&)>;

class StepFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number argument; throws StepFailed naming the word when it is none.
double ParseNumber(const std::string& word);

// Another step, run as a script line would run it.
void RunStep(Driver& driver, std::string_view name, const StepArgs& args);

// Past the title as a player taps through it, unless the lobby is already up.
void SignIn(Driver& driver);

struct Step {
    std::string usage;
    size_t minArgs = 0;
    size_t maxArgs = 0;  // SIZE_MAX for any number
    StepRun run;
};

class StepRegistry {
public:
    static StepRegistry& Get();
    void Add(std::string name, Step step);
    const Step* Find(std::string_view name) const;
    // Every step's usage line, sorted by name.
    std::string Describe() const;

private:
    std::map<std::string, Step, std::less<>> steps_;
};

struct StepRegistration {
    StepRegistration(std::string name, std::string usage, size_t minArgs, size_t maxArgs, StepRun run) {
        StepRegistry::Get().Add(std::move(name), Step{std::move(usage), minArgs, maxArgs, std::move(run)});
    }
};

}  // namespace driver
