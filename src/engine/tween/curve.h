// A keyed curve: values at times with in and out tangents, evaluated as cubic Hermite segments.
// Tweens take one as their ease; animation clips keep one per animated property.
#pragma once
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);

    // Straight lines between the points: tangents are set to the slopes of the neighbouring segments.
    static Curve Linear(std::vector<CurveKey> points);
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    // Before the first key and after the last the curve holds the end values. An empty curve is 0.
    float Evaluate(float time) const;
    const std::vector<CurveKey>& Keys() const { return keys_; }
    float Duration() const { return keys_.empty() ? 0.f : keys_.back().time - keys_.front().time; }

private:
    std::vector<CurveKey> keys_;  // sorted by time
};

}  // namespace engine
