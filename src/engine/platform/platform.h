// The game's window on the system: starts the video layer (with or without a display), opens a
// portrait window that fits the desktop, owns the Renderer, and turns the system's events into
// InputEvents. There is one at a time.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/input_event.h"
#include "engine/platform/letterbox.h"

namespace engine {

class Renderer;
struct DisplaySettings;

struct PlatformOptions {
    std::string title = "Coilbreak";
    // No display: the offscreen video driver, drawing all the same (for the driver and tests).
    bool headless = false;
    // Window size in pixels; 0 fits the desktop (or 720 x 1520 without a display).
    int width = 0;
    int height = 0;
    bool vsync = true;
    // Skip the GPU path and draw with the software renderer.
    bool software = false;
};

// Why no window could be had: no display to open one on, or the display refused it.
enum class PlatformFailure { NoDisplay, NoWindow };

class Platform {
public:
    static constexpr int kHeadlessWidth = 720;
    static constexpr int kHeadlessHeight = 1520;

    // Nothing, with the reason logged and told in `failure`, when no window or renderer can be had.
    static std::unique_ptr<Platform> Start(const PlatformOptions& options,
                                           PlatformFailure* failure = nullptr);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Renderer& GetRenderer() { return *renderer_; }
    bool IsHeadless() const { return headless_; }

    // Appends what happened since the last call. Positions are mapped through CanvasFit().
    void PollEvents(std::vector<InputEvent>& out);
    // Where the canvas sits in the window now.
    const Letterbox& CanvasFit() const { return letterbox_; }
    PixelSize WindowPixels() const;
    // Resizes the window, as a player dragging its corner would, and fits the canvas into it anew.
    void SetWindowPixels(int width, int height);

    // While on, the system's text input (and its IME) delivers Text events.
    void StartTextInput();
    void StopTextInput();
    void SetClipboardText(const std::string& text);
    void SetTitle(const std::string& title);
    // Vertical sync and the system's screen saver as the game asks; the frame rate is the frame
    // loop's to hold. Without a display only the screen saver's switch applies.
    void ApplyDisplay(const DisplaySettings& settings);
    // A message box on a desktop, a logged error without a display: for failures before the game
    // can show anything itself.
    void ShowError(const std::string& title, const std::string& text);

private:
    struct Impl;
    class EventTranslator;
    Platform();
    void Refit();

    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Renderer> renderer_;
    Letterbox letterbox_;
    bool headless_ = false;
};

}  // namespace engine
