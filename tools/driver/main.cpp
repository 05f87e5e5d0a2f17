// The driver: plays the real game from a script without a display, or checks the content.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/process_end.h"
#include "driver/bench/bench.h"
#include "driver/content_check.h"
#include "driver/content_check_tour.h"
#include "driver/driver.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/device/atomic_file.h"

namespace {

// With the steps' own lines, this is the driver's --help. ./drive --help asks a driver built already
// for it, or shows the copy tools/driver/drive_usage.txt in a tree not built yet; after changing a
// step, write the copy anew with `build/dev/coilbreak-drive --help > tools/driver/drive_usage.txt`.
constexpr const char* kUsage =
    "Usage: ./drive [--data DIR] [--seed N] [--lang CODE] [--shots DIR] [--server URL] [--window] SCRIPT|-\n"
    "       ./drive --check\n"
    "       ./drive --bench [battle|raid|duel|screens|launch|memory|server|idle]\n"
    "Plays SCRIPT (or standard input) on a fixed 60 Hz step; exits non-zero naming the line of a failed\n"
    "step, a logged error, a missing asset or a missing text. --check loads every asset and builds\n"
    "every template instead. --bench measures speed and memory on the release build and prints one\n"
    "\"name value\" a line (docs/performance.md); naming a measure runs that one alone. The steps:\n";

struct Command {
    driver::DriverOptions options;
    std::string script;
    bool check = false;
    bool bench = false;
    std::string benchMeasure;  // the one measure that --bench runs, or all of them
    std::string benchPart;     // a measure in a process of its own, as --bench starts it
    std::string checkTour;     // the content check's tour of one language, as --check starts it
    bool help = false;
};

bool TakeValue(const std::vector<std::string_view>& args, size_t& i, std::string& out) {
    if (i + 1 >= args.size()) return false;
    out = std::string(args[++i]);
    return true;
}

// --seed, --lang or --shots at args[i], with its value; false with the error when that is missing or
// no number.
bool TakeRunValue(const std::vector<std::string_view>& args, size_t& i, driver::DriverOptions& options,
                  std::string* error) {
    const std::string_view arg = args[i];
    std::string value;
    if (!TakeValue(args, i, value)) {
        *error = std::string(arg) + " needs a value.";
        return false;
    }
    if (arg == "--seed") {
        char* end = nullptr;
        options.seed = std::strtoull(value.c_str(), &end, 10);
        if (value.empty() || *end) {
            *error = "--seed needs a whole number.";
            return false;
        }
    } else if (arg == "--lang") {
        options.language = value;
    } else {
        options.shots = value;
    }
    return true;
}

std::optional<Command> ParseCommand(const std::vector<std::string_view>& args, std::string* error) {
    Command command;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        error->clear();
        if (arg == "--help" || arg == "-h") {
            command.help = true;
        } else if (arg == "--check") {
            command.check = true;
        } else if (arg == "--bench") {
            command.bench = true;
        } else if (arg == "--bench-part") {
            if (!TakeValue(args, i, command.benchPart)) {
                *error = "--bench-part needs a value.";
                return std::nullopt;
            }
        } else if (arg == "--check-tour") {
            if (!TakeValue(args, i, command.checkTour)) {
                *error = "--check-tour needs a language.";
                return std::nullopt;
            }
        } else if (arg == "--window") {
            command.options.window = true;
        } else if (arg == "--seed" || arg == "--lang" || arg == "--shots") {
            if (!TakeRunValue(args, i, command.options, error)) return std::nullopt;
        } else if (coilbreak::TakeSharedOption(args, i, command.options.launch, error)) {
        } else if (!error->empty()) {
            return std::nullopt;
        } else if (command.bench && command.benchMeasure.empty() && arg[0] != '-') {
            command.benchMeasure = std::string(arg);
        } else if (command.script.empty() && (arg == "-" || arg[0] != '-')) {
            command.script = std::string(arg);
        } else {
            *error = "Unknown option " + std::string(arg) + "; ./drive --help lists the options.";
            return std::nullopt;
        }
    }
    if (!command.help && !command.check && !command.bench && command.benchPart.empty() &&
        command.checkTour.empty() && command.script.empty()) {
        *error = "Name a script (or - for standard input); ./drive --help says more.";
        return std::nullopt;
    }
    return command;
}

std::optional<std::string> ReadScriptText(const std::string& name) {
    if (name != "-") return engine::ReadWholeFile(name);
    std::stringstream text;
    text << std::cin.rdbuf();
    return text.str();
}

// The measures asked for, or the one part a measure runs in a child of its own, on the release
// build without a display or a sound device: their status.
int RunBenchCommand(const Command& command) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return command.bench ? driver::RunBench(command.benchMeasure)
                         : driver::RunBenchPart(command.benchPart, command.options.launch.dataFolder);
}

// The script's lines; nothing, said on standard error, when it cannot be read or has a line that
// is no step.
std::optional<std::vector<driver::ScriptLine>> ReadScript(const std::string& name) {
    std::optional<std::string> text = ReadScriptText(name);
    if (!text) {
        std::fprintf(stderr, "Cannot read the script %s.\n", name.c_str());
        return std::nullopt;
    }
    std::string error;
    std::vector<driver::ScriptLine> lines = driver::ParseScript(*text, &error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), error.c_str());
        return std::nullopt;
    }
    return lines;
}

// The lines played on a driven game, without a display unless a real window was asked for: the
// status of the run, or of its end.
int Play(const driver::DriverOptions& options, const std::vector<driver::ScriptLine>& lines) {
    if (!options.window) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    driver::Driver driver(options);
    const int status = driver.Run(lines);
    return status == 0 ? driver.End() : status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    std::string error;
    std::optional<Command> command = ParseCommand(args, &error);
    if (!command) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (command->help) {
        std::printf("%s%s", kUsage, driver::StepRegistry::Get().Describe().c_str());
        return 0;
    }
    if (command->check) coilbreak::EndProcess(driver::RunContentCheck());
    if (!command->checkTour.empty())
        coilbreak::EndProcess(driver::RunTourCheck(command->checkTour, command->options.launch.dataFolder));
    if (command->bench || !command->benchPart.empty()) coilbreak::EndProcess(RunBenchCommand(*command));
    std::optional<std::vector<driver::ScriptLine>> lines = ReadScript(command->script);
    if (!lines) return 2;
    command->options.script = command->script;
    coilbreak::EndProcess(Play(command->options, *lines));
}
