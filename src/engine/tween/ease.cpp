/*
 * Turns progress into eased progress and converts eases to and from their names. EvaluateEase
 * settles the ends and Linear itself, then splits the enum value into a family and a form. Only
 * the In formulas are written out, and the other two forms mirror them. The enum's order therefore
 * carries meaning, for this arithmetic and for the name table alike.
 */
#include "engine/tween/ease.h"

#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBack = 1.70158f;  // overshoot of about 10 %

float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    // The comma shifts t to be measured from this arc's lowest point before squaring: 0.5 becomes
    // about -0.045 and gives 0.766.
    if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
    if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
    return t -= 2.625f / d, n * t * t + 0.984375f;
}

// The In form of each family; Out and InOut are derived from it.
float In(Ease family, float t) {
    switch (family) {
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::InQuad:
            return t * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::InExpo:
            // The power alone would give about 0.001 at 0, and Out forms would then miss 1.
            return t == 0 ? 0 : std::pow(2.f, 10 * t - 10);
        case Ease::InCirc:
            return 1 - std::sqrt(std::max(0.f, 1 - t * t));
        case Ease::InBack:
            // Goes below 0 early on: t = 0.5 gives about -0.088.
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::InElastic:
            return t == 0 || t == 1
                       ? t
                       : -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * kPi / 3));
        case Ease::InBounce:
            return 1 - OutBounce(1 - t);
        default:
            return t;
    }
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also NaN
    if (t >= 1) return 1;
    if (ease == Ease::Linear) return t;
    int index = static_cast<int>(ease) - 1;
    // Rounds down to the family's In member: OutBack is 23, so index is 22, the family 22 (InBack)
    // and the remainder 1 (Out).
    Ease family = static_cast<Ease>(1 + index / 3 * 3);
    switch (index % 3) {
        case 0:
            return In(family, t);
        case 1:
            return 1 - In(family, 1 - t);
        default:
            // Two half-size copies meet at 0.5: InOutQuad gives 0.125 at 0.25 and 0.875 at 0.75.
            return t < 0.5f ? In(family, 2 * t) / 2 : 1 - In(family, 2 - 2 * t) / 2;
    }
}

namespace {
// Indexed by enum value, so a new ease must take the same place in both lists.
constexpr std::array<std::string_view, 31> kNames = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};
}  // namespace

std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A negative value wraps to a huge index and so also gives "Linear".
    return i < kNames.size() ? kNames[i] : "Linear";
}

}  // namespace engine
