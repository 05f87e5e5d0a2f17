/*
 * Plans the timing of a light chase that ends on a target slot: the constructor fixes the step
 * count, shapes raw intervals with the speed curve and derives one scale to fit the duration,
 * which WaitMs then applies.
 */
#include "events/kit/light_chase_schedule.h"

#include <algorithm>
#include <cmath>

namespace cb {

namespace {
constexpr float kFastestAt = 0.3f;
}  // namespace

float RouletteSpeedCurve(float t) {
    if (t <= kFastestAt) {
        const float rest = 1 - t / kFastestAt;
        return rest * rest;
    }
    const float rise = (t - kFastestAt) / (1 - kFastestAt);
    return rise * rise * rise;
}

LightChaseSchedule::LightChaseSchedule(int32_t slotCount, int32_t target, int32_t cycles, float duration,
                                       LightChaseTuning tuning)
    : _slotCount(std::max(1, slotCount)), _target(std::clamp(target, 0, std::max(1, slotCount) - 1)) {
    // With 8 slots, target 3 and 3 cycles this gives 20 steps, and the last index, 19, is 3 modulo
    // 8. One cycle gives 4, raised to 12 below.
    int32_t total = _slotCount * (cycles - 1) + _target + 1;
    if (total < _slotCount) total += _slotCount;
    _rawIntervals.reserve(static_cast<size_t>(total));
    double sum = 0;
    for (int32_t step = 0; step < total; ++step) {
        const float curve = std::clamp(RouletteSpeedCurve(static_cast<float>(step) / total), 0.0f, 1.0f);
        // The curve is 1 at step 0, so the chase opens at finalInterval and reaches
        // initialInterval near 0.3 of the way.
        const float raw = tuning.initialInterval + (tuning.finalInterval - tuning.initialInterval) * curve;
        _rawIntervals.push_back(raw);
        sum += raw;
    }
    _timeScale = sum > 0 ? static_cast<float>(duration / sum) : 1;
}

int32_t LightChaseSchedule::WaitMs(int32_t step) const {
    const double ms = static_cast<double>(RawInterval(step)) * _timeScale * 1000;
    // Rounding and the 1 ms floor can make the summed waits differ slightly from the duration.
    return std::max(1, static_cast<int32_t>(std::nearbyint(ms)));
}

float LightChaseSchedule::PitchOf(int32_t step) const {
    return kHighPitch - kPitchFall + kPitchFall * (1 - static_cast<float>(step) / TotalSteps());
}

}  // namespace cb
