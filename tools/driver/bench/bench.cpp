#include "driver/bench/bench.h"

#include "driver/bench/late_world.h"
#include "driver/bench/scratch_folder.h"
#include "driver/script.h"
#include "driver/step_registry.h"

#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>

extern char** environ;

namespace driver {

namespace {

// The line a launch child prints the moment the game says its managers are up.
constexpr std::string_view kLaunchMark = "ManagersInitialized";

// This program started again as `--bench-part PART --data FOLDER`, printing into the pipe `out`
// (whose reading end it does not hold), with no signal blocked; nothing when it could not start.
std::optional<pid_t> SpawnPart(std::string_view part, const std::filesystem::path& dataFolder,
                               const int (&out)[2]) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The bench's own stop takes its signals in a thread of its own; the child hears them itself.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string partText(part), folder = dataFolder.string();
    std::string partFlag = "--bench-part", dataFlag = "--data";
    char* argv[] = {program.data(),  partFlag.data(), partText.data(),
                    dataFlag.data(), folder.data(),   nullptr};
    pid_t child = 0;
    int spawned = posix_spawn(&child, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) return std::nullopt;
    return child;
}

// Each line of the stream to its end, handed to `line` without its line end.
void ReadLines(FILE* reading, const std::function<void(std::string_view)>& line) {
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, reading)) {
        std::string_view text(buffer);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        line(text);
    }
}

// Runs this program again as `--bench-part PART --data FOLDER` and hands each line it prints to
// `line`; the child's exit status, or -1 when it could not start.
int RunChild(std::string_view part, const std::filesystem::path& dataFolder,
             const std::function<void(std::string_view)>& line) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const std::optional<pid_t> child = SpawnPart(part, dataFolder, out);
    close(out[1]);
    if (!child) {
        close(out[0]);
        return -1;
    }
    MeasuringChild(*child);
    FILE* reading = fdopen(out[0], "r");
    ReadLines(reading, line);
    std::fclose(reading);
    int status = 0;
    waitpid(*child, &status, 0);
    MeasuringChild(0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// From starting the process to the game's word that its managers are up, on a data folder that
// already holds an account (the screens' one): the launch a returning player waits through.
bool MeasureLaunch(const std::filesystem::path& dataFolder) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    double launchMs = -1;
    int status = RunChild("launch", dataFolder, [&](std::string_view line) {
        if (line == kLaunchMark && launchMs < 0)
            launchMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    });
    if (status != 0 || launchMs < 0) {
        std::fprintf(stderr, "bench: the launch did not report its managers (status %d)\n", status);
        return false;
    }
    PrintFigure("launch_ms", launchMs);
    return true;
}

// The memory measures print their own figures: the child's lines are passed on.
bool MeasureMemory(const std::filesystem::path& dataFolder) {
    int status = RunChild("memory", dataFolder, [](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
    if (status != 0) std::fprintf(stderr, "bench: the memory run failed (status %d)\n", status);
    return status == 0;
}

}  // namespace

DriverOptions BenchRunOptions(const std::filesystem::path& dataFolder) {
    DriverOptions options;
    options.launch.dataFolder = dataFolder.string();
    options.shots = dataFolder / "shots";
    return options;
}

const std::string_view kRelaunchedToTheLobby = R"(relaunch
wait TitleScene/TapToStart 20
wait gone LayerServerLoading/ServerLoadingPopupUI 10
tap TitleScene/TapArea
wait LayerUI/LobbyMainUI 10
wait gone LayerTutorial/LoadingUI 5
wait settled
wait gone LayerServerLoading/ServerLoadingPopupUI 5
)";

void RunSteps(Driver& driver, std::string_view lines) {
    std::string error;
    for (const ScriptLine& line : ParseScript(lines, &error)) {
        const Step* step = StepRegistry::Get().Find(line.words[0]);
        if (!step) throw StepFailed(fmt::format("no step {}", line.words[0]));
        step->run(driver, StepArgs(line.words.begin() + 1, line.words.end()));
    }
    if (!error.empty()) throw StepFailed(error);
}

// Linux's accounts of the process, /proc/self/status: "VmRSS:   1234 kB".
namespace {
double StatusMb(std::string_view field) {
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, status)) {
        std::string_view text(line);
        if (text.substr(0, field.size()) == field && text.size() > field.size() &&
            text[field.size()] == ':') {
            kilobytes = std::strtod(line + field.size() + 1, nullptr);
            break;
        }
    }
    std::fclose(status);
    return kilobytes / 1024;
}
}  // namespace

double ResidentMb() { return StatusMb("VmRSS"); }
double PeakResidentMb() { return StatusMb("VmHWM"); }

void PrintFigure(std::string_view name, double value) {
    std::printf("%.*s %s\n", static_cast<int>(name.size()), name.data(),
                fmt::format("{:.2f}", value).c_str());
    std::fflush(stdout);
}

int RunBench(std::string_view only) {
    constexpr std::string_view kMeasures[] = {"battle", "raid",   "duel",   "screens",
                                              "launch", "memory", "server", "idle"};
    if (!only.empty() && std::find(std::begin(kMeasures), std::end(kMeasures), only) == std::end(kMeasures)) {
        std::fprintf(stderr,
                     "bench: no measure %.*s (battle, raid, duel, screens, launch, memory, server, idle)\n",
                     static_cast<int>(only.size()), only.data());
        return 2;
    }
    StopCleanlyOnSignals();
    auto wanted = [&](std::string_view measure) { return only.empty() || only == measure; };
    bool ran = true;
    if (wanted("battle")) {
        ScratchFolder battle("battle");
        ran &= MeasureBattle(battle.Path());
    }
    if (wanted("raid")) {
        ScratchFolder raid("raid");
        ran &= MeasureRaid(raid.Path());
    }
    if (wanted("duel")) {
        ScratchFolder duel("duel");
        ran &= MeasureDuel(duel.Path());
    }
    if (wanted("screens") || wanted("launch")) {
        // The launch is a returning player's: it starts on the account that the screens' run made.
        ScratchFolder screens("screens");
        if (wanted("screens"))
            ran &= MeasureScreens(screens.Path());
        else
            ran &= MakeTheLateWorld(screens.Path());
        if (wanted("launch")) ran &= MeasureLaunch(screens.Path());
    }
    if (wanted("memory")) {
        ScratchFolder memory("memory");
        ran &= MeasureMemory(memory.Path());
    }
    if (wanted("server")) {
        ran &= MeasureServer();
        ran &= MeasureServerStore();
    }
    if (wanted("idle")) {
        ScratchFolder idle("idle");
        ran &= MeasureLobbyIdle(idle.Path());
    }
    return ran ? 0 : 1;
}

int RunBenchPart(std::string_view part, const std::filesystem::path& dataFolder) {
    if (part == "launch") return MeasureLaunchInChild(dataFolder, kLaunchMark);
    if (part == "memory") return MeasureMemoryInChild(dataFolder);
    std::fprintf(stderr, "bench: no part %.*s\n", static_cast<int>(part.size()), part.data());
    return 2;
}

}  // namespace driver
