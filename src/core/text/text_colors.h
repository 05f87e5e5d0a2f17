// The gradient presets of labels: four-corner colour gradients, written as assets (the rainbow of
// the permanent membership is one), and the component that gives a label its preset.
#pragma once
#include <optional>
#include <string_view>

#include "engine/math/color.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace cb {

// A four-corner colour gradient asset, as the text component's gradient presets are written.
struct VertexGradient {
    engine::Color topLeft = engine::Color::White();
    engine::Color topRight = engine::Color::White();
    engine::Color bottomLeft = engine::Color::White();
    engine::Color bottomRight = engine::Color::White();
    FIELDS(topLeft, topRight, bottomLeft, bottomRight)
};

// The gradient preset of one label; none by default.
class TextGradientPreset : public engine::Component {
public:
    std::optional<VertexGradient> preset;
};

}  // namespace cb
