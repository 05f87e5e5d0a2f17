// Overlap queries and casts of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

namespace {

// An endless cast still needs an end for the tree walk.
constexpr float kLongestCast = 1e6f;
// Hits closer together than this count as level, so that rounding cannot decide between them
// and the older collider comes first.
constexpr float kLevelHits = 1e-4f;

int64_t DistanceRank(float distance) { return static_cast<int64_t>(std::floor(distance / kLevelHits)); }

}  // namespace

bool PhysicsWorld::Accepts(const ColliderSlot& slot, QueryFilter filter) const {
    return filter.mask.Has(slot.layer) && (filter.includeTriggers || !slot.trigger);
}

void PhysicsWorld::SortBySerial(std::vector<ColliderId>& ids) const {
    std::sort(ids.begin(), ids.end(), [&](ColliderId x, ColliderId y) {
        return colliders_[x.index].serial < colliders_[y.index].serial;
    });
}

bool PhysicsWorld::Before(const CastHit& x, const CastHit& y) const {
    int64_t rx = DistanceRank(x.distance), ry = DistanceRank(y.distance);
    if (rx != ry) return rx < ry;
    return colliders_[x.collider.index].serial < colliders_[y.collider.index].serial;
}

void PhysicsWorld::SortHits(std::vector<CastHit>& hits) const {
    std::sort(hits.begin(), hits.end(), [&](const CastHit& x, const CastHit& y) { return Before(x, y); });
}

int PhysicsWorld::Overlap(const Shape& shape, QueryFilter filter, std::vector<ColliderId>& out) const {
    out.clear();
    if (filter.mask.IsEmpty()) return 0;
    Rect bounds = shape.Bounds();
    broadphase_->Query(Broadphase::ToAabb(bounds), true, filter.includeTriggers, [&](uint32_t index) {
        const ColliderSlot& slot = colliders_[index];
        if (Accepts(slot, filter) && BoundsMeet(slot.bounds, bounds) && Overlaps(extras_[index].world, shape))
            out.push_back({index, slot.generation});
        return true;
    });
    SortBySerial(out);
    return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapPoint(Vec2 point, QueryFilter filter, std::vector<ColliderId>& out) const {
    return Overlap(Shape::Circle(0, point), filter, out);
}

int PhysicsWorld::OverlapCircle(Vec2 center, float radius, QueryFilter filter,
                                std::vector<ColliderId>& out) const {
    return Overlap(Shape::Circle(radius, center), filter, out);
}

int PhysicsWorld::OverlapCapsule(Vec2 a, Vec2 b, float radius, QueryFilter filter,
                                 std::vector<ColliderId>& out) const {
    return Overlap(Shape::Capsule(a, b, radius), filter, out);
}

int PhysicsWorld::OverlapShape(const Shape& worldShape, QueryFilter filter,
                               std::vector<ColliderId>& out) const {
    return Overlap(worldShape, filter, out);
}

std::optional<CastHit> PhysicsWorld::Cast(const Shape& moving, Vec2 translation, QueryFilter filter,
                                          std::vector<CastHit>* all) const {
    if (all) all->clear();
    float length = translation.Length();
    if (filter.mask.IsEmpty() || !(length > 0)) return std::nullopt;
    bool firstOnly = all == nullptr;
    std::optional<CastHit> best;
    // Whether the collider was hit; keeps the hit.
    auto consider = [&](uint32_t index) {
        const ColliderSlot& slot = colliders_[index];
        if (!Accepts(slot, filter)) return false;
        std::optional<SweepHit> hit = Sweep(moving, translation, extras_[index].world);
        if (!hit) return false;
        CastHit found{
            {index, slot.generation}, hit->point, hit->normal, hit->fraction * length, hit->fraction};
        if (all) {
            all->push_back(found);
        } else if (!best || Before(found, *best)) {
            best = found;
        }
        return true;
    };

    bool isRay = moving.count == 1 && moving.radius == 0;
    if (isRay) {
        Vec2 end = moving.vertices[0] + translation;
        b2RayCastInput input{{moving.vertices[0].x, moving.vertices[0].y}, {end.x, end.y}, 1.0f};
        broadphase_->RayCast(input, true, filter.includeTriggers,
                             [&](const b2RayCastInput& in, uint32_t index) -> float {
                                 if (!consider(index)) return -1;  // go on unchanged
                                 if (!firstOnly) return in.maxFraction;
                                 // Clip just past the best hit so far, so that a level hit on an
                                 // older collider is still seen (and a clip to 0 would end the walk).
                                 return std::min(best->fraction + 2 * kLevelHits / length, in.maxFraction);
                             });
    } else {
        Rect from = moving.Bounds();
        Rect swept = Rect::Union(from, {from.x + translation.x, from.y + translation.y, from.w, from.h});
        broadphase_->Query(Broadphase::ToAabb(swept), true, filter.includeTriggers, [&](uint32_t index) {
            consider(index);
            return true;
        });
    }
    if (all) SortHits(*all);
    return best;
}

namespace {

Vec2 CastTranslation(Vec2 direction, float distance) {
    if (!(distance > 0)) return {};
    return direction.Normalized() * std::min(distance, kLongestCast);
}

}  // namespace

std::optional<CastHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float distance,
                                             QueryFilter filter) const {
    return Cast(Shape::Circle(0, origin), CastTranslation(direction, distance), filter, nullptr);
}

int PhysicsWorld::RayCastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                             std::vector<CastHit>& out) const {
    Cast(Shape::Circle(0, origin), CastTranslation(direction, distance), filter, &out);
    return static_cast<int>(out.size());
}

std::optional<CastHit> PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                                QueryFilter filter) const {
    return Cast(Shape::Circle(radius, origin), CastTranslation(direction, distance), filter, nullptr);
}

int PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, QueryFilter filter,
                                std::vector<CastHit>& out) const {
    Cast(Shape::Circle(radius, origin), CastTranslation(direction, distance), filter, &out);
    return static_cast<int>(out.size());
}

}  // namespace engine
