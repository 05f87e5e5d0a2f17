// The platform's side of input, without a display: where the canvas sits in windows of any
// shape, and how the system's events become the game's (system events are pushed in by hand,
// as a window would deliver them).
#include "engine/platform/platform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

TEST(Letterbox, FitsTheCanvasAndMapsBothWays) {
    struct Case {
        int w, h;
        PixelRect area;
    };
    for (Case c : {Case{720, 1520, {0, 0, 720, 1520}},       // the canvas's own shape
                   Case{1000, 1520, {140, 0, 720, 1520}},    // wider: bars left and right
                   Case{720, 2000, {0, 240, 720, 1520}}}) {  // taller: bars above and below
        Letterbox box = Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(box.area, c.area) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(box.scale, 0.5f);
        Vec2 canvas{100, 3000};
        Vec2 back = box.PixelToCanvas(box.CanvasToPixel(canvas));
        EXPECT_NEAR(back.x, canvas.x, 1e-3f);
        EXPECT_NEAR(back.y, canvas.y, 1e-3f);
    }
    // The canvas's top left is the area's top left: y runs up on the canvas.
    Letterbox box = Letterbox::Fit(720, 1520);
    EXPECT_EQ(box.PixelToCanvas({0, 0}), (Vec2{0, 3040}));
    EXPECT_EQ(Letterbox::Fit(0, 0).PixelToCanvas({5, 5}), Vec2{});
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformOptions options;
        options.headless = true;
        options.width = 720;
        options.height = 1520;
        platform = Platform::Start(options);
        ASSERT_TRUE(platform);
        Poll();  // whatever the window said on opening
    }
    std::vector<InputEvent> Poll() {
        std::vector<InputEvent> events;
        platform->PollEvents(events);
        return events;
    }
    void Push(SDL_Event event) { SDL_PushEvent(&event); }
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Push(e);
    }
    std::unique_ptr<Platform> platform;
};

TEST_F(PlatformTest, StartsWithoutADisplayAndDraws) {
    EXPECT_TRUE(platform->IsHeadless());
    EXPECT_EQ(platform->WindowPixels(), (PixelSize{720, 1520}));
    EXPECT_FALSE(platform->GetRenderer().BackendName().empty());
}

// Without a display the GPU path's drawing surface keeps its first size, and the software path's
// follows the window: either way a window made larger or smaller is drawn and read back whole,
// corners included, and so is the window at its first size again.
TEST_F(PlatformTest, AResizedWindowWithoutADisplayIsDrawnAndReadBackAtItsNewSize) {
    const Color fill{1, 0, 0, 1}, corner{0, 0, 1, 1};
    for (bool software : {false, true}) {
        SCOPED_TRACE(software ? "software" : "GPU path");
        platform.reset();
        PlatformOptions options;
        options.headless = true;
        options.software = software;
        platform = Platform::Start(options);
        ASSERT_TRUE(platform);
        Renderer& renderer = platform->GetRenderer();
        EXPECT_EQ(renderer.BackendName() == "software", software);
        for (PixelSize size : {PixelSize{1080, 1920}, PixelSize{600, 900}, PixelSize{720, 1520}}) {
            SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
            platform->SetWindowPixels(size.width, size.height);
            ASSERT_EQ(platform->WindowPixels(), size);
            renderer.SetTarget({});
            renderer.Clear(fill);
            renderer.Clear(corner, {size.width - 4, size.height - 4, 4, 4});
            const Image frame = renderer.ReadPixels();
            ASSERT_EQ(frame.Width(), size.width);
            ASSERT_EQ(frame.Height(), size.height);
            EXPECT_EQ(frame.At(0, 0), fill);
            EXPECT_EQ(frame.At(size.width - 5, size.height - 5), fill);
            EXPECT_EQ(frame.At(size.width - 1, size.height - 1), corner);
            renderer.Present();
        }
    }
}

TEST_F(PlatformTest, TheMouseIsTouchZeroAndFingersCountFromOne) {
    Mouse(SDL_MOUSEBUTTONDOWN, 360, 0);
    Finger(SDL_FINGERDOWN, 987654, 0.5f, 1.0f);
    Finger(SDL_FINGERDOWN, 123, 0, 0);
    Finger(SDL_FINGERUP, 987654, 0.5f, 1.0f);
    Finger(SDL_FINGERDOWN, 555, 0, 0);  // takes the freed id
    Mouse(SDL_MOUSEBUTTONUP, 360, 0);
    Mouse(SDL_MOUSEBUTTONUP, 360, 0);  // an up without a down is dropped
    auto events = Poll();
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, InputEventType::PointerDown);
    EXPECT_EQ(events[0].pointer, 0);
    EXPECT_EQ(events[0].canvas, (Vec2{720, 3040}));
    EXPECT_EQ(events[1].pointer, 1);
    EXPECT_EQ(events[1].canvas, (Vec2{720, 0}));
    EXPECT_EQ(events[2].pointer, 2);
    EXPECT_EQ(events[3].type, InputEventType::PointerUp);
    EXPECT_EQ(events[3].pointer, 1);
    EXPECT_EQ(events[4].pointer, 1);
    EXPECT_EQ(events[5].type, InputEventType::PointerUp);
}

TEST_F(PlatformTest, LosingFocusCancelsPressesAndPauses) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Mouse(SDL_MOUSEBUTTONUP, 10, 10);  // already cancelled: no up
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    Window(SDL_WINDOWEVENT_CLOSE);
    std::vector<InputEventType> types;
    for (const InputEvent& e : Poll()) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<InputEventType>{InputEventType::PointerDown, InputEventType::PointerDown,
                                                  InputEventType::PointerCancel,
                                                  InputEventType::PointerCancel, InputEventType::FocusLost,
                                                  InputEventType::FocusGained, InputEventType::Quit}));
}

TEST_F(PlatformTest, KeysTextAndWheelArriveAsTheGamesOwn) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.mod = KMOD_LCTRL;
    Push(key);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "한");
    Push(text);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.preciseY = -2;
    Push(wheel);
    auto events = Poll();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].key, Key::Escape);
    EXPECT_EQ(events[0].modifiers, kModCtrl);
    EXPECT_EQ(events[1].text, "한");
    EXPECT_EQ(events[2].type, InputEventType::Wheel);
    EXPECT_EQ(events[2].wheel.y, -2);
}

// How a window's start ended with no display reachable and the video layer told to use DRIVERS,
// as an exit status for a death test's fresh process.
constexpr int kOpened = 0;
constexpr int kRefusedAsNoDisplay = 2;
constexpr int kRefusedOtherwise = 1;

int StartWithNoDisplayOn(const char* drivers) {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
    setenv("SDL_VIDEODRIVER", drivers, 1);
    PlatformFailure failure = PlatformFailure::NoWindow;
    if (Platform::Start({}, &failure) != nullptr) return kOpened;
    return failure == PlatformFailure::NoDisplay ? kRefusedAsNoDisplay : kRefusedOtherwise;
}

// Asked for a window where no display can be reached (a remote shell), the video layer falls back
// on its own to a driver that draws nowhere; the game played on there unseen until killed. The start
// refuses it and says there is no display. In a fresh process: the video layer keeps the driver it
// first started with.
TEST(PlatformStart, AWindowAskedForWithNoDisplayToReachIsRefusedAsNoDisplay) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The desktop's driver first, then the offscreen one as the fallback, whatever else the machine
    // has (a console's own graphics driver would open a real screen).
    EXPECT_EXIT(_exit(StartWithNoDisplayOn("x11,offscreen")), ::testing::ExitedWithCode(kRefusedAsNoDisplay),
                "");
}

// A driver that draws nowhere, named by the environment, was asked for: the window opens on it,
// whatever the case of its name, which the video layer reads in any case.
TEST(PlatformStart, AWindowOnTheDriverTheEnvironmentNamesOpens) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const char* driver : {"dummy", "offscreen", "OFFSCREEN"})
        EXPECT_EXIT(_exit(StartWithNoDisplayOn(driver)), ::testing::ExitedWithCode(kOpened), "") << driver;
}

}  // namespace
}  // namespace engine
