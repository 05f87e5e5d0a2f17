/*
 * Moves a press through down, up and a settle countdown, one step per call.
 */
#include "driver/standing_press.h"

#include "driver/driver.h"

namespace driver {

void StandingPress::AfterFrame() {
    if (pressed_) {
        driver_.Touch(engine::InputEventType::PointerUp, *pressed_, false);
        pressed_.reset();
        settle_ = settleFrames_;
        return;
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    // An empty choice starts no countdown, so the next frame asks again.
    pressed_ = choose_();
    if (pressed_) driver_.Touch(engine::InputEventType::PointerDown, *pressed_, true);
}

}  // namespace driver
