// The frame loop. It is handed the clock, the seed and the device (the driver hands a stepped
// clock, the game the steady one), so one seed and one script give the same run. A frame runs the
// phases of frame_phase.h in order; the fixed phase runs the fixed steps that scaled time asks for.
//
//     engine::App app({.clock = &clock, .seed = 7});
//     while (!app.QuitRequested()) app.Frame();
#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class Clock;
class Device;

struct AppSetup {
    Clock* clock = nullptr;  // not owned; the steady clock when null
    uint64_t seed = 1;
    Device* device = nullptr;  // not owned: the data folder, settings and device id of this launch
    // Waits for outside work (worker threads) every frame, so results land in a fixed frame, and
    // dates (DateTime::SystemUtcNow) follow the clock above from a fixed day, not the system's.
    bool deterministic = false;
    float fixedDelta = 0.02f;
};

class App {
public:
    explicit App(AppSetup setup = {});
    App(const App&) = delete;
    App& operator=(const App&) = delete;
    // Destroys every scene and its objects.
    ~App();

    void Frame();
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    // From the platform: the window lost or regained the foreground, or the system is short of
    // memory. Passed to every live component that listens.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    void NotifyLowMemory();

    // Ends this game and readies a new one in the same process: scenes go, the old game's waits
    // end as cancelled, static game state is reset, the random source is seeded again. Game time
    // runs on.
    void ResetGame(uint64_t seed);

    static App* Current();
    // The device this launch was handed; null in tests that need none.
    Device* GetDevice() const { return device_; }

private:
    void RunFixedSteps();
    void EndWaits();

    std::unique_ptr<Clock> ownedClock_;
    Clock* clock_;
    Device* device_;
    double lastNow_ = 0;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool deterministic_ = false;
    bool started_ = false;
    bool paused_ = false;
};

}  // namespace engine
