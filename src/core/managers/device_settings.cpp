#include "core/managers/device_settings.h"

#include "engine/app/reset_registry.h"

namespace cb {
namespace {
engine::Resettable<DeviceSettingsRequest> s_request("device settings request");
}

void ApplyDeviceSettings(int targetFrameRate) {
    *s_request =
        DeviceSettingsRequest{.targetFrameRate = targetFrameRate, .vsync = false, .keepScreenOn = true};
}

const DeviceSettingsRequest& RequestedDeviceSettings() { return s_request.Get(); }

}  // namespace cb
