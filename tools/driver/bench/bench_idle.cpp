// The lobby left alone: the share of one core that the game takes while the player only looks at
// it, its frames paced in real time by the game's own loop and drawn as a window's are.
#include <sys/resource.h>

#include "app/game_host.h"
#include "driver/bench/bench.h"
#include "driver/script.h"
#include "engine/app/clock.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"

namespace driver {

namespace {

// The lobby's own entrance (its tweens, the popups it puts up by itself) has ended by then.
constexpr double kSettleSeconds = 5;
constexpr double kMeasuredSeconds = 10;

// Processor seconds of every thread of the process so far: the game's, the local server's and the
// graphics driver's.
double ProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

bool MeasureLobbyIdle(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    std::string error;
    if (driver.Run(ParseScript("account late\nprompts answer\n", &error)) != 0) return false;
    driver.Frames(Driver::FramesFor(kSettleSeconds));
    coilbreak::GameHost& game = driver.Host();
    // Every frame fills the window's pixels, as the game's own do; a driven run fills only those
    // it shoots.
    game.GetGraphics().GetRenderer().windowOnlyForShots = false;
    // Left alone from now on: the screen takes up its idle pace before the measure begins.
    game.RunFor(coilbreak::IdlePace::kIdleAfterSeconds + 1);
    engine::SteadyClock realTime;
    const double wallStart = realTime.Now(), processorStart = ProcessorSeconds();
    game.RunFor(kMeasuredSeconds);
    const double wall = realTime.Now() - wallStart;
    PrintFigure("lobby_idle_cpu_percent", (ProcessorSeconds() - processorStart) / wall * 100);
    return true;
}

}  // namespace driver
