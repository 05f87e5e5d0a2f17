/*
 * Maps a health phase to a fill and a background colour, where the background is what the next
 * phase down will fill with. Phase 4 fills with colour 0 over colour 1, and phase 3 then fills
 * with colour 1.
 */
#include "battle/screens/health_layer_colors.h"

namespace cb {

namespace {
// The fill of phases 2 to 9; every other phase fills with colour 0.
constexpr std::array<int, 8> kFillByPhaseFromTwo = {2, 1, 0, 2, 1, 0, 2, 1};
}  // namespace

int HealthLayerColors::FillIndex(int32_t phase) {
    if (phase >= 2 && phase <= 9) return kFillByPhaseFromTwo[static_cast<size_t>(phase - 2)];
    return 0;
}

HealthLayerColors HealthLayerColors::ForPhase(int32_t phase, const Palette& palette,
                                              engine::Color finalBackground) {
    HealthLayerColors colors;
    colors.fill = palette[static_cast<size_t>(FillIndex(phase))];
    // Phase 10 is still covered; 0, negatives and 11 upwards get colour 0 for both parts.
    switch (phase) {
        case 3:
        case 6:
        case 9:
            colors.background = palette[2];
            break;
        case 4:
        case 7:
        case 10:
            colors.background = palette[1];
            break;
        case 1:
            colors.background = finalBackground;
            break;
        default:
            colors.background = palette[0];
            break;
    }
    return colors;
}

}  // namespace cb
