// Easing functions: map progress 0..1 to eased progress. The standard families, each In, Out and
// InOut, plus keyed curves (curve.h) for shapes no formula gives.
#pragma once
#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Exact at the ends: EvaluateEase(e, 0) == 0 and EvaluateEase(e, 1) == 1 for every ease.
float EvaluateEase(Ease ease, float t);

// "OutBack" and the like, as templates and tables write them.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
