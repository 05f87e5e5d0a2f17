// A convex polygon collider: the hull of its points, at most eight corners, in the node's space.
#pragma once
#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class PolygonCollider : public Collider {
public:
    const std::vector<Vec2>& Points() const { return points_; }
    // False, keeping the old outline, when the points span no area or need more corners.
    bool SetPoints(std::vector<Vec2> points);

    // Markup writes the points while the node sleeps; their hull is taken when it wakes.
    template <typename V>
    void VisitFields(V&& visit) {
        Collider::VisitFields(visit);
        visit("points", points_);
    }

private:
    Shape LocalShape() const override;

    std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    Shape hull_ = Shape::Box({1, 1});  // of the last points that made a polygon
};

}  // namespace engine
