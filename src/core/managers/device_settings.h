// The device settings the root keeps in force: 60 frames a second, no vertical sync, a screen that
// never sleeps. The root asks for them at launch and again after a pause or a loss of focus; the
// window and the game's frame loop take them up (engine::Display).
#pragma once

namespace cb {

inline constexpr int kTargetFrameRate = 60;

void ApplyDeviceSettings(int targetFrameRate = kTargetFrameRate);

}  // namespace cb
