// Overlap queries and casts of PhysicsWorld.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

namespace {

// An endless cast still needs an end for the walk through the grid.
constexpr float kLongestCast = 1e6f;
// Queries look at this many changed colliders one by one before the grid is rebuilt for them
// (at least; a larger world allows one in kChangedShare of its colliders).
constexpr size_t kFewChanged = 64;
constexpr size_t kChangedShare = 64;
// Hits closer together than this count as level, so that rounding cannot decide between them
// and the older collider comes first.
constexpr float kLevelHits = 1e-4f;
// A ray that asks for layers holding at most this many colliders (the walls and the bunker) tests
// each of them rather than walking the cells: the walls stand in many cells each.
constexpr uint32_t kFewForRays = 16;

int64_t DistanceRank(float distance) { return static_cast<int64_t>(std::floor(distance / kLevelHits)); }

template <typename F>
void ForEachLayer(LayerMask layers, F&& each) {
    for (uint32_t bits = layers.bits; bits != 0; bits &= bits - 1) each(std::countr_zero(bits));
}

}  // namespace

void PhysicsWorld::RefreshGrid() const {
    size_t allowed = std::max(kFewChanged, static_cast<size_t>(liveColliders_) / kChangedShare);
    if (changed_.size() > allowed) const_cast<PhysicsWorld*>(this)->UpdateGrid();
}

template <typename F>
void PhysicsWorld::ForEachNear(const Rect& box, LayerMask layers, F&& visit) const {
    RefreshGrid();
    const Broadphase& bp = *broadphase_;
    bp.grid.Visit(box, layers.bits, [&](const BoxGrid::Entry& e) {
        if (colliders_[e.index].changedAt != bp.version) visit(e.index);
    });
    // Every visitor passes over the other layers' colliders, as the grid's visit does.
    VisitChanged(box, layers, visit);
}

// The colliders changed since the grid was made, which it does not hold where they are now: each
// enabled one on `layers` whose box meets `box`.
template <typename F>
void PhysicsWorld::VisitChanged(const Rect& box, LayerMask layers, F&& visit) const {
    const Broadphase& bp = *broadphase_;
    for (uint32_t index : changed_) {
        const ColliderSlot& slot = colliders_[index];
        if (slot.alive && slot.enabled && layers.Has(slot.layer) && BoundsMeet(bp.placed[index].box, box))
            visit(index);
    }
}

uint32_t PhysicsWorld::Broadphase::NextWalk(size_t slots) {
    if (seen.size() < slots) seen.resize(slots, 0);
    if (++walk == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        walk = 1;
    }
    return walk;
}

// Kept from one change of the grid to the next: in a frame of many rays and no moves, the list is
// made at the first ray.
const std::vector<BoxGrid::Entry>& PhysicsWorld::Broadphase::CellEntriesOf(int layer, size_t slots) {
    LayerEntries& kept = cellEntries[static_cast<size_t>(layer)];
    if (kept.version == version) return kept.entries;
    kept.version = version;
    kept.entries.clear();
    const uint32_t mark = NextWalk(slots);
    grid.VisitLayer(layer, [&](const BoxGrid::Entry& e) {
        if (seen[e.index] == mark) return;
        seen[e.index] = mark;
        kept.entries.push_back(e);
    });
    return kept.entries;
}

template <typename F>
void PhysicsWorld::WalkRay(Vec2 origin, Vec2 translation, LayerMask layers,
                           const std::optional<CastHit>* best, F&& consider) const {
    RefreshGrid();
    Broadphase& bp = *broadphase_;
    Vec2 end = origin + translation;
    Rect segment = Rect::FromMinMax({std::min(origin.x, end.x), std::min(origin.y, end.y)},
                                    {std::max(origin.x, end.x), std::max(origin.y, end.y)});
    // The wide boxes and the changed colliders of other layers (the crowd, to a ray that asks for
    // the walls) are passed over unoffered, as the cells' walk passes over them.
    for (const BoxGrid::Entry& e : bp.grid.Oversize())
        if (BoxGrid::OnLayers(e, layers.bits) && colliders_[e.index].changedAt != bp.version &&
            BoundsMeet(e.box, segment))
            consider(e.index);
    VisitChanged(segment, layers, consider);
    uint32_t held = 0;
    ForEachLayer(layers, [&](int layer) { held += bp.onLayer[static_cast<size_t>(layer)]; });
    if (held <= kFewForRays)
        OfferEachInCells(segment, layers, consider);
    else
        WalkRayCells(origin, translation, layers, best, consider);
}

// Each collider in the cells of `layers` once, that the ray's box meets: of a few, the ray can hit
// none whose box its own box misses, and the best hit does not follow the order they are offered in.
template <typename F>
void PhysicsWorld::OfferEachInCells(const Rect& segment, LayerMask layers, F&& consider) const {
    Broadphase& bp = *broadphase_;
    ForEachLayer(layers, [&](int layer) {
        for (const BoxGrid::Entry& e : bp.CellEntriesOf(layer, colliders_.size()))
            if (colliders_[e.index].changedAt != bp.version && BoundsMeet(e.box, segment)) consider(e.index);
    });
}

// The colliders of the cells that the ray crosses, nearest cells first, each once; with `best`, the
// walk stops once no later cell can hold a nearer hit.
template <typename F>
void PhysicsWorld::WalkRayCells(Vec2 origin, Vec2 translation, LayerMask layers,
                                const std::optional<CastHit>* best, F&& consider) const {
    Broadphase& bp = *broadphase_;
    // A collider that covers several cells is offered once a walk.
    const uint32_t walk = bp.NextWalk(colliders_.size());
    float length = translation.Length();
    bool lastCell = false;
    bp.grid.WalkSegment(
        origin, origin + translation, layers.bits,
        [&](const BoxGrid::Entry& e) {
            if (bp.seen[e.index] == walk || colliders_[e.index].changedAt == bp.version) return;
            bp.seen[e.index] = walk;
            consider(e.index);
        },
        [&](float exit) {
            if (lastCell) return false;
            // A collider not met yet is hit, if at all, after the ray leaves this cell. One more
            // cell allows for rounding at the edge, and level hits on older colliders are still seen.
            if (best && *best && (*best)->distance + 2 * kLevelHits < exit * length) lastCell = true;
            return true;
        });
}

bool PhysicsWorld::Accepts(const ColliderSlot& slot, QueryFilter filter) const {
    return filter.mask.Has(slot.layer) && (filter.includeTriggers || !slot.trigger);
}

void PhysicsWorld::SortBySerial(std::vector<ColliderId>& ids) const {
    std::sort(ids.begin(), ids.end(), [&](ColliderId x, ColliderId y) {
        return broadphase_->placed[x.index].serial < broadphase_->placed[y.index].serial;
    });
}

bool PhysicsWorld::Before(const CastHit& x, const CastHit& y) const {
    int64_t rx = DistanceRank(x.distance), ry = DistanceRank(y.distance);
    if (rx != ry) return rx < ry;
    return broadphase_->placed[x.collider.index].serial < broadphase_->placed[y.collider.index].serial;
}

void PhysicsWorld::SortHits(std::vector<CastHit>& hits) const {
    std::sort(hits.begin(), hits.end(), [&](const CastHit& x, const CastHit& y) { return Before(x, y); });
}

int PhysicsWorld::Overlap(const Shape& shape, QueryFilter filter, std::vector<ColliderId>& out) const {
    out.clear();
    if (filter.mask.IsEmpty()) return 0;
    Rect bounds = shape.Bounds();
    ForEachNear(bounds, filter.mask, [&](uint32_t index) {
        const ColliderSlot& slot = colliders_[index];
        if (Accepts(slot, filter) && Overlaps(Placed(index), shape)) out.push_back({index, slot.generation});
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
        std::optional<SweepHit> hit = Sweep(moving, translation, Placed(index));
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
        WalkRay(moving.vertices[0], translation, filter.mask, firstOnly ? &best : nullptr, consider);
    } else {
        Rect from = moving.Bounds();
        Rect swept = Rect::Union(from, {from.x + translation.x, from.y + translation.y, from.w, from.h});
        ForEachNear(swept, filter.mask, [&](uint32_t index) { consider(index); });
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
