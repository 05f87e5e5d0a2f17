// Degrees and radians: tables, templates and animations give angles in degrees, nodes turn by
// radians.
#pragma once
#include <numbers>

namespace engine {

inline constexpr float kDegreesPerRadian = 180 / std::numbers::pi_v<float>;
inline constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180;

// The same turns as a product and then a quotient (degrees * pi / 180), which rounds otherwise than
// a product by the constants above: the clips and the units' looks turn by these, and keep every
// angle they always gave to the bit.
inline constexpr float RadiansOf(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }
inline constexpr float DegreesOf(float radians) { return radians * 180 / std::numbers::pi_v<float>; }

}  // namespace engine
