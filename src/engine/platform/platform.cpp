#include "engine/platform/platform.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdlib>

#include "engine/app/display_settings.h"
#include "engine/log/log.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {
// The window takes this share of the desktop's usable height.
constexpr float kDesktopHeightShare = 0.92f;
constexpr int kMinimumWindowHeight = 480;
constexpr int kMinimumWindowWidth = kMinimumWindowHeight * 1440 / 3040;  // the canvas's shape
// One rasterizer thread for a software-drawn run without a display, unless LP_NUM_THREADS says.
constexpr const char* kHeadlessRasterThreads = "1";
// The software renderer draws into the window's own pixels, which follow the window's size.
constexpr std::string_view kSoftwareBackend = "software";

// Finger ids from the system are large and arbitrary; the game sees 1, 2, ... reused once free.
class FingerIds {
public:
    int Down(SDL_FingerID finger) {
        int id = 1;
        while (Uses(id)) ++id;
        map_.push_back({finger, id});
        return id;
    }
    int Find(SDL_FingerID finger) const {
        for (const auto& [f, id] : map_)
            if (f == finger) return id;
        return -1;
    }
    void Up(SDL_FingerID finger) {
        std::erase_if(map_, [&](const auto& entry) { return entry.first == finger; });
    }
    void Clear() { map_.clear(); }
    const std::vector<std::pair<SDL_FingerID, int>>& Active() const { return map_; }

private:
    bool Uses(int id) const {
        for (const auto& entry : map_)
            if (entry.second == id) return true;
        return false;
    }
    std::vector<std::pair<SDL_FingerID, int>> map_;
};

Key ToKey(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_AC_BACK:
            return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Enter;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_DELETE:
            return Key::Delete;
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_HOME:
            return Key::Home;
        case SDLK_END:
            return Key::End;
        case SDLK_PAGEUP:
            return Key::PageUp;
        case SDLK_PAGEDOWN:
            return Key::PageDown;
        case SDLK_a:
            return Key::A;
        case SDLK_c:
            return Key::C;
        case SDLK_v:
            return Key::V;
        case SDLK_x:
            return Key::X;
        case SDLK_z:
            return Key::Z;
        default:
            break;
    }
    if (code >= SDLK_F1 && code <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    return Key::Unknown;
}

uint8_t ToModifiers(uint16_t mod) {
    uint8_t out = 0;
    if (mod & KMOD_SHIFT) out |= kModShift;
    if (mod & (KMOD_CTRL | KMOD_GUI)) out |= kModCtrl;
    if (mod & KMOD_ALT) out |= kModAlt;
    return out;
}
// SDL unloads the GL driver with the last window and loads it again with the next; the driver's
// own caches then read as leaks and the reload costs time. Holding one extra load keeps it for
// the process (a failure here only means no GL, which renderer creation handles).
void KeepGraphicsDriverLoaded() {
    static bool loaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)loaded;
}

// The steps of Platform::Start, in its order.

// Whether SDL_VIDEODRIVER names this one driver. The video layer reads the name in any case
// (OFFSCREEN is its offscreen driver), and so must the checks that read it after it.
bool EnvironmentNamesDriver(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && SDL_strcasecmp(asked, driver) == 0;
}

// Without a display when asked, or when the environment chose the offscreen driver already.
bool WantsHeadless(const PlatformOptions& options) {
    return options.headless || EnvironmentNamesDriver("offscreen");
}

// Asked for a window, the video layer that reaches no display (no DISPLAY or WAYLAND_DISPLAY, say,
// over a remote shell) falls back to its offscreen driver on its own: the game would then play on
// unseen until killed, with nothing on the terminal but a system library's line. A driver that the
// environment names (SDL_VIDEODRIVER=dummy) was asked for, and is no fallback.
bool FoundNoDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view chosen(driver);
    if (chosen != "offscreen" && chosen != "dummy") return false;
    return !EnvironmentNamesDriver(driver);
}

// Hints take effect only when set before the video layer starts.
void SetVideoHints(bool headless) {
    if (headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Without a display the frames are drawn in software, whose rasterizer starts a thread per
        // core: many runs side by side (tests, scenarios) would fight over the cores for no gain.
        setenv("LP_NUM_THREADS", kHeadlessRasterThreads, /*overwrite=*/0);
    }
    // A click that focuses the window is a click too, and touches never double as mouse presses.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// The size asked for, or else the canvas's shape at a share of the desktop's usable height.
PixelSize WindowSize(const PlatformOptions& options, bool headless) {
    if (options.width > 0 && options.height > 0) return {options.width, options.height};
    SDL_Rect usable{};
    if (headless || SDL_GetDisplayUsableBounds(0, &usable) != 0)
        return {Platform::kHeadlessWidth, Platform::kHeadlessHeight};
    const int height = std::max(kMinimumWindowHeight, static_cast<int>(usable.h * kDesktopHeightShare));
    return {static_cast<int>(height * Letterbox::kCanvasSize.x / Letterbox::kCanvasSize.y + 0.5f), height};
}

// The drawing is flat and in order: the window's surface needs no depth or stencil buffer, which
// would otherwise take as much memory again as its pixels.
void AskForColourOnly() {
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

SDL_Window* OpenWindow(const PlatformOptions& options, bool headless) {
    const PixelSize size = WindowSize(options, headless);
    const Uint32 flags = headless ? 0 : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.width, size.height, flags);
    if (!window) {
        Log::Error("Can't open a window: {}", SDL_GetError());
        return nullptr;
    }
    if (!headless) SDL_SetWindowMinimumSize(window, kMinimumWindowWidth, kMinimumWindowHeight);
    return window;
}

// The accelerated renderer unless software is asked for or there is none; then software.
SDL_Renderer* CreateDevice(SDL_Window* window, const PlatformOptions& options, bool headless) {
    SDL_Renderer* device = nullptr;
    // Without a display the GLES 2 path still draws (through EGL); it is the one phones take too.
    const Uint32 flags =
        SDL_RENDERER_TARGETTEXTURE | (options.vsync && !headless ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!options.software) {
        if (headless) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        device = SDL_CreateRenderer(window, -1, flags | SDL_RENDERER_ACCELERATED);
        if (!device) Log::Warn("No accelerated renderer ({}); drawing in software", SDL_GetError());
    }
    if (!device) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, kSoftwareBackend.data());
        device = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!device) Log::Error("Can't make a renderer: {}", SDL_GetError());
    return device;
}
}  // namespace

struct Platform::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* device = nullptr;
    FingerIds fingers;
    bool mouseDown = false;
    // Mouse positions come in window points, drawing in pixels; they differ on high-density screens.
    float pointScaleX = 1, pointScaleY = 1;
    // Without a display the GPU path draws into a surface made once at the window's first size.
    PixelSize fixedSurface;

    ~Impl() {
        if (device) SDL_DestroyRenderer(device);
        if (window) SDL_DestroyWindow(window);
        // SDL stays up for the process: quitting it unloads the GL drivers, whose leftovers then
        // read as leaks, and a later Start (the next test, a relaunch) finds it ready.
    }
};

Platform::Platform() : impl_(std::make_unique<Impl>()) {}

Platform::~Platform() {
    renderer_.reset();  // textures go before the device that holds them
}

std::unique_ptr<Platform> Platform::Start(const PlatformOptions& options, PlatformFailure* failure) {
    const bool headless = WantsHeadless(options);
    SetVideoHints(headless);
    std::unique_ptr<Platform> platform(new Platform());
    platform->headless_ = headless;
    auto fail = [failure](PlatformFailure why) {
        if (failure) *failure = why;
        return nullptr;
    };
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error("Can't start the video layer: {}", SDL_GetError());
        return fail(PlatformFailure::NoDisplay);
    }
    if (!headless && FoundNoDisplay()) {
        Log::Error("No display to open a window on: the video layer found none and chose its {} driver",
                   SDL_GetCurrentVideoDriver());
        return fail(PlatformFailure::NoDisplay);
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    KeepGraphicsDriverLoaded();

    Impl& impl = *platform->impl_;
    AskForColourOnly();
    impl.window = OpenWindow(options, headless);
    if (!impl.window) return fail(PlatformFailure::NoWindow);
    impl.device = CreateDevice(impl.window, options, headless);
    if (!impl.device) return fail(PlatformFailure::NoWindow);
    platform->renderer_ = std::make_unique<Renderer>(impl.device);
    if (headless && platform->renderer_->BackendName() != kSoftwareBackend)
        impl.fixedSurface = platform->WindowPixels();
    SDL_StopTextInput();
    platform->Refit();
    Log::Info("Window {} x {} pixels, drawn by {}{}", platform->WindowPixels().width,
              platform->WindowPixels().height, platform->renderer_->BackendName(),
              headless ? " without a display" : "");
    return platform;
}

PixelSize Platform::WindowPixels() const { return renderer_->OutputSize(); }

void Platform::SetWindowPixels(int width, int height) {
    SDL_SetWindowSize(impl_->window, width, height);
    // A surface that cannot follow the window is stood in for by a texture of the window's size.
    if (impl_->fixedSurface.width > 0) {
        PixelSize now;
        SDL_GetWindowSizeInPixels(impl_->window, &now.width, &now.height);
        renderer_->SetWindowStandIn(now == impl_->fixedSurface ? PixelSize{} : now);
    }
    Refit();
}

void Platform::Refit() {
    PixelSize pixels = WindowPixels();
    letterbox_ = Letterbox::Fit(pixels.width, pixels.height);
    int pointW = 0, pointH = 0;
    SDL_GetWindowSize(impl_->window, &pointW, &pointH);
    impl_->pointScaleX = pointW > 0 ? float(pixels.width) / pointW : 1;
    impl_->pointScaleY = pointH > 0 ? float(pixels.height) / pointH : 1;
}

// Turns one poll's system events into the game's InputEvents, a step for each kind of event.
class Platform::EventTranslator {
public:
    EventTranslator(Platform& platform, std::vector<InputEvent>& out)
        : platform_(platform), impl_(*platform.impl_), out_(out) {}

    void Translate(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                Simple(InputEventType::Quit);
                break;
            case SDL_APP_LOWMEMORY:
                Simple(InputEventType::LowMemory);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Simple(InputEventType::FocusLost);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Simple(InputEventType::FocusGained);
                break;
            case SDL_WINDOWEVENT:
                OnWindow(event.window);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                OnMouseButton(event.button);
                break;
            case SDL_MOUSEMOTION:
                OnMouseMotion(event.motion);
                break;
            case SDL_MOUSEWHEEL:
                OnMouseWheel(event.wheel);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                OnFinger(event.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                OnKey(event.key);
                break;
            case SDL_TEXTINPUT:
                OnText(event.text);
                break;
            default:
                break;
        }
    }

private:
    void OnWindow(const SDL_WindowEvent& window) {
        switch (window.event) {
            case SDL_WINDOWEVENT_FOCUS_LOST:
                CancelPresses();
                Simple(InputEventType::FocusLost);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                Simple(InputEventType::FocusGained);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                platform_.Refit();
                Simple(InputEventType::Resized);
                break;
            case SDL_WINDOWEVENT_CLOSE:
                Simple(InputEventType::Quit);
                break;
            default:
                break;
        }
    }

    // A press can't finish while the window is away: end each one as cancelled.
    void CancelPresses() {
        if (impl_.mouseDown) Pointer(InputEventType::PointerCancel, 0, {}, false);
        for (const auto& [finger, id] : impl_.fingers.Active())
            Pointer(InputEventType::PointerCancel, id, {}, false);
        impl_.mouseDown = false;
        impl_.fingers.Clear();
    }

    // The left button is touch 0; other buttons, and presses that a touch screen made up, are not.
    void OnMouseButton(const SDL_MouseButtonEvent& button) {
        if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
        if (button.type == SDL_MOUSEBUTTONDOWN) {
            impl_.mouseDown = true;
            Pointer(InputEventType::PointerDown, 0, MousePixel(button.x, button.y), true);
            return;
        }
        if (!impl_.mouseDown) return;
        impl_.mouseDown = false;
        Pointer(InputEventType::PointerUp, 0, MousePixel(button.x, button.y), false);
    }

    void OnMouseMotion(const SDL_MouseMotionEvent& motion) {
        if (motion.which == SDL_TOUCH_MOUSEID) return;
        Pointer(InputEventType::PointerMove, 0, MousePixel(motion.x, motion.y), impl_.mouseDown);
    }

    // The wheel scrolls what lies under the mouse.
    void OnMouseWheel(const SDL_MouseWheelEvent& wheel) {
        if (wheel.which == SDL_TOUCH_MOUSEID) return;
        InputEvent e;
        e.type = InputEventType::Wheel;
        float flip = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
        e.wheel = {wheel.preciseX * flip, wheel.preciseY * flip};
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        e.pixel = MousePixel(x, y);
        e.canvas = platform_.letterbox_.PixelToCanvas(e.pixel);
        out_.push_back(std::move(e));
    }

    // Fingers count from 1; a finger the game never saw go down moves and lifts unheard.
    void OnFinger(const SDL_TouchFingerEvent& finger) {
        if (finger.type == SDL_FINGERDOWN) {
            Pointer(InputEventType::PointerDown, impl_.fingers.Down(finger.fingerId), FingerPixel(finger),
                    true);
            return;
        }
        int id = impl_.fingers.Find(finger.fingerId);
        if (id <= 0) return;
        if (finger.type == SDL_FINGERMOTION) {
            Pointer(InputEventType::PointerMove, id, FingerPixel(finger), true);
            return;
        }
        impl_.fingers.Up(finger.fingerId);
        Pointer(InputEventType::PointerUp, id, FingerPixel(finger), false);
    }

    void OnKey(const SDL_KeyboardEvent& key) {
        InputEvent e;
        e.type = key.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
        e.key = ToKey(key.keysym.sym);
        e.modifiers = ToModifiers(key.keysym.mod);
        e.repeat = key.repeat != 0;
        out_.push_back(std::move(e));
    }

    void OnText(const SDL_TextInputEvent& text) {
        InputEvent e;
        e.type = InputEventType::Text;
        e.text = text.text;
        out_.push_back(std::move(e));
    }

    void Pointer(InputEventType type, int id, Vec2 pixel, bool pressed) {
        InputEvent e;
        e.type = type;
        e.pointer = id;
        e.pressed = pressed;
        e.pixel = pixel;
        e.canvas = platform_.letterbox_.PixelToCanvas(pixel);
        out_.push_back(std::move(e));
    }

    void Simple(InputEventType type) {
        InputEvent e;
        e.type = type;
        out_.push_back(std::move(e));
    }

    Vec2 MousePixel(int x, int y) const { return Vec2{x * impl_.pointScaleX, y * impl_.pointScaleY}; }

    Vec2 FingerPixel(const SDL_TouchFingerEvent& finger) const {
        PixelSize size = platform_.WindowPixels();
        return Vec2{finger.x * size.width, finger.y * size.height};
    }

    Platform& platform_;
    Impl& impl_;
    std::vector<InputEvent>& out_;
};

void Platform::PollEvents(std::vector<InputEvent>& out) {
    EventTranslator translator(*this, out);
    SDL_Event event;
    while (SDL_PollEvent(&event)) translator.Translate(event);
}

void Platform::StartTextInput() { SDL_StartTextInput(); }
void Platform::StopTextInput() { SDL_StopTextInput(); }

void Platform::SetClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void Platform::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Platform::ApplyDisplay(const DisplaySettings& settings) {
    if (settings.keepScreenOn)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
    if (!headless_ && SDL_RenderSetVSync(impl_->device, settings.vsync ? 1 : 0) != 0)
        Log::Info("The renderer keeps its vertical sync: {}", SDL_GetError());
}

void Platform::ShowError(const std::string& title, const std::string& text) {
    Log::Error("{}: {}", title, text);
    if (!headless_)
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), impl_->window);
}

}  // namespace engine
