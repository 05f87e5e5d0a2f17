/*
 * Keeps colliders and bodies in slot arrays addressed by index and generation, and moves the
 * bodies at each step. A collider's data is split over parallel arrays (slot, pose, shapes, owner,
 * heard phases, grid entry) that share one index. A new pose or shape goes through PlaceShape,
 * which works out the box at once and ends in MarkChanged, so that changed_ names the slots whose
 * place in the grid is stale. Setters ignore a dead id, and getters answer it with a neutral
 * value. Owner changes go through Unheard::ToChange, because listeners may call back in here while
 * contacts are being told.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "engine/log/log.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

namespace {

const Shape kNoShape = Shape::Circle(0);
// How far ahead a walk over a crowd fetches what it reads next: about as many misses as the memory
// serves at once.
constexpr size_t kFetchAhead = 8;

// Compares bits, not values: 0.0 and -0.0 count as different, which costs no more than a needless
// placing, while a NaN with the same bits counts as unchanged.
bool SamePose(const Affine& a, const Affine& b) { return std::memcmp(&a, &b, sizeof(Affine)) == 0; }

// A freed slot first, else a new one at the end.
template <typename Slots>
uint32_t TakeSlot(Slots& slots, std::vector<uint32_t>& free) {
    if (free.empty()) {
        slots.emplace_back();
        return static_cast<uint32_t>(slots.size() - 1);
    }
    uint32_t index = free.back();
    free.pop_back();
    return index;
}

// A layer out of range is a fault of the caller's; the collider goes on the default layer.
int CheckedLayer(int layer) {
    if (layer >= 0 && layer < PhysicsLayers::kMaxLayers) return layer;
    Log::Error("Collider layer {} is not a physics layer (0 to {}); using the default layer", layer,
               PhysicsLayers::kMaxLayers - 1);
    return PhysicsLayers::kDefault;
}

// Generation 0 means "no object", so it is skipped when the counter wraps.
void NextGeneration(uint32_t& generation) {
    if (++generation == 0) generation = 1;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : broadphase_(std::make_unique<Broadphase>()) {
    static_assert(sizeof(ColliderSlot) == 32, "two slots should fill one cache line");
}
// Defined here, where Broadphase is a complete type: the header only declares it, and unique_ptr
// needs the whole type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// --- colliders ---

PhysicsWorld::ColliderSlot* PhysicsWorld::Live(ColliderId id) {
    // An empty id has index 0, which may well be a live slot, so it is turned away by its
    // generation before the index is used.
    if (!id || id.index >= colliders_.size()) return nullptr;
    ColliderSlot& slot = colliders_[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::ColliderSlot* PhysicsWorld::Live(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->Live(id);
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    uint32_t index = TakeSlot(colliders_, freeColliders_);
    Broadphase& bp = *broadphase_;
    // The arrays beside colliders_ grow with it, before anything below indexes them. A reused slot
    // finds its places there already.
    if (extras_.size() < colliders_.size()) {
        poses_.resize(colliders_.size());
        extras_.resize(colliders_.size());
        owners_.resize(colliders_.size());
        hears_.resize(colliders_.size());
        bp.placed.resize(colliders_.size());
        bp.kept.Resize(colliders_.size());
    }
    ColliderSlot& slot = colliders_[index];
    BoxGrid::Entry& placed = bp.placed[index];
    slot.alive = true;
    slot.layer = static_cast<uint8_t>(CheckedLayer(desc.layer));
    slot.trigger = desc.isTrigger;
    slot.enabled = desc.enabled;
    placed = {};
    placed.generation = slot.generation;
    placed.layer = slot.layer;
    placed.trigger = slot.trigger;
    placed.serial = nextSerial_++;
    // Left out first, then held if enabled: Hold counts `present` up or down at each call, so it
    // may be called only when the state really changes.
    placed.index = BoxGrid::kLeftOut;
    if (desc.enabled) bp.Hold(index, true);
    // The pose comes before the shape, since TakeShape places the collider at once with the pose
    // stored here.
    poses_[index] = desc.pose;
    TakeShape(index, desc.shape);
    broadphase_->unheard.ToChange(owners_, index, inDispatch_) = {desc.tag, desc.listener, desc.heard};
    SetHears(index, desc.listener ? desc.heard : 0);
    slot.touching = 0;
    slot.exitsQueued = false;
    ++liveColliders_;
    return {index, slot.generation};
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    ColliderSlot* slot = Live(id);
    if (!slot) return;
    // A slot whose exits are still to be told stays out of use until they are, so that whoever
    // hears them can still look the slot up.
    bool named = slot->touching > 0 || slot->exitsQueued;
    (named ? retiring_ : freeColliders_).push_back(id.index);
    // Contacts end while the slot is still alive and keeps its old generation. The false leaves
    // out the destroyed collider's own side; SetEnabled passes true.
    EndContacts(id.index, false);
    MarkChanged(id.index);
    if (slot->enabled) broadphase_->Hold(id.index, false);
    slot->alive = false;
    broadphase_->unheard.ToChange(owners_, id.index, inDispatch_).listener = nullptr;
    // Has to come before NextGeneration, as it keeps the generation that the contacts being told
    // still refer to.
    broadphase_->unheard.KeepSlot(id.index, slot->generation, broadphase_->placed[id.index].serial,
                                  inDispatch_);
    SetHears(id.index, 0);
    // From here on Live refuses the ids handed out so far, and the slot's next collider starts
    // with the new generation.
    NextGeneration(slot->generation);
    --liveColliders_;
}

bool PhysicsWorld::IsAlive(ColliderId id) const { return Live(id) != nullptr; }

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    ColliderSlot* slot = Live(id);
    if (!slot || slot->enabled == enabled) return;
    slot->enabled = enabled;
    broadphase_->Hold(id.index, enabled);
    if (!enabled) EndContacts(id.index, true);
    MarkChanged(id.index);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const ColliderSlot* slot = Live(id);
    return slot && slot->enabled;
}

void PhysicsWorld::SetPose(ColliderId id, const Affine& pose) {
    ColliderSlot* slot = Live(id);
    if (!slot) return;
    Affine& placed = poses_[id.index];
    if (SamePose(placed, pose)) return;
    placed = pose;
    PlaceShape(id.index);
}

void PhysicsWorld::SetPoses(std::span<const ColliderPose> poses) {
    for (size_t i = 0; i < poses.size(); ++i) {
        if (i + kFetchAhead < poses.size()) {
            uint32_t ahead = poses[i + kFetchAhead].id.index;
            // Only the index is checked, since the fetch must stay within the arrays; whether the
            // id is alive is left to SetPose. With 10 poses, steps 0 and 1 fetch for poses 8 and
            // 9, and the later steps have nothing left to fetch.
            if (ahead < colliders_.size()) {
                __builtin_prefetch(&colliders_[ahead], 1);
                __builtin_prefetch(&poses_[ahead], 1);
            }
        }
        SetPose(poses[i].id, poses[i].pose);
    }
}

void PhysicsWorld::SetShape(ColliderId id, const Shape& localShape) {
    if (Live(id)) TakeShape(id.index, localShape);
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    ColliderSlot* slot = Live(id);
    if (!slot || slot->layer == layer) return;
    slot->layer = static_cast<uint8_t>(CheckedLayer(layer));
    // The grid's entry repeats the layer and the trigger flag, because a build reads the entries
    // and not the slots; both copies must change together.
    broadphase_->placed[id.index].layer = slot->layer;
    // Contacts that the new layer forbids end at the next update.
    MarkChanged(id.index);
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderSlot* slot = Live(id);
    if (!slot || slot->trigger == isTrigger) return;
    slot->trigger = isTrigger;
    broadphase_->placed[id.index].trigger = isTrigger;
    MarkChanged(id.index);
}

void PhysicsWorld::SetTag(ColliderId id, uint64_t tag) {
    if (Live(id)) broadphase_->unheard.ToChange(owners_, id.index, inDispatch_).tag = tag;
}

void PhysicsWorld::SetListener(ColliderId id, TriggerListener* listener, TriggerPhases heard) {
    if (!Live(id)) return;
    Broadphase::Unheard& unheard = broadphase_->unheard;
    ColliderOwner& owner = unheard.ToChange(owners_, id.index, inDispatch_);
    owner = {owner.tag, listener, heard};
    SetHears(id.index, listener ? heard : 0);
    // While contacts are told, a phase that the listener did not hear at the comparison was left
    // out of the changes to tell.
    if (inDispatch_ && listener && id.index < unheard.ownersThen) {
        const ColliderOwner then = unheard.Then(id.index, owners_);
        // Only a phase newly heard matters: going from Enter alone (0b001) to Enter and Exit
        // (0b101) leaves 0b100 and sets the flag, while hearing less leaves 0.
        if (then.listener && (heard & ~then.heard)) unheard.gained = true;
    }
}

int PhysicsWorld::Layer(ColliderId id) const {
    const ColliderSlot* slot = Live(id);
    return slot ? slot->layer : PhysicsLayers::kDefault;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const ColliderSlot* slot = Live(id);
    return slot && slot->trigger;
}

uint64_t PhysicsWorld::Tag(ColliderId id) const {
    const ColliderSlot* slot = Live(id);
    return slot ? owners_[id.index].tag : 0;
}

// The reference points into extras_, so it lasts only until a creation makes that vector grow, and
// it shows a later move only once the shape is asked for again.
const Shape& PhysicsWorld::WorldShape(ColliderId id) const {
    const ColliderSlot* slot = Live(id);
    return slot ? Placed(id.index) : kNoShape;
}

Rect PhysicsWorld::Bounds(ColliderId id) const {
    const ColliderSlot* slot = Live(id);
    return slot ? broadphase_->placed[id.index].box : Rect{};
}

Vec2 PhysicsWorld::ClosestPoint(ColliderId id, Vec2 p) const {
    const ColliderSlot* slot = Live(id);
    return slot ? engine::ClosestPoint(Placed(id.index), p) : p;
}

bool PhysicsWorld::OverlapsPoint(ColliderId id, Vec2 p) const {
    const ColliderSlot* slot = Live(id);
    return slot && Overlaps(Placed(id.index), Shape::Circle(0, p));
}

// A dead id is not skipped here: it is measured as the zero-radius circle at the origin that
// WorldShape gives for it.
ShapeDistance PhysicsWorld::Distance(ColliderId a, ColliderId b) const {
    return engine::Distance(WorldShape(a), WorldShape(b));
}

void PhysicsWorld::TakeShape(uint32_t index, const Shape& local) {
    ColliderSlot& slot = colliders_[index];
    extras_[index].local = local;
    // A circle of negative radius may not take this path, because PlaceShape uses a negative entry
    // radius to mark what is not a circle.
    if (local.kind == Shape::Kind::Circle && local.radius >= 0) {
        slot.held = ColliderSlot::Held::Circle;
        slot.local = {local.vertices[0].x, local.vertices[0].y, local.radius, 0};
    } else if (std::optional<Shape::Corners> corners = local.AsCorners()) {
        slot.held = ColliderSlot::Held::Corners;
        slot.local = {corners->low.x, corners->low.y, corners->high.x, corners->high.y};
    } else {
        // slot.local keeps its old numbers, which nothing reads while `held` is None.
        slot.held = ColliderSlot::Held::None;
    }
    PlaceShape(index);
}

void PhysicsWorld::PlaceShape(uint32_t index) {
    ColliderSlot& slot = colliders_[index];
    BoxGrid::Entry& entry = broadphase_->placed[index];
    const Affine& pose = poses_[index];
    switch (slot.held) {
        case ColliderSlot::Held::Circle:
            // As Shape::Transformed and Bounds would place it, from the slot alone.
            entry.center = pose.Apply(slot.LocalCenter());
            entry.radius = Shape::ScaledRadius(slot.LocalRadius(), pose);
            entry.box = Shape::CircleBounds(entry.center, entry.radius);
            entry.upright = false;
            slot.shapeStale = true;
            break;
        case ColliderSlot::Held::Corners: {
            Shape::PlacedBox placed = Shape::PlaceCorners(slot.LocalCorners(), pose);
            entry.box = placed.bounds;
            entry.center = placed.first;
            entry.radius = -1;
            entry.upright = placed.upright;
            slot.shapeStale = true;
            break;
        }
        case ColliderSlot::Held::None: {
            ColliderExtras& extras = extras_[index];
            // The box can only come from the transformed shape here, so the world shape is made at
            // once and is not stale.
            extras.world = extras.local.Transformed(pose);
            entry.box = extras.world.Bounds();
            entry.center = extras.world.vertices[0];
            entry.radius = -1;
            entry.upright = extras.world.IsUpright();
            slot.shapeStale = false;
            break;
        }
    }
    MarkChanged(index);
}

// Const, yet it fills extras_ and clears the flag through mutable members: the first call after a
// move pays for the transform, and later ones return the same shape.
const Shape& PhysicsWorld::Placed(uint32_t index) const {
    const ColliderSlot& slot = colliders_[index];
    ColliderExtras& extras = extras_[index];
    if (slot.shapeStale) {
        extras.world = extras.local.Transformed(poses_[index]);
        slot.shapeStale = false;
    }
    return extras.world;
}

void PhysicsWorld::SetHears(uint32_t index, TriggerPhases phases) {
    const TriggerPhases stay = PhaseBit(TriggerPhase::Stay);
    // Adds the new state of the Stay bit less the old one: 0b111 after 0 gives +1, 0b101 after
    // 0b111 gives -1, and the same phases twice give 0. The count holds only if hears_ is written
    // nowhere but here.
    stayHearers_ += ((phases & stay) != 0) - ((hears_[index] & stay) != 0);
    hears_[index] = phases;
}

void PhysicsWorld::MarkChanged(uint32_t index) {
    ColliderSlot& slot = colliders_[index];
    const uint32_t version = broadphase_->version;
    // Lists a slot once per grid version: two moves at version 5 push one entry, and the first
    // move after the version goes to 6 pushes again. New slots carry 0, which is below the first
    // version, so they are listed too.
    if (slot.changedAt == version) return;
    slot.changedAt = version;
    changed_.push_back(index);
    if (broadphase_->kept.Following()) broadphase_->kept.Note(index);
}

// --- bodies ---

BodyId PhysicsWorld::CreateBody(const Body& initial) {
    uint32_t index = TakeSlot(bodySlots_, freeBodies_);
    if (bodies_.size() < bodySlots_.size()) bodies_.resize(bodySlots_.size());
    BodySlot& slot = bodySlots_[index];
    slot.alive = true;
    bodies_[index] = initial;
    return {index, slot.generation};
}

void PhysicsWorld::DestroyBody(BodyId id) {
    if (!IsAlive(id)) return;
    BodySlot& slot = bodySlots_[id.index];
    slot.alive = false;
    NextGeneration(slot.generation);
    freeBodies_.push_back(id.index);
    // A static body with no force stays as it is, so the step need not ask which bodies live.
    bodies_[id.index] = {.type = BodyType::Static};
}

// The same test as Live makes for colliders: generation 0, an index past the end, a free slot and
// an outdated generation all fail.
bool PhysicsWorld::IsAlive(BodyId id) const {
    return id && id.index < bodySlots_.size() && bodySlots_[id.index].alive &&
           bodySlots_[id.index].generation == id.generation;
}

Body* PhysicsWorld::FindBody(BodyId id) { return IsAlive(id) ? &bodies_[id.index] : nullptr; }

const Body* PhysicsWorld::FindBody(BodyId id) const { return IsAlive(id) ? &bodies_[id.index] : nullptr; }

void PhysicsWorld::Step(float dt) {
    for (Body& body : bodies_) Move(body, dt);
}

void PhysicsWorld::Move(Body& b, float dt) const {
    if (b.type == BodyType::Dynamic) {
        // Without a positive mass the force is dropped rather than divided by zero, and gravity
        // still acts.
        Vec2 acceleration = gravity_ * b.gravityScale + (b.mass > 0 ? b.force / b.mass : Vec2{});
        b.velocity += acceleration * dt;
        // The same damping as Box2D: exact for small steps, never reverses the motion.
        b.velocity *= 1 / (1 + dt * b.linearDamping);
        b.angularVelocity *= 1 / (1 + dt * b.angularDamping);
    }
    if (b.type != BodyType::Static) {
        // Uses the velocity just updated above, so the order matters: from rest, with an
        // acceleration of -10, no damping and dt 0.5, the velocity becomes -5 and the body moves
        // -2.5 in this same step.
        b.position += b.velocity * dt;
        b.rotation += b.angularVelocity * dt;
    }
    // Cleared for static and kinematic bodies too, so a force added to one does not wait there
    // until its type becomes Dynamic.
    b.force = {};
}

}  // namespace engine
