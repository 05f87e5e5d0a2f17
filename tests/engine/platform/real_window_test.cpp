// A real window on a virtual X display takes real clicks: the desktop path of the platform, end
// to end. Needs Xvfb and xdotool (the project installs both); skipped where they are missing.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/platform/platform.h"
#include "engine/render/renderer.h"

extern char** environ;

namespace engine {
namespace {

bool OnPath(const char* tool) {
    return std::system(fmt::format("command -v {} >/dev/null 2>&1", tool).c_str()) == 0;
}

// Xvfb on a display of its own (it picks a free number and tells it through a pipe), for as
// long as the test runs.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        std::string writeEnd = std::to_string(fds[1]);
        const char* argv[] = {"Xvfb",      "-displayfd", writeEnd.c_str(), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp",        nullptr};
        posix_spawn_file_actions_t quiet;
        posix_spawn_file_actions_init(&quiet);
        posix_spawn_file_actions_addclose(&quiet, fds[0]);
        posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawnp(&pid_, "Xvfb", &quiet, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&quiet);
        close(fds[1]);
        std::string number;
        char c;
        while (pid_ && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        ready_ = !number.empty();
        if (ready_) setenv("DISPLAY", (":" + number).c_str(), 1);
    }
    ~VirtualDisplay() {
        if (!pid_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    bool Ready() const { return ready_; }

private:
    pid_t pid_ = 0;
    bool ready_ = false;
};

// Returns 0 when the click arrived as it should; otherwise says why on stderr.
int ClickRoundTrip() {
    auto fail = [](std::string_view why) {
        fmt::print(stderr, "{}\n", why);
        return 1;
    };
    VirtualDisplay display;
    if (!display.Ready()) return fail("Xvfb did not start");
    unsetenv("SDL_VIDEODRIVER");

    PlatformOptions options;
    options.title = fmt::format("Coilbreak window test {}", getpid());
    auto platform = Platform::Start(options);
    if (!platform || platform->IsHeadless()) return fail("no window on the display");
    // A portrait window that fits the 1024-pixel desktop.
    PixelSize size = platform->WindowPixels();
    if (size.height >= 1024 || size.height < size.width * 2)
        return fail("the window does not fit the desktop");

    std::vector<InputEvent> events;
    auto pump = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            platform->PollEvents(events);
            platform->GetRenderer().Clear(Color::Black());
            platform->GetRenderer().Present();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };
    pump(10);
    // A click a quarter of the way across, in the middle: canvas (360, 1520).
    int x = size.width / 4, y = size.height / 2;
    std::string click =
        fmt::format("xdotool search --sync --name '{}' mousemove --window %1 {} {} click 1 >/dev/null 2>&1",
                    options.title, x, y);
    if (std::system(click.c_str()) != 0) return fail("xdotool could not click");
    std::optional<InputEvent> down;
    bool up = false;
    for (int tries = 0; tries < 100 && !up; ++tries) {
        pump(1);
        for (const InputEvent& e : events) {
            if (e.type == InputEventType::PointerDown && !down) down = e;
            up |= e.type == InputEventType::PointerUp;
        }
    }
    if (!down || !up) return fail("no press and release arrived");
    if (down->pointer != 0) return fail("the mouse is not touch 0");
    if (std::abs(down->canvas.x - 360) > 8 || std::abs(down->canvas.y - 1520) > 8)
        return fail(fmt::format("the press landed at {} {}", down->canvas.x, down->canvas.y));
    return 0;
}

TEST(RealWindow, TakesAClickAsATouchAtTheRightCanvasPoint) {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
    // In a fresh process: the video layer keeps the driver it first started with.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // _exit: the system's desktop libraries leave allocations behind that are not ours to check.
    EXPECT_EXIT(
        {
            int result = ClickRoundTrip();
            std::fflush(stderr);
            _exit(result);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
