/*
 * Turns a frame rate into a display request with vertical sync off and the screen kept on.
 */
#include "core/managers/device_settings.h"

#include "engine/app/display_settings.h"

namespace cb {

void ApplyDeviceSettings(int targetFrameRate) {
    engine::Display::Request({.targetFrameRate = targetFrameRate, .vsync = false, .keepScreenOn = true});
}

}  // namespace cb
