// The look of a drawn beam: a wide soft glow line and a thin bright core that follows it point by
// point, so that code draws one line and the template decides how it shines. Shared by the units
// whose attacks are drawn lines.
#pragma once
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/component.h"

namespace cb {

class BeamLineLook : public engine::Component {
public:
    float width = 0.3f;
    engine::Color color{0.25f, 0.82f, 1, 0.55f};
    float coreWidth = 0.1f;
    engine::Color coreColor{1, 1, 1, 1};
    engine::Ref<engine::LineRenderer> _core;
    FIELDS(width, color, coreWidth, coreColor, _core)

    // Both lines' width, as a share of the template's (a wider laser scales its look).
    void SetWidthScale(float scale);
    // Both lines' opacity, 0 to 1, over the template's own.
    void SetOpacity(float opacity);

private:
    void Awake() override;
    void LateUpdate() override;

    void Apply();

    float _widthScale = 1;
    float _opacity = 1;
};

}  // namespace cb
