// Degrees and radians: tables, templates and animations give angles in degrees, nodes turn by
// radians.
#pragma once
#include <numbers>

namespace engine {

inline constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;
inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

}  // namespace engine
