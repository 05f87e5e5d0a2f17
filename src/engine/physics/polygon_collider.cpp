#include "engine/physics/polygon_collider.h"

#include "engine/log/log.h"

namespace engine {

bool PolygonCollider::SetPoints(std::vector<Vec2> points) {
    std::optional<Shape> hull = Shape::Polygon(points);
    if (!hull) {
        Log::Error("A polygon collider needs 3 to {} corners around some area; it was given {} points",
                   Shape::kMaxVertices, points.size());
        return false;
    }
    points_ = std::move(points);
    hull_ = *hull;
    ShapeChanged();
    return true;
}

Shape PolygonCollider::LocalShape() const {
    Shape shifted = hull_;
    for (int i = 0; i < shifted.count; ++i) shifted.vertices[i] += Offset();
    return shifted;
}

}  // namespace engine
