/*
 * Turns points into a convex outline for the collider. SetPoints stores points and hull together
 * or not at all, while LocalShape takes the hull afresh on each call and falls back to the stored
 * one.
 */
#include "engine/physics/polygon_collider.h"

#include "engine/log/log.h"
#include "engine/templates/component_registry.h"

namespace engine {

namespace {

std::optional<Shape> HullOf(const std::vector<Vec2>& points) {
    // The limit counts hull corners, not points given: a square's four corners plus five inner
    // points pass as four.
    std::optional<Shape> hull = Shape::Polygon(points);
    if (!hull)
        Log::Error("A polygon collider needs 3 to {} corners around some area; it was given {} points",
                   Shape::kMaxVertices, points.size());
    return hull;
}

}  // namespace

REGISTER_COMPONENT(PolygonCollider);

bool PolygonCollider::SetPoints(std::vector<Vec2> points) {
    std::optional<Shape> hull = HullOf(points);
    if (!hull) return false;
    points_ = std::move(points);
    hull_ = *hull;
    ShapeChanged();
    return true;
}

Shape PolygonCollider::LocalShape() const {
    // Points written by markup have no hull yet; broken ones keep the last good outline.
    Shape shifted = hull_;
    if (std::optional<Shape> hull = Shape::Polygon(points_))
        shifted = *hull;
    else
        HullOf(points_);
    // Shifts the copy only; hull_ stays without the offset, so repeated calls don't add it up.
    for (int i = 0; i < shifted.count; ++i) shifted.vertices[i] += Offset();
    return shifted;
}

}  // namespace engine
