// Every registered screen opened on the late account's lobby, its world at its fullest, as the tour opens it
// (its sample parameters, what its callers do right after), timed from the call that shows it to the end of
// the frame that first lays it out and lists it for drawing: the worst of them.
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/bench/bench.h"
#include "driver/bench/late_world.h"
#include "driver/bench/mode_row.h"
#include "driver/running_service.h"
#include "driver/script.h"
#include "driver/step_registry.h"
#include "driver/tour_samples.h"
#include "engine/render/graphics.h"
#include "engine/render/renderer.h"
#include "engine/templates/template_library.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kEntranceSeconds = 0.5;
constexpr double kCloseSeconds = 0.5;
constexpr size_t kSlowestListed = 8;  // named on standard error, slowest first

// The milliseconds from asking for the screen to the end of its first frame, as the tour's sample
// of it opens it; it is then let come in and closed again. Nothing for a screen without a template,
// or one that nothing the account holds opens.
std::optional<double> TimeOpening(Driver& driver, const std::string& name) {
    if (!engine::TemplateLibrary::Main().Has(name)) return std::nullopt;
    cb::UIManager& ui = RunningScreens();
    CloseStrayPopups(driver);
    const TourSample* sample = FindTourSample(name);
    const std::optional<cb::UIParams> params = sample ? sample->params() : cb::UIParams{};
    if (!params) return std::nullopt;
    const auto start = std::chrono::steady_clock::now();
    cb::UIBase* screen = cb::ScreenRegistry::ShowByName(name, *params);
    if (!screen) return std::nullopt;
    engine::Ref<cb::UIBase> held(screen);
    if (sample && sample->opened) sample->opened(*screen);
    driver.Frames(1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    driver.Frames(Driver::FramesFor(kEntranceSeconds));
    if (held) ui.Hide(held.Get());
    driver.Frames(Driver::FramesFor(kCloseSeconds));
    return ms;
}

// The slowest openings, slowest first, of those sorted so.
void SaySlowest(const std::vector<std::pair<double, std::string>>& opened) {
    std::string slowest;
    for (size_t i = 0; i < opened.size() && i < kSlowestListed; ++i)
        slowest += fmt::format("{}{} {:.1f} ms", i ? ", " : "", opened[i].second, opened[i].first);
    std::fprintf(stderr, "bench: the slowest screens to open: %s\n", slowest.c_str());
}

}  // namespace

bool MeasureScreens(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    if (!StartOnTheLateWorld(driver)) return false;
    engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
    renderer.drawing = false;
    std::vector<std::pair<double, std::string>> opened;  // milliseconds, screen
    try {
        for (const std::string& name : cb::ScreenRegistry::Names())
            if (std::optional<double> ms = TimeOpening(driver, name)) opened.emplace_back(*ms, name);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench: the screens: %s\n", e.what());
        return false;
    }
    renderer.drawing = true;
    if (opened.empty()) {
        std::fprintf(stderr, "bench: no screen opened\n");
        return false;
    }
    std::sort(opened.begin(), opened.end(), std::greater<>());
    SaySlowest(opened);
    PrintFigure("screen_open_worst_ms", opened.front().first);
    return true;
}

}  // namespace driver
