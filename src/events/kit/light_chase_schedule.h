// The steps of a light that chases round a board of cells (the LuckyMinion board, the Zozavuzu
// wheel): some laps, fast in the middle and slow at both ends, landing on the won cell; the whole
// chase takes a drawn duration, each step a whole number of milliseconds of real time with a beep
// whose pitch falls as it slows.
#pragma once
#include <cstdint>
#include <vector>

namespace cb {

// 1 at t = 0, falling to 0 at 30 % of the chase, rising back to 1 at its end.
float RouletteSpeedCurve(float t);

struct LightChaseTuning {
    float initialInterval = 0.05f;  // seconds a step at full speed
    float finalInterval = 0.4f;     // seconds a step at the slow start and end
};

class LightChaseSchedule {
public:
    static constexpr float kHighPitch = 1.2f;
    static constexpr float kPitchFall = 0.4f;

    // `cycles` laps (at least one) landing on `target`, clamped to the cells.
    LightChaseSchedule(int32_t slotCount, int32_t target, int32_t cycles, float duration,
                       LightChaseTuning tuning);

    int32_t SlotCount() const { return _slotCount; }
    int32_t Target() const { return _target; }
    int32_t TotalSteps() const { return static_cast<int32_t>(_rawIntervals.size()); }
    float RawInterval(int32_t step) const { return _rawIntervals[static_cast<size_t>(step)]; }
    int32_t CellOf(int32_t step) const { return step % _slotCount; }
    // The wait after a step, rounded half to even and at least 1 ms.
    int32_t WaitMs(int32_t step) const;
    float PitchOf(int32_t step) const;

private:
    int32_t _slotCount;
    int32_t _target;
    std::vector<float> _rawIntervals;
    float _timeScale = 1;
};

}  // namespace cb
