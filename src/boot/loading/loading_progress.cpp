/*
 * Moves a displayed value toward a target that SetProgress and Step choose together. SetProgress
 * scales the raw load into the hold share and may push the gate index forward; Step then moves the
 * bar each frame and opens the next gate when it is due. Both must be given times from the same
 * clock, because the creep is measured from the moment of completion.
 */
#include "boot/loading/loading_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/values/composite_format.h"
#include "engine/values/numeric.h"

namespace cb {

namespace {
constexpr float kShowsNoPercentFrom = 0.95f;
constexpr float kCreepTopLimit = 0.9999f;
constexpr float kNoTimeConstant = 0.0001f;
}  // namespace

void LoadingProgress::Reset() {
    displayedProgress = realProgress = _rawProgress = 0;
    currentGateIndex = 0;
    _isLoadCompleted = _isClosingRequested = false;
    _loadCompletedTimeUnscaled = 0;
}

float LoadingProgress::HoldShare() const { return std::clamp(tuning_.completionHoldProgress, 0.0f, 1.0f); }

int32_t LoadingProgress::GetMaxGateIndexForHoldProgress(float holdShare) const {
    int32_t best = 0;
    for (size_t i = 0; i < tuning_.gateTargets.size(); ++i)
        if (tuning_.gateTargets[i] <= holdShare + tuning_.gateEpsilon) best = static_cast<int32_t>(i);
    // The last match wins, which is the highest gate only while the targets ascend. With the
    // defaults, 0.9 passes and 1.0 does not, giving index 2.
    return best;
}

void LoadingProgress::SetProgress(float progress, double nowReal) {
    _rawProgress = std::clamp(progress, 0.0f, 1.0f);
    if (_rawProgress >= 1.0f - tuning_.gateEpsilon) {
        // A second report of completion keeps the first moment, so the creep does not restart.
        if (!_isLoadCompleted) {
            _isLoadCompleted = true;
            _loadCompletedTimeUnscaled = nowReal;
        }
    } else {
        // Falling back below the end forgets the completion, so the next one gets a new time
        // stamp.
        _isLoadCompleted = false;
    }
    // With a hold share of 0.9, a raw 0.7 becomes 0.63.
    realProgress = HoldShare() * _rawProgress;

    // The real progress alone may move the target past gates the bar has not reached yet.
    const auto& gates = tuning_.gateTargets;
    if (gates.empty()) return;
    for (int32_t i = GetMaxGateIndexForHoldProgress(HoldShare()); i >= 0; --i) {
        if (gates[static_cast<size_t>(i)] <= realProgress + tuning_.gateEpsilon) {
            // The index never moves back here, even if the reported progress drops. A real
            // progress of 0.63 has passed the 0.6 gate, so the index becomes at least 1.
            currentGateIndex = std::max(currentGateIndex, i);
            break;
        }
    }
}

float LoadingProgress::GateTarget() const {
    const auto& gates = tuning_.gateTargets;
    if (gates.empty()) return 1.0f;
    auto last = static_cast<int32_t>(gates.size()) - 1;
    return gates[static_cast<size_t>(std::clamp(currentGateIndex, 0, last))];
}

float LoadingProgress::CreepTarget(double nowReal) const {
    float hold = HoldShare();
    float top = std::clamp(tuning_.waitingMaxProgress, hold, kCreepTopLimit);
    float k = 1.0f;
    // A time constant near zero skips the division and goes straight to the top value.
    if (tuning_.waitingTimeConstantSeconds > kNoTimeConstant) {
        auto waited = static_cast<float>(std::max(0.0, nowReal - _loadCompletedTimeUnscaled));
        k = 1.0f - std::exp(-waited / tuning_.waitingTimeConstantSeconds);
    }
    k = std::clamp(k, 0.0f, 1.0f);
    // With the defaults, 4 seconds of waiting give k of about 0.632 and a target of about 0.963;
    // the approach slows as it nears 0.999.
    return hold + (top - hold) * k;
}

void LoadingProgress::Step(double deltaReal, double nowReal) {
    float target = GateTarget();
    float speed;
    if (_isClosingRequested) {
        target = 1.0f;
        speed = tuning_.fastFillSpeed;
    } else {
        // The larger of the two is taken, so the creep can only raise the gate's target.
        if (_isLoadCompleted) target = std::max(target, CreepTarget(nowReal));
        // The speed grows with the distance: from 0 toward 0.3 it is 0.6 + 0.3 * 6 = 2.4 per
        // second, and it falls as the bar closes in.
        float distance = std::max(0.0f, target - displayedProgress);
        speed =
            std::min(tuning_.fastFillSpeed, tuning_.normalFillSpeed + distance * tuning_.accelerationFactor);
    }

    float step = speed * static_cast<float>(deltaReal);
    // Landing exactly on the target when it is within one step keeps the bar from swinging around
    // it.
    if (std::fabs(target - displayedProgress) <= step)
        displayedProgress = target;
    else
        displayedProgress += target > displayedProgress ? step : -step;

    // At most one gate a frame, once both the bar and the real progress stand at the current one.
    const auto& gates = tuning_.gateTargets;
    if (gates.empty()) return;
    // Gates above the hold share open only while closing; until then the default index stops at 2.
    int32_t limit = _isClosingRequested ? static_cast<int32_t>(gates.size()) - 1
                                        : GetMaxGateIndexForHoldProgress(HoldShare());
    if (currentGateIndex < limit) {
        float gate = gates[static_cast<size_t>(currentGateIndex)];
        if (gate <= displayedProgress + tuning_.gateEpsilon && gate <= realProgress + tuning_.gateEpsilon)
            ++currentGateIndex;
    }
}

std::string LoadingProgress::PercentText(float displayed) {
    if (displayed >= kShowsNoPercentFrom) return {};
    return engine::Compose("{0}%", engine::RoundToInt<int>(displayed * 100.0f));
}

}  // namespace cb
