// The volume of music and effects on a device that has stored none; the settings screen starts
// from it too.
#pragma once

namespace cb {

inline constexpr float kDefaultAudioVolume = 0.8f;

}  // namespace cb
