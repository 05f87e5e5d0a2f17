// Every registered screen opened on the late account's lobby, as the tour opens it (its sample
// parameters, what its callers do right after), timed from the call that shows it to the end of
// the frame that first lays it out and lists it for drawing: the worst of them.
#include <fmt/format.h>
#include <valgrind/callgrind.h>

#include <cstdlib>
#include <sstream>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "driver/bench/bench.h"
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

// A popup the lobby put up by itself would stand in front of the next screen: it goes first.
void CloseStrayPopups(Driver& driver, cb::UIManager& ui) {
    if (!ui.HasPopupOpen() && ui.QueuedPopupCount() == 0 && !ui.IsProcessingPopupQueue()) return;
    ui.ClearPopupQueue();
    ui.HideAllPopups().Forget();
    driver.Frames(Driver::FramesFor(kCloseSeconds));
}

}  // namespace

bool MeasureScreens(const std::filesystem::path& dataFolder) {
    Driver driver(BenchRunOptions(dataFolder));
    std::string error;
    if (driver.Run(ParseScript("account late\n", &error)) != 0) return false;
    engine::Renderer& renderer = driver.Host().GetGraphics().GetRenderer();
    renderer.drawing = false;
    std::vector<std::pair<double, std::string>> opened;  // milliseconds, screen
    try {
        std::vector<std::string> names = cb::ScreenRegistry::Names();
        if (const char* only = std::getenv("CB_PROBE_SCREENS")) {
            names.clear();
            std::stringstream list(only);
            for (std::string one; std::getline(list, one, ',');) names.push_back(one);
        }
        const int repeat = std::getenv("CB_PROBE_REPEAT") ? std::atoi(std::getenv("CB_PROBE_REPEAT")) : 1;
        const double frameMs = std::getenv("CB_PROBE_FRAME_MS") ? std::atof(std::getenv("CB_PROBE_FRAME_MS")) : 1e9;
        std::vector<std::string> walk;
        for (const std::string& name : names)
            for (int r = 0; r < repeat; ++r) walk.push_back(name);
        for (const std::string& name : walk) {
            if (!engine::TemplateLibrary::Main().Has(name)) continue;
            engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
            if (!ui) throw StepFailed("the screen manager is not running");
            CloseStrayPopups(driver, *ui);
            const TourSample* sample = FindTourSample(name);
            const std::optional<cb::UIParams> params = sample ? sample->params() : cb::UIParams{};
            if (!params) continue;  // nothing the account holds opens it
            if (std::getenv("CB_PROBE_RASTER")) std::fprintf(stderr, "probe: open %s\n", name.c_str());
            CALLGRIND_START_INSTRUMENTATION;
            const auto start = std::chrono::steady_clock::now();
            cb::UIBase* screen = cb::ScreenRegistry::ShowByName(name, *params);
            if (!screen) { CALLGRIND_STOP_INSTRUMENTATION; continue; }
            engine::Ref<cb::UIBase> held(screen);
            if (sample && sample->opened) sample->opened(*screen);
            driver.Frames(1);
            const auto end = std::chrono::steady_clock::now();
            CALLGRIND_STOP_INSTRUMENTATION;
            CALLGRIND_DUMP_STATS_AT(name.c_str());
            const double ms = std::chrono::duration<double, std::milli>(end - start).count();
            opened.emplace_back(ms, name);
            if (std::getenv("CB_PROBE_ENTRANCE_CG")) CALLGRIND_START_INSTRUMENTATION;
            double entrance = 0, worst = 0;
            for (int f = 0; f < Driver::FramesFor(kEntranceSeconds); ++f) {
                const auto a = std::chrono::steady_clock::now();
                driver.Frames(1);
                const double fm = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count();
                entrance += fm, worst = std::max(worst, fm);
                if (fm > frameMs) std::fprintf(stderr, "probe: frame %s %d %.3f ms\n", name.c_str(), f + 1, fm);
                if (std::getenv("CB_PROBE_FRAME_CG")) {
                    const std::string label = name + " frame " + std::to_string(f + 1);
                    CALLGRIND_DUMP_STATS_AT(label.c_str());
                }
            }
            if (std::getenv("CB_PROBE_ENTRANCE_CG")) {
                CALLGRIND_STOP_INSTRUMENTATION;
                CALLGRIND_DUMP_STATS_AT((name + " entrance").c_str());
            }
            std::fprintf(stderr, "probe: %s open %.3f entrance %.3f worst %.3f ms\n", name.c_str(), ms, entrance, worst);
            if (held) ui->Hide(held.Get());
            driver.Frames(Driver::FramesFor(kCloseSeconds));
        }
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
    std::string slowest;
    for (size_t i = 0; i < opened.size() && i < kSlowestListed; ++i)
        slowest += fmt::format("{}{} {:.1f} ms", i ? ", " : "", opened[i].second, opened[i].first);
    std::fprintf(stderr, "bench: the slowest screens to open: %s\n", slowest.c_str());
    PrintFigure("screen_open_worst_ms", opened.front().first);
    return true;
}

}  // namespace driver
