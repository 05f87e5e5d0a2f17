// The arithmetic of fitting the game camera to a screen: every phone sees the world area of the
// reference screen (1440 x 3040), and the duel mode splits the screen into two halves that each
// keep twice the reference aspect, zoomed out.
#pragma once
#include "engine/math/rect.h"

namespace cb::camera_fit {

inline constexpr float BASE_WIDTH = 1440;
inline constexpr float BASE_HEIGHT = 3040;
inline constexpr float BASE_ASPECT_RATIO = BASE_WIDTH / BASE_HEIGHT;  // 0.47368422 as a float
inline constexpr float BASE_ORTHOGRAPHIC_SIZE = 7;
inline constexpr engine::Rect FULL_VIEWPORT_RECT{0, 0, 1, 1};
inline constexpr float VANGUARD_HALF = 0.5f;
inline constexpr float kMinVanguardWidthShare = 0.05f;

// Half-height in world units: the reference width stays in view on narrower screens, the
// reference height on wider ones.
float CalculateOrthographicSize(float aspect);
// The duel-mode half-height for a full size.
float VanguardOrthoFrom(float fullSize, float zoomOut);

struct DuelLayout {
    float widthShare;  // share of the screen width each half takes
    float left;        // left edge of both halves
    float size;        // half-height of both cameras
    engine::Rect lower() const { return {left, 0, widthShare, VANGUARD_HALF}; }
    engine::Rect upper() const { return {left, VANGUARD_HALF, widthShare, VANGUARD_HALF}; }
};
DuelLayout VanguardLayout(float aspect, float zoomOut);

}  // namespace cb::camera_fit
