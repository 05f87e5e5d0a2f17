/*
 * Keeps keys in time order and reads a value between two of them as a cubic Hermite segment. Both
 * factories build through the sorting constructor, and Evaluate relies on that order for its
 * binary search.
 */
#include "engine/tween/curve.h"

#include <algorithm>

#include "engine/values/stable_sort.h"

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Keys that share a time keep their given order, so the curve jumps there to the last one's
    // value.
    StableSort(keys_, [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(std::vector<CurveKey> points) {
    Curve curve(std::move(points));
    auto& k = curve.keys_;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
        float dt = k[i + 1].time - k[i].time;
        float slope = dt > 0 ? (k[i + 1].value - k[i].value) / dt : 0;
        k[i].outTangent = slope;
        k[i + 1].inTangent = slope;
    }
    return curve;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float Curve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // Written negated so that a NaN time also gives the first value.
    if (!(time > keys_.front().time)) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // With both ends handled above, `next` is neither the first key nor the end, so `next - 1` is
    // valid.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the segment.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
