// The stacked-layer look shared by the boss bar and the elite bars: a health of several phases
// shows the current phase's fill over the colour of the layer beneath, red, orange and yellow in
// turn as the phases count down, and a dark background under the last one.
#pragma once
#include <array>
#include <cstdint>

#include "engine/math/color.h"

namespace cb {

struct HealthLayerColors {
    using Palette = std::array<engine::Color, 3>;

    static constexpr Palette kDefaultPalette = {engine::Color{0.937f, 0.345f, 0.345f, 0.9f},
                                                engine::Color{0.925f, 0.514f, 0.176f, 0.9f},
                                                engine::Color{0.925f, 0.812f, 0.176f, 0.9f}};
    static constexpr engine::Color kDefaultFinalBackground{0, 0, 0, 0.8f};

    engine::Color fill;
    engine::Color background;

    // The colours of phase p (phases count down to 1).
    static HealthLayerColors ForPhase(int32_t phase, const Palette& palette, engine::Color finalBackground);
    static int FillIndex(int32_t phase);
};

}  // namespace cb
