// tour [NAME ...]: opens every registered screen (or only the named ones) in name order with sample
// parameters, lets its entrance play, shoots it as tour_NAME and closes it again; fails naming the
// screens that did not open.
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "driver/driver.h"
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

constexpr double kEntranceSeconds = 1.0;
constexpr double kCloseSeconds = 0.5;
constexpr double kSettleSeconds = 0.5;
constexpr int kSettleRounds = 20;
constexpr int kQuietRounds = 2;

bool PopupsStandOrWait(cb::UIManager& ui) {
    return ui.HasPopupOpen() || ui.QueuedPopupCount() > 0 || ui.IsProcessingPopupQueue();
}

// Popups that the game puts up by itself (the lobby's level-up and review prompts, one that a
// screen's closing brings back) would stand in front of the next screens: they go first, until
// the lobby stays quiet for a moment.
void CloseStrayPopups(Driver& driver, cb::UIManager& ui, int quietRounds) {
    for (int round = 0, quiet = 0; round < kSettleRounds && quiet < quietRounds; ++round) {
        if (PopupsStandOrWait(ui)) {
            quiet = 0;
            ui.ClearPopupQueue();
            ui.HideAllPopups().Forget();
        } else {
            ++quiet;
        }
        driver.Frames(Driver::FramesFor(kSettleSeconds));
    }
}

void ShootScreen(Driver& driver, const std::string& name) {
    std::filesystem::path path = driver.ShotPath("tour_" + name);
    std::filesystem::remove(path);
    driver.Host().GetGraphics().GetRenderer().RequestScreenshot(path.string());
    driver.Frames(1);
}

void Tour(Driver& driver, const StepArgs& args) {
    std::vector<std::string> unopened;
    if (engine::Ref<cb::UIManager> ui = cb::UIManager::Find()) CloseStrayPopups(driver, *ui, kQuietRounds);
    for (const std::string& name : cb::ScreenRegistry::Names()) {
        // A screen type that only other templates carry (a base of several screens) has no
        // template of its own to open.
        if (!engine::TemplateLibrary::Main().Has(name)) continue;
        if (!args.empty() && std::find(args.begin(), args.end(), name) == args.end()) continue;
        engine::Ref<cb::UIManager> ui = cb::UIManager::Find();
        if (!ui) throw StepFailed("the screen manager is not running");
        if (PopupsStandOrWait(*ui)) CloseStrayPopups(driver, *ui, 1);
        const TourSample* sample = FindTourSample(name);
        cb::UIBase* screen = cb::ScreenRegistry::ShowByName(name, sample ? sample->params() : cb::UIParams{});
        if (!screen) {
            unopened.push_back(name);
            continue;
        }
        engine::Ref<cb::UIBase> held(screen);
        if (sample && sample->opened) sample->opened(*screen);
        driver.Frames(Driver::FramesFor(kEntranceSeconds));
        ShootScreen(driver, name);
        if (held) ui->Hide(held.Get());
        driver.Frames(Driver::FramesFor(kCloseSeconds));
    }
    if (!unopened.empty()) {
        std::string names;
        for (const std::string& name : unopened) names += (names.empty() ? "" : ", ") + name;
        throw StepFailed(fmt::format("{} screens did not open: {}", unopened.size(), names));
    }
}

const StepRegistration kTour(
    "tour", "tour [NAME ...] (every registered screen, or the named ones, shot as tour_NAME)", 0, SIZE_MAX,
    &Tour);

}  // namespace

}  // namespace driver
