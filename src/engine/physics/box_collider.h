// A box collider, centred on the node (plus its offset), turning and scaling with it.
#pragma once
#include <cmath>

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec2 Size() const { return size_; }
    void SetSize(Vec2 size) {
        size_ = Clean(size);
        ShapeChanged();
    }

    template <typename V>
    void VisitFields(V&& visit) {
        Collider::VisitFields(visit);
        visit("size", size_);
    }

private:
    // Markup writes the size directly, so it is cleaned where it is read too.
    static float Clean(float side) { return std::isfinite(side) ? std::abs(side) : 0.0f; }
    static Vec2 Clean(Vec2 size) { return {Clean(size.x), Clean(size.y)}; }
    Shape LocalShape() const override { return Shape::Box(Clean(size_), Offset()); }

    Vec2 size_{1, 1};
};

}  // namespace engine
