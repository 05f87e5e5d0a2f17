// The look of a unit projectile's trail as its template gives it: how long a point lasts, how wide
// the head is, and a colour that fades out along the tail.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/render/trail_renderer.h"
#include "engine/scene/component_handles.h"
#include "engine/scene/node.h"

namespace cb {

struct TrailLook {
    float time = 0.15f;
    float width = 0.3f;
    engine::Color color = engine::Color::White();

    void ApplyTo(engine::TrailRenderer* trail) const {
        if (!trail) return;
        // Kept from call to call: every shot's launch sets its trails, and a style copied into the
        // room of the last one takes no new list of colours.
        thread_local engine::TrailStyle style;
        style = trail->Style();
        style.time = time;
        style.startWidth = width;
        style.endWidth = 0;
        style.minVertexDistance = 0.05f;
        style.colors.keys = {{0, color}, {1, color.WithAlpha(0)}};
        trail->SetStyle(style);
    }
    // Starts the trail afresh in this look, as a shot does at its launch: no points left, emitting.
    void Restart(engine::TrailRenderer* trail) const {
        if (!trail) return;
        trail->Clear();
        ApplyTo(trail);
        trail->SetEmitting(true);
    }
    void ApplyToAll(const std::vector<engine::TrailRenderer*>& trails) const {
        for (engine::TrailRenderer* trail : trails) ApplyTo(trail);
    }
    void ApplyToAll(const std::vector<engine::Ref<engine::TrailRenderer>>& trails) const {
        for (const auto& trail : trails) ApplyTo(trail.Get());
    }
};

// The trails under a projectile's node, inactive ones too.
inline std::vector<engine::TrailRenderer*> TrailsUnder(engine::Node& node) {
    std::vector<engine::TrailRenderer*> trails;
    node.GetComponentsInChildren(trails, true);
    return trails;
}

// Keeps the trails under `node` in `into`, after what it holds.
inline void CollectTrails(engine::Node& node, std::vector<engine::Ref<engine::TrailRenderer>>& into) {
    engine::AppendComponentsInChildren(node, into, true);
}

}  // namespace cb
