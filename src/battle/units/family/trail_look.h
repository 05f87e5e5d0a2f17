// The look of a unit projectile's trail as its template gives it: how long a point lasts, how wide
// the head is, and a colour that fades out along the tail.
#pragma once
#include "engine/math/color.h"
#include "engine/render/trail_renderer.h"

namespace cb {

struct TrailLook {
    float time = 0.15f;
    float width = 0.3f;
    engine::Color color = engine::Color::White();

    void ApplyTo(engine::TrailRenderer* trail) const {
        if (!trail) return;
        engine::TrailStyle style = trail->Style();
        style.time = time;
        style.startWidth = width;
        style.endWidth = 0;
        style.minVertexDistance = 0.05f;
        style.colors.keys = {{0, color}, {1, color.WithAlpha(0)}};
        trail->SetStyle(style);
    }
};

}  // namespace cb
