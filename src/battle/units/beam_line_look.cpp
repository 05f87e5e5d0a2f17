/*
 * Keeps two line renderers looking like one beam. Awake and both setters go through Apply, which
 * derives width and colour from the template's values and the stored factors, while LateUpdate
 * carries the geometry across each frame.
 */
#include "battle/units/beam_line_look.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BeamLineLook, "_core");

void BeamLineLook::Awake() { Apply(); }

void BeamLineLook::SetWidthScale(float scale) {
    _widthScale = scale;
    Apply();
}

void BeamLineLook::SetOpacity(float opacity) {
    _opacity = opacity;
    Apply();
}

void BeamLineLook::Apply() {
    if (auto* glow = GetNode()->GetComponent<engine::LineRenderer>()) {
        // Computed from the template's width, not the line's current one, so repeated calls do not
        // compound: 0.3 at scale 2 gives 0.6 however often Apply runs.
        glow->style.width = width * _widthScale;
        glow->style.color = color.WithAlpha(color.a * _opacity);
        glow->style.blend = engine::BlendMode::Additive;
    }
    if (_core) {
        _core->style.width = coreWidth * _widthScale;
        _core->style.color = coreColor.WithAlpha(coreColor.a * _opacity);
    }
}

// The core copies the glow line's points, its space and whether it shows.
void BeamLineLook::LateUpdate() {
    auto* glow = GetNode()->GetComponent<engine::LineRenderer>();
    if (!glow || !_core) return;
    _core->useWorldSpace = glow->useWorldSpace;
    _core->points = glow->points;
    if (_core->Enabled() != glow->Enabled()) _core->SetEnabled(glow->Enabled());
}

}  // namespace cb
