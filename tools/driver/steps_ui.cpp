// Steps that watch the screen framework and the device services as a player sees them: the lobby
// tab bar's selection, a widget in the middle of its animation, notices the operator posts for the
// next login, the battle camera's shakes and fit, and the window's size.
#include <fmt/format.h>

#include <cmath>

#include "core/managers/managers.h"
#include "driver/driver.h"
#include "driver/running_service.h"
#include "driver/step_registry.h"
#include "engine/app/time.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/values/enum_names.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "services/camera/camera_resolution_manager.h"
#include "services/camera/camera_shake_manager.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/loop_grid_view.h"
#include "ui/framework/ui_manager.h"

namespace driver {

namespace {

constexpr double kWatchSeconds = 5;

cb::BottomTabHUD& TabBar() {
    auto ui = cb::UIManager::Find();
    cb::BottomTabHUD* bar = ui ? ui->IsOpened<cb::BottomTabHUD>() : nullptr;
    if (!bar) throw StepFailed("the lobby's tab bar is not open");
    return *bar;
}

// tab TAB [raised]: the bar's current tab is TAB; "raised" also asks for its icon to stand above
// its rest place (the selected look, or the select animation on its way).
void Tab(Driver& driver, const StepArgs& args) {
    auto wanted = engine::ParseEnum<cb::EBottomTabType>(args[0]);
    if (!wanted) throw StepFailed(fmt::format("{} is no tab", args[0]));
    if (args.size() == 2 && args[1] != "raised") throw StepFailed("usage: tab TAB [raised]");
    cb::BottomTabHUD& bar = TabBar();
    if (bar.GetCurrentTab() != *wanted)
        throw StepFailed(fmt::format("the current tab is {}", engine::EnumName(bar.GetCurrentTab())));
    if (args.size() < 2) return;
    for (const auto& tab : bar._bottomTabs) {
        if (!tab || tab->tabType != *wanted) continue;
        engine::RectTransform* icon = tab->IconRect();
        if (!icon || icon->AnchoredPosition().y <= tab->originalIconPosition.y)
            throw StepFailed(fmt::format("the {} tab's icon stands at its rest place", args[0]));
        return;
    }
    throw StepFailed(fmt::format("the bar has no {} tab", args[0]));
}

// scale SCREEN/NAME MIN MAX: the node's scale (across) lies between MIN and MAX; a shot of a widget
// growing in or swelling catches it half-way.
void Scale(Driver& driver, const StepArgs& args) {
    engine::Node* node = driver.FindTarget(args[0]);
    const double low = ParseNumber(args[1]), high = ParseNumber(args[2]);
    const float scale = node->LocalScale().x;
    if (scale < low || scale > high)
        throw StepFailed(
            fmt::format("{} is at scale {:.3f}, not within {} .. {}", args[0], scale, low, high));
}

// grid SCREEN/NAME MAX [FIRST|FIRST+]: the recycling grid there keeps at most MAX row views alive
// (the rows in sight and a margin; the rest wait in its pool) and, when asked, its first shown row
// is FIRST (or FIRST or later).
void Grid(Driver& driver, const StepArgs& args) {
    engine::Node* node = driver.FindTarget(args[0]);
    auto* grid = node->GetComponent<cb::LoopGridView>();
    auto* scroll = node->GetComponent<engine::ScrollView>();
    if (!grid || !scroll || !scroll->content)
        throw StepFailed(fmt::format("{} is no recycling grid", args[0]));
    size_t alive = 0;
    for (engine::Node* row : scroll->content->GetNode()->Children()) alive += row->ActiveSelf();
    const auto most = static_cast<size_t>(ParseNumber(args[1]));
    if (alive > most || grid->ShownItems().size() > most)
        throw StepFailed(
            fmt::format("{} keeps {} row views alive for {} rows", args[0], alive, grid->ItemTotalCount()));
    if (args.size() < 3) return;
    std::string wanted = args[2];
    const bool orLater = !wanted.empty() && wanted.back() == '+';
    if (orLater) wanted.pop_back();
    const int first = static_cast<int>(ParseNumber(wanted));
    const int shown = grid->ShownItems().empty() ? -1 : grid->ShownItems().begin()->first;
    if (shown < 0 || (orLater ? shown < first : shown != first))
        throw StepFailed(fmt::format("{} shows row {} first, not {}", args[0], shown, args[2]));
}

// alert TITLE ...: the operator posts one notice of the alert kind per title; each shows at the
// player's next arrival in the lobby.
void Alert(Driver& driver, const StepArgs& args) {
    cb::local::LocalDatabase& db = RunningServer(driver).Database();
    db.Transaction([&] {
        for (const std::string& title : args)
            db.Prepare(
                  "INSERT INTO notices (notice_type, title, content, start_date, end_date) "
                  "VALUES ('alert', ?, ?, '2020-01-01T00:00:00Z', '2100-01-01T00:00:00Z')")
                .Bind(1, title)
                .Bind(2, fmt::format("{}: read this before your next battle.", title))
                .Run();
    });
}

engine::Camera& MainCamera() {
    auto fitting = cb::Managers::Find<cb::CameraResolutionManager>();
    engine::Camera* camera = fitting ? fitting->MainCamera() : nullptr;
    if (!camera) throw StepFailed("no camera is fitted");
    return *camera;
}

// camera shaking|rest [SECONDS] | camera size N [TOLERANCE]: within the time the battle camera stands
// off its rest place, straight up or down (a shake), or back at rest with no shake running; or the
// fit gave it that half-height in world units (a canvas of whole pixels may miss the reference
// shape by a hair, hence the tolerance).
void CameraStep(Driver& driver, const StepArgs& args) {
    if (args[0] == "size") {
        if (args.size() < 2) throw StepFailed("usage: camera size N [TOLERANCE]");
        const float size = MainCamera().halfHeight;
        const double tolerance = args.size() == 3 ? ParseNumber(args[2]) : 1e-3;
        if (std::abs(size - ParseNumber(args[1])) > tolerance)
            throw StepFailed(fmt::format("the camera's size is {:.4f}", size));
        return;
    }
    if ((args[0] != "shaking" && args[0] != "rest") || args.size() > 2)
        throw StepFailed("usage: camera shaking|rest [SECONDS] | camera size N [TOLERANCE]");
    const bool shaking = args[0] == "shaking";
    const double seconds = args.size() == 2 ? ParseNumber(args[1]) : kWatchSeconds;
    std::string seen = "no shake manager";
    bool done = driver.RunUntil(
        [&] {
            auto shakes = cb::Managers::Find<cb::CameraShakeManager>();
            if (!shakes) return false;
            const engine::Vec2 at = MainCamera().GetNode()->Position();
            const engine::Vec2 rest = shakes->RestPosition();
            seen = fmt::format("the camera at ({:.3f}, {:.3f}), its rest ({:.3f}, {:.3f})", at.x, at.y,
                               rest.x, rest.y);
            const bool off = std::abs(at.y - rest.y) > 1e-4f;
            if (shaking) return off && std::abs(at.x - rest.x) <= 1e-4f;
            return !off && std::abs(at.x - rest.x) <= 1e-4f && !shakes->IsShaking();
        },
        seconds);
    if (!done) throw StepFailed(fmt::format("the camera was never {}: {}", args[0], seen));
}

// set-time-scale SCALE: the game clock runs at SCALE from now on, as the pause screen sets it (0
// stands the battle still) but with the battle's own screens left in front.
void SetTimeScale(Driver& driver, const StepArgs& args) {
    const double scale = ParseNumber(args[0]);
    if (scale < 0) throw StepFailed("a time scale is 0 or more");
    engine::Time::SetScale(static_cast<float>(scale));
    driver.Frames(1);
}

// frame-rate N: from now on the game draws N frames a second, as a device that holds that rate; the
// fixed steps (physics, triggers) keep their own pace of scaled time, so a battle plays the same
// fight in fewer frames. Waits in seconds stay seconds.
void FrameRate(Driver& driver, const StepArgs& args) {
    constexpr double kLeast = 10, kMost = 240;
    const double rate = ParseNumber(args[0]);
    if (rate < kLeast || rate > kMost)
        throw StepFailed(fmt::format("a frame rate is {} to {}", kLeast, kMost));
    driver.SetFrameRate(rate);
    driver.Frames(1);
}

// window W H: the window takes that size in pixels, as a player drags its corner, and the whole
// canvas sits in it, as large as fits and centred, bars on the other sides; shots take the new size.
void Window(Driver& driver, const StepArgs& args) {
    const int width = static_cast<int>(ParseNumber(args[0]));
    const int height = static_cast<int>(ParseNumber(args[1]));
    if (width < 1 || height < 1) throw StepFailed("a window has a size of at least 1 x 1");
    engine::Platform& platform = driver.Host().GetPlatform();
    platform.SetWindowPixels(width, height);
    driver.Frames(2);
    const engine::Letterbox wanted = engine::Letterbox::Fit(width, height);
    const engine::PixelRect area = platform.CanvasFit().area;
    if (area.x != wanted.area.x || area.y != wanted.area.y || area.w != wanted.area.w ||
        area.h != wanted.area.h)
        throw StepFailed(fmt::format("the canvas sits at {} {} {}x{} in the window, not {} {} {}x{}", area.x,
                                     area.y, area.w, area.h, wanted.area.x, wanted.area.y, wanted.area.w,
                                     wanted.area.h));
}

const StepRegistration kTab("tab", "tab TAB [raised]", 1, 2, &Tab);
const StepRegistration kScale("scale", "scale SCREEN/NAME MIN MAX", 3, 3, &Scale);
const StepRegistration kGrid("grid", "grid SCREEN/NAME MAX [FIRST|FIRST+]", 2, 3, &Grid);
const StepRegistration kAlert("alert", "alert TITLE ... (notices for the next login)", 1, SIZE_MAX, &Alert);
const StepRegistration kCamera("camera", "camera shaking|rest [SECONDS] | camera size N [TOLERANCE]", 1, 3,
                               &CameraStep);
const StepRegistration kSetTimeScale("set-time-scale", "set-time-scale SCALE", 1, 1, &SetTimeScale);
const StepRegistration kFrameRate("frame-rate", "frame-rate N (frames a second; 60 by default)", 1, 1,
                                  &FrameRate);
const StepRegistration kWindow("window", "window WIDTH HEIGHT (pixels)", 2, 2, &Window);

}  // namespace

}  // namespace driver
