#include "driver/content_check_tour.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/settings/languages.h"
#include "driver/bench/scratch_folder.h"
#include "driver/driver.h"
#include "driver/script.h"

extern char** environ;

namespace driver {

namespace {

// A player who holds much, so that the screens show long names, full lists and large numbers, and
// who belongs to a guild, as such a player does: the guild's screens show its members and records,
// and the gift boxes that members sent and one of the player's own, not the empty boxes that no
// member sees. The guild comes with the next launch, as it does for a player who joined on another
// device.
constexpr std::string_view kTour =
    "account late\nwait 4\nwait gone LayerTutorial/LoadingUI 5\nserver guild join Ironclad\n"
    "server guild botGift\ngive ClanGiftEpic 1\nrelaunch\nwait TitleScene/TapToStart 20\ntour strict\n";

// This program as `--check-tour LANGUAGE --data FOLDER`, its findings' lines left out of the
// output (the failure that names them goes to standard error); none when it could not start.
std::optional<pid_t> StartTour(std::string_view language, const std::filesystem::path& folder) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string flag = "--check-tour", code(language), dataFlag = "--data", data = folder.string();
    char* argv[] = {program.data(), flag.data(), code.data(), dataFlag.data(), data.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return std::nullopt;
    return child;
}

}  // namespace

int RunTourChecks() {
    struct Running {
        std::string_view language;
        std::unique_ptr<ScratchFolder> folder;
        std::optional<pid_t> child;
    };
    std::vector<Running> tours;
    for (const cb::Language& language : cb::Languages::kAll) {
        auto folder = std::make_unique<ScratchFolder>(std::string("tour-") + std::string(language.code));
        const std::optional<pid_t> child = StartTour(language.code, folder->Path());
        tours.push_back({language.code, std::move(folder), child});
    }
    int failed = 0;
    for (Running& tour : tours) {
        int status = 0;
        const bool passed = tour.child && waitpid(*tour.child, &status, 0) == *tour.child &&
                            WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (passed) continue;
        ++failed;
        std::fprintf(stderr, "the screens' tour in %.*s found faults on its screens (above)\n",
                     static_cast<int>(tour.language.size()), tour.language.data());
    }
    return failed;
}

int RunTourCheck(std::string_view language, const std::filesystem::path& dataFolder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    DriverOptions options;
    options.launch.dataFolder = dataFolder.string();
    options.language = std::string(language);
    options.shots = dataFolder / "shots";
    Driver driver(options);
    std::string error;
    const int status = driver.Run(ParseScript(kTour, &error));
    return status == 0 ? driver.End() : status;
}

}  // namespace driver
