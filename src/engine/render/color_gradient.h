// Colour along a line or over a particle's life: keys at times 0..1, blended linearly between
// them and held beyond the ends. No keys is white.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/records/fields.h"

namespace engine {

struct ColorKey {
    float time = 0;
    Color color;
    FIELDS(time, color)
};

struct ColorGradient {
    std::vector<ColorKey> keys;  // in time order
    FIELDS(keys)

    bool Empty() const { return keys.empty(); }
    Color Evaluate(float t) const {
        if (keys.empty()) return Color::White();
        if (t <= keys.front().time) return keys.front().color;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const ColorKey& a = keys[i - 1];
                const ColorKey& b = keys[i];
                float span = b.time - a.time;
                return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1);
            }
        }
        return keys.back().color;
    }
    static ColorGradient Between(Color from, Color to) { return {{{0, from}, {1, to}}}; }
};

// A number over 0..1 the same way (size over life, width along a line). No keys is 1.
struct FloatKey {
    float time = 0;
    float value = 1;
    FIELDS(time, value)
};

struct FloatCurve {
    std::vector<FloatKey> keys;
    FIELDS(keys)

    bool Empty() const { return keys.empty(); }
    float Evaluate(float t) const {
        if (keys.empty()) return 1;
        if (t <= keys.front().time) return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            if (t <= keys[i].time) {
                const FloatKey& a = keys[i - 1];
                const FloatKey& b = keys[i];
                float span = b.time - a.time;
                float k = span > 0 ? (t - a.time) / span : 1;
                return a.value + (b.value - a.value) * k;
            }
        }
        return keys.back().value;
    }
    static FloatCurve Between(float from, float to) { return {{{0, from}, {1, to}}}; }
};

}  // namespace engine
