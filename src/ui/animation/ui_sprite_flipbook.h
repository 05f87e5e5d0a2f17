// Plays a list of sprites on an image as a frame animation, looping or going back and forth, with
// an optional pause after each pass. The frame list is read at every step, so it can change while
// the animation runs; emptied, it ends the run.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/values/enum_names.h"

namespace engine {
class UiImage;
}

namespace cb {

CB_ENUM(PlayPattern, int32_t, Loop = 0, PingPongSets = 1)

class UISpriteFlipbook : public engine::Component {
public:
    engine::Ref<engine::UiImage> target;  // the image on this node when left empty
    std::vector<std::string> frames;
    int fps = 12;
    PlayPattern pattern = PlayPattern::Loop;
    bool playOnEnable = true;
    bool useUnscaledTime = true;
    float delayAfterSetSeconds = 0;
    bool pingPongRepeatEdges = true;
    FIELDS(target, frames, fps, pattern, playOnEnable, useUnscaledTime, delayAfterSetSeconds,
           pingPongRepeatEdges)

    void Play();
    void Stop();
    void SetFrames(std::vector<std::string> list) { frames = std::move(list); }
    void SetPattern(PlayPattern value) { pattern = value; }
    void SetDelayAfterSet(float seconds) { delayAfterSetSeconds = seconds < 0 ? 0 : seconds; }
    void SetFPS(int value) { fps = value < 1 ? 1 : value; }
    bool IsRunning() const { return _running; }

private:
    void OnEnable() override;
    void OnDisable() override;
    engine::Task<> RunAsync(engine::CancelToken token);
    engine::Task<> Wait(double seconds, engine::CancelToken token);
    // Shows a frame; false when the list no longer has it (emptied or cut short meanwhile).
    bool Show(size_t index);

    engine::Fresh<std::optional<engine::CancelSource>> _cts;
    bool _running = false;
};

}  // namespace cb
