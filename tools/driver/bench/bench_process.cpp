// The measures that take a process of their own: the launch, from the process's start to the
// managers' word that they are up, and the memory over fifty battles in a row, round the modes.
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/game_host.h"
#include "core/events/event_manager.h"
#include "driver/bench/bench.h"
#include "driver/bench/late_world.h"
#include "driver/bench/mode_row.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace driver {

namespace {

constexpr double kLaunchLimitSeconds = 30;
constexpr int kBattlesInARow = 50;
// Mappings of the graphics driver's own libraries, which a phone's memory figure leaves out too.
constexpr std::string_view kGraphicsDriverLibraries[] = {"libLLVM", "libgallium", "/dri/",    "libEGL",
                                                         "libGLES", "libGLX",     "libGL.",   "libglapi",
                                                         "libgbm",  "libdrm",     "libvulkan"};

bool managersUp = false;

void OnSystemEvent(const std::string& message) {
    if (message == "ManagersInitialized") managersUp = true;
}

bool IsGraphicsDriver(std::string_view path) {
    for (std::string_view library : kGraphicsDriverLibraries)
        if (path.find(library) != std::string_view::npos) return true;
    return false;
}

// Resident megabytes of the graphics driver's libraries, from /proc/self/smaps.
double GraphicsDriverMb() {
    FILE* maps = std::fopen("/proc/self/smaps", "r");
    if (!maps) return 0;
    char line[1024];
    bool driverMapping = false;
    double kilobytes = 0;
    while (std::fgets(line, sizeof line, maps)) {
        std::string_view text(line);
        if (text.substr(0, 4) == "Rss:") {
            if (driverMapping) kilobytes += std::strtod(line + 4, nullptr);
        } else if (!text.empty() && std::isxdigit(static_cast<unsigned char>(text[0])) &&
                   text.find('-') != std::string_view::npos && text.find(' ') > text.find('-')) {
            driverMapping = IsGraphicsDriver(text);
        }
    }
    std::fclose(maps);
    return kilobytes / 1024;
}

}  // namespace

int MeasureLaunchInChild(const std::filesystem::path& dataFolder, std::string_view mark) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    cb::EventManager::Subscribe<std::string>(cb::GameEventType::SystemEvent, &OnSystemEvent);
    coilbreak::HostOptions options{
        .launch = {.dataFolder = dataFolder.string()},
        .headless = true,
        .startScene = std::string(coilbreak::kGameStartScene),
    };
    std::string error;
    std::unique_ptr<coilbreak::GameHost> game = coilbreak::GameHost::Start(options, &error);
    if (!game) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    // The device is left alone, as in the battle's measure: without a display every frame would be
    // filled by the processor, and this loop makes far more of them than a screen's refresh lets
    // through (the driver queued them all and filled them at the first glyph page's upload).
    game->GetGraphics().GetRenderer().drawing = false;
    int frames = 0;
    while (!managersUp &&
           std::chrono::steady_clock::now() - start < std::chrono::duration<double>(kLaunchLimitSeconds)) {
        game->Frame();
        ++frames;
    }
    if (!managersUp) return 1;
    std::fprintf(stderr, "bench: the managers were up after %d frames, %.0f ms after the game was made\n",
                 frames,
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    std::printf("%.*s\n", static_cast<int>(mark.size()), mark.data());
    std::fflush(stdout);
    return 0;
}

int MeasureMemoryInChild(const std::filesystem::path& dataFolder) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Driver driver(BenchRunOptions(dataFolder));
    if (!StartOnTheLateWorld(driver)) return 1;
    std::vector<double> residentAfter;
    try {
        PrepareTheModeRow(driver);
        for (int battle = 0; battle < kBattlesInARow; ++battle) {
            PlayRowBattle(driver, static_cast<size_t>(battle));
            residentAfter.push_back(ResidentMb());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: battle %zu of the row: %s\n", residentAfter.size() + 1, e.what());
        return 1;
    }
    // Each mode's first battle brings what it keeps (its pictures on the atlas pages, its tables):
    // the growth counts from the end of the first round.
    const double counted = residentAfter[ModesInTheRow() - 1];
    PrintFigure("peak_memory_mb", PeakResidentMb() - GraphicsDriverMb());
    PrintFigure("memory_growth_percent", (residentAfter.back() - counted) / counted * 100);
    return 0;
}

}  // namespace driver
