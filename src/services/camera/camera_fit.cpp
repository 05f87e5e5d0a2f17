/*
 * Computes camera sizes and the duel split from the screen's aspect, which must be above zero.
 */
#include "services/camera/camera_fit.h"

#include <algorithm>

namespace cb::camera_fit {

float CalculateOrthographicSize(float aspect) {
    // An aspect of 0.4 gives about 8.29, which keeps the half-width at 3.32.
    if (aspect < BASE_ASPECT_RATIO) return BASE_ASPECT_RATIO / aspect * BASE_ORTHOGRAPHIC_SIZE;
    return BASE_ORTHOGRAPHIC_SIZE;
}

float VanguardOrthoFrom(float fullSize, float zoomOut) { return fullSize * 0.5f * std::max(zoomOut, 1.0f); }

DuelLayout VanguardLayout(float aspect, float zoomOut) {
    // At aspect 0.5625 each half takes about 0.842 of the width, leaving 0.079 on either side.
    float share = std::clamp(BASE_ASPECT_RATIO / aspect, kMinVanguardWidthShare, 1.0f);
    return {share, (1 - share) * 0.5f, VanguardOrthoFrom(CalculateOrthographicSize(aspect), zoomOut)};
}

}  // namespace cb::camera_fit
