// A circle collider: radius in the node's space, scaled by the larger of the node's two scales.
#pragma once
#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"

namespace engine {

class CircleCollider : public Collider {
public:
    float Radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = Clean(radius);
        ShapeChanged();
    }

    template <typename V>
    void VisitFields(V&& visit) {
        Collider::VisitFields(visit);
        visit("radius", radius_);
    }

private:
    // Markup writes the radius directly, so it is cleaned where it is read too.
    static float Clean(float radius) { return std::isfinite(radius) ? std::max(radius, 0.0f) : 0.0f; }
    Shape LocalShape() const override { return Shape::Circle(Clean(radius_), Offset()); }

    float radius_ = 0.5f;
};

}  // namespace engine
