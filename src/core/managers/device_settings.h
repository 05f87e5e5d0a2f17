// The device settings the root keeps in force: 60 frames a second, no vertical sync, a screen that
// never sleeps. The engine's window sets these itself when it opens; the root records what it
// asked for and asks again after a pause or a loss of focus.
#pragma once

namespace cb {

inline constexpr int kTargetFrameRate = 60;

struct DeviceSettingsRequest {
    int targetFrameRate = kTargetFrameRate;
    bool vsync = false;
    bool keepScreenOn = true;
};

void ApplyDeviceSettings(int targetFrameRate = kTargetFrameRate);
// What was last asked for.
const DeviceSettingsRequest& RequestedDeviceSettings();

}  // namespace cb
