// Puts touch input right again when it may have gone wrong: when the app comes back to the front,
// when it regains focus, and when the log reports a released touch buffer. One handler lives at a
// time; a second one removes its own node.
#pragma once
#include <atomic>

#include "engine/object/ref.h"
#include "engine/scene/component.h"

namespace cb {

class TouchErrorHandler : public engine::Component {
public:
    static TouchErrorHandler* Instance();
    void ResetTouch();
    int Resets() const { return _resets; }

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

    bool _isResettingTouch = false;
    int _sink = -1;
    int _resets = 0;
    // Set by the log, which may write from any thread; the reset itself runs on the main loop.
    std::atomic<bool> _resetRequested{false};
};

}  // namespace cb
