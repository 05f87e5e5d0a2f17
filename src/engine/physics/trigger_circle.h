// A body's trigger as its template gives it, or a circle added where the template gives none.
#pragma once
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"

namespace engine {

// The node's collider of kind C, or a circle of `radius` added when it has none; a trigger either
// way. The radius is the new circle's only: a template's own collider keeps its size.
template <class C = CircleCollider>
C* TriggerOrNewCircle(Node& node, float radius) {
    C* collider = node.GetComponent<C>();
    if (!collider) {
        auto* circle = node.AddComponent<CircleCollider>();
        circle->SetRadius(radius);
        collider = circle;
    }
    collider->SetTrigger(true);
    return collider;
}

}  // namespace engine
