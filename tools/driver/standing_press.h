// A press that stands over the frames of a script, as a driver's after-frame work: once the game
// has settled after the last press, it asks where to press now, holds that press for one frame and
// lets the game settle again. The standing answers to prompts and to card offers are made of it.
#pragma once
#include <functional>
#include <optional>

#include "engine/math/vec2.h"

namespace driver {

class Driver;

class StandingPress {
public:
    // Where to press now (a point on the canvas), or nothing yet.
    using Choose = std::function<std::optional<engine::Vec2>()>;

    StandingPress(Driver& driver, int settleFrames, Choose choose)
        : driver_(driver), settleFrames_(settleFrames), choose_(std::move(choose)) {}

    void AfterFrame();
    // A press is down and lifts after the next frame.
    bool Holding() const { return pressed_.has_value(); }

private:
    Driver& driver_;
    int settleFrames_;
    Choose choose_;
    std::optional<engine::Vec2> pressed_;
    int settle_ = 0;
};

}  // namespace driver
