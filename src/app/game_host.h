// One launch of the game: the data folder, the content, the window, drawing, sound and the frame
// loop, opened in that order and closed in the reverse one. main() runs it with the steady clock
// and a real window; the driver with a stepped clock and no display, and may end one and start
// another in the same process.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/idle_pace.h"
#include "app/launch_options.h"
#include "boot/scenes/scene_names.h"
#include "engine/app/display_settings.h"

namespace engine {
class App;
class AtlasTextures;
class AudioSystem;
class Clock;
class Device;
class DrawList;
class Graphics;
class LinkInbox;
class Platform;
}  // namespace engine

namespace cb::local {
class LocalServer;
}

namespace coilbreak {

// What a launch opens unless told otherwise: the game's title.
inline constexpr std::string_view kGameStartScene = cb::scenes::kTitle;

class GameContent;
class InputPump;

struct HostOptions {
    LaunchOptions launch;
    bool headless = false;
    engine::Clock* clock = nullptr;  // not owned; the steady clock when null
    uint64_t seed = 0;               // 0: from the time of day
    bool deterministic = false;      // waits for outside work every frame (the driver)
    std::string language;            // empty: the player's stored choice, else the device's
    std::string startScene;          // the scene built on the first frame
    // Asked while another game holds the data folder: whether to wait on for it (as
    // engine::DataFolder::Open takes it; refused at once without one).
    std::function<bool()> whileFolderHeld;
};

class GameHost {
public:
    // Nothing, with one sentence for the player in `error`, when the data folder, the content or
    // the window cannot be had; nothing in the data folder is touched then.
    static std::unique_ptr<GameHost> Start(const HostOptions& options, std::string* error);
    // An orderly end: after a quit, the work that must end first (QuitWork) is framed to its end;
    // then scenes go, then drawing, the window and the data folder.
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    void Frame();
    bool QuitRequested() const;
    // Frames until the player closes the window, at the frame rate the game asks for (slower on a
    // screen the player leaves alone, IdlePace).
    void Run();
    // The same for `seconds` of real time at most.
    void RunFor(double seconds);

    engine::App& GetApp() { return *app_; }
    engine::Platform& GetPlatform() { return *platform_; }
    engine::Graphics& GetGraphics() { return *graphics_; }
    engine::Device& GetDevice() { return *device_; }
    GameContent& Content() { return *content_; }
    InputPump& Input() { return *input_; }
    const HostOptions& Options() const { return options_; }
    // The local server inside this launch, or nothing when the game talks to another server.
    cb::local::LocalServer* LocalServer() { return localServer_.get(); }
    // Stops the local server as a crash of the server would (requests then get no reply), and
    // starts it again on the same port and store; false with a sentence when it cannot.
    void StopLocalServer();
    bool RestartLocalServer(std::string* error);

    // Off: the frames build no draw list of the canvases. For a driven run whose frames between
    // its touches nobody looks at; the frame before a touch is drawn again.
    bool drawsCanvases = true;

private:
    GameHost() = default;
    // A backstop behind the works' own time limits: ten seconds of frames at 60 Hz.
    static constexpr int kQuitWorkFrameLimit = 600;

    bool Open(std::string* error);
    bool ConnectServer(std::string* error);
    bool LoadContent(std::unique_ptr<GameContent> content, const std::vector<std::string>& faults,
                     std::string* error);
    bool OpenScreen(std::string* error);
    bool OpenDrawingAndSound(std::string* error);
    void StartApp();
    void FinishQuitWork();
    void DrawCanvases();
    void TakeUpDisplayRequest();
    void TakeArrivedLinks();

    HostOptions options_;
    std::unique_ptr<engine::Device> device_;
    // The links that later launches hand over while this one holds the folder.
    std::unique_ptr<engine::LinkInbox> links_;
    int linksPhase_ = 0;
    // Outlives the frame loop, so the last frames' requests still find it.
    std::unique_ptr<cb::local::LocalServer> localServer_;
    int localServerPort_ = 0;
    std::unique_ptr<GameContent> content_;
    int localeListener_ = 0;  // follows the chosen language into content_
    std::unique_ptr<engine::Platform> platform_;
    std::unique_ptr<engine::Graphics> graphics_;
    std::unique_ptr<engine::AtlasTextures> glyphPages_;
    // The canvases' pass, kept from frame to frame so that its buffers are not made anew.
    std::unique_ptr<engine::DrawList> canvasList_;
    std::unique_ptr<engine::AudioSystem> audio_;
    std::unique_ptr<engine::App> app_;
    std::unique_ptr<InputPump> input_;
    int canvasOverlay_ = 0;
    engine::FramePacer pacer_;
    IdlePace idlePace_;
    uint64_t appliedDisplayRequests_ = 0;
};

}  // namespace coilbreak
