// How the loading screen's bar moves. It never shows the raw load progress: it runs toward a gate,
// waits there until the real progress has caught up, creeps on while the new scene sets itself up,
// and fills quickly once the screen is asked to close. All times are real seconds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace cb {

struct LoadingProgressTuning {
    float normalFillSpeed = 0.6f;
    float fastFillSpeed = 4.0f;  // the speed cap, and the speed while closing
    float accelerationFactor = 6.0f;
    std::vector<float> gateTargets{0.3f, 0.6f, 0.9f, 1.0f};  // ascending
    float gateEpsilon = 0.0025f;
    float completionHoldProgress = 0.9f;  // the share of the bar that the real progress fills
    float waitingMaxProgress = 0.999f;    // what the bar creeps toward once the load has finished
    float waitingTimeConstantSeconds = 4.0f;
};

class LoadingProgress {
public:
    explicit LoadingProgress(LoadingProgressTuning tuning = {}) : tuning_(std::move(tuning)) {}

    // A fresh showing: everything back to the start.
    void Reset();
    // The raw load progress 0..1; `nowReal` stamps the moment it first reaches the end.
    void SetProgress(float progress, double nowReal);
    // One frame of `deltaReal` seconds.
    void Step(double deltaReal, double nowReal);
    void RequestClose() { _isClosingRequested = true; }

    // The highest gate at or below the hold share; 0 when none qualifies.
    int32_t GetMaxGateIndexForHoldProgress(float holdShare) const;
    bool HasReachedEnd() const { return displayedProgress >= 1.0f - tuning_.gateEpsilon; }

    // "{0}%" of the shown value, halves to even; empty from 95 % on, where the bar speaks alone.
    static std::string PercentText(float displayed);

    float Displayed() const { return displayedProgress; }
    float Real() const { return realProgress; }
    int32_t CurrentGateIndex() const { return currentGateIndex; }
    bool IsLoadCompleted() const { return _isLoadCompleted; }
    const LoadingProgressTuning& Tuning() const { return tuning_; }

private:
    float HoldShare() const;
    float GateTarget() const;
    float CreepTarget(double nowReal) const;

    LoadingProgressTuning tuning_;
    float displayedProgress = 0;
    float realProgress = 0;
    float _rawProgress = 0;
    int32_t currentGateIndex = 0;
    bool _isLoadCompleted = false;
    double _loadCompletedTimeUnscaled = 0;
    bool _isClosingRequested = false;
};

}  // namespace cb
