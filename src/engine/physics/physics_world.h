// The collision world of a scene: colliders on named layers in a uniform grid, triggers
// with enter, stay and exit, point-mass bodies that move on the fixed step, and queries (overlaps,
// ray and circle casts, closest points). There is no contact solving. Every list of results comes
// in a stable order: overlaps by collider creation, casts by distance and then creation.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/physics/large_array.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/shape.h"
#include "engine/values/enum_names.h"

namespace engine {

// A generation-checked slot handle; a destroyed collider's or body's id never comes back to life.
template <typename Tag>
struct PhysicsHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: no object

    explicit operator bool() const { return generation != 0; }
    bool operator==(const PhysicsHandle&) const = default;
};
using ColliderId = PhysicsHandle<struct ColliderTag>;
using BodyId = PhysicsHandle<struct BodyTag>;

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

// A set of phases, one bit each: what a listener is told.
using TriggerPhases = uint8_t;
constexpr TriggerPhases PhaseBit(TriggerPhase phase) {
    return static_cast<TriggerPhases>(1u << static_cast<int>(phase));
}
constexpr TriggerPhases kAllPhases = 0b111;

struct TriggerContact {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId self;
    ColliderId other;       // may be destroyed already when the phase is Exit
    uint64_t otherTag = 0;  // the other collider's tag, kept for that case
};

// Receives the contacts of the colliders it is set on. It stays set until replaced or until its
// collider is destroyed, and must outlive that.
class TriggerListener {
public:
    virtual void OnTriggerContact(const TriggerContact& contact) = 0;

protected:
    ~TriggerListener() = default;
};

struct ColliderDesc {
    Shape shape;  // in the collider's own space
    Affine pose;  // its place in the world
    int layer = PhysicsLayers::kDefault;
    bool isTrigger = false;
    bool enabled = true;
    uint64_t tag = 0;  // the owner's word for the collider, handed back in contacts
    TriggerListener* listener = nullptr;
    // The phases that the listener is told; the world keeps counting contacts of the others.
    TriggerPhases heard = kAllPhases;
};

// A collider's new place, for placing many at once.
struct ColliderPose {
    ColliderId id;
    Affine pose;
};

struct QueryFilter {
    LayerMask mask = LayerMask::All();
    bool includeTriggers = true;
};

struct CastHit {
    ColliderId collider;
    Vec2 point;   // on the collider's surface (the start, for a cast that starts inside)
    Vec2 normal;  // the surface normal facing the cast; against the cast when it starts inside
    float distance = 0;
    float fraction = 0;  // of the cast's length
};

CB_ENUM(BodyType, uint8_t, Static, Kinematic, Dynamic)

// A body's state, edited in place through PhysicsWorld::FindBody. Dynamic bodies take forces,
// gravity and damping; kinematic ones move by their velocity alone; static ones stay.
struct Body {
    BodyType type = BodyType::Dynamic;
    Vec2 position;
    float rotation = 0;  // radians
    Vec2 velocity;
    float angularVelocity = 0;
    float mass = 1;
    float linearDamping = 0;
    float angularDamping = 0;
    float gravityScale = 1;
    Vec2 force;  // gathered until the next step

    void AddForce(Vec2 f) { force += f; }
    void AddImpulse(Vec2 impulse) {
        if (type == BodyType::Dynamic && mass > 0) velocity += impulse / mass;
    }
    void Stop() {
        velocity = {};
        angularVelocity = 0;
        force = {};
    }
};

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    PhysicsLayers& Layers() { return layers_; }
    const PhysicsLayers& Layers() const { return layers_; }

    // --- colliders ---
    ColliderId CreateCollider(const ColliderDesc& desc);
    // Its touching triggers see an exit at the next UpdateTriggers; the collider itself hears
    // nothing more, and its slot is not reused before then. A dead or empty id is ignored.
    void DestroyCollider(ColliderId id);
    bool IsAlive(ColliderId id) const;
    // Disabling leaves every query and ends its contacts with an exit on both sides.
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetPose(ColliderId id, const Affine& pose);
    // SetPose for each in turn. For a crowd: the slots are fetched a few poses ahead, where one
    // call at a time would wait for each of them.
    void SetPoses(std::span<const ColliderPose> poses);
    void SetShape(ColliderId id, const Shape& localShape);
    void SetLayer(ColliderId id, int layer);
    void SetTrigger(ColliderId id, bool isTrigger);
    void SetTag(ColliderId id, uint64_t tag);
    void SetListener(ColliderId id, TriggerListener* listener, TriggerPhases heard = kAllPhases);

    int Layer(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    uint64_t Tag(ColliderId id) const;
    // The shape where it stands; a dead id gives an empty circle at the origin.
    const Shape& WorldShape(ColliderId id) const;
    Rect Bounds(ColliderId id) const;
    // The collider's point nearest to p (p itself inside it).
    Vec2 ClosestPoint(ColliderId id, Vec2 p) const;
    bool OverlapsPoint(ColliderId id, Vec2 p) const;
    ShapeDistance Distance(ColliderId a, ColliderId b) const;
    int ColliderCount() const { return liveColliders_; }

    // --- queries: each clears `out`, fills it and returns the count ---
    int OverlapPoint(Vec2 point, QueryFilter filter, std::vector<ColliderId>& out) const;
    int OverlapCircle(Vec2 center, float radius, QueryFilter filter, std::vector<ColliderId>& out) const;
    int OverlapCapsule(Vec2 a, Vec2 b, float radius, QueryFilter filter, std::vector<ColliderId>& out) const;
    int OverlapShape(const Shape& worldShape, QueryFilter filter, std::vector<ColliderId>& out) const;

    // Casts along a direction (any length; zero finds nothing) over a distance.
    std::optional<CastHit> RayCast(Vec2 origin, Vec2 direction, float distance, QueryFilter filter) const;
    int RayCastAll(Vec2 origin, Vec2 direction, float distance, QueryFilter filter,
                   std::vector<CastHit>& out) const;
    std::optional<CastHit> CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                      QueryFilter filter) const;
    int CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, QueryFilter filter,
                      std::vector<CastHit>& out) const;

    // --- bodies ---
    BodyId CreateBody(const Body& initial);
    void DestroyBody(BodyId id);
    bool IsAlive(BodyId id) const;
    // For the length of one call; nullptr for a dead id.
    Body* FindBody(BodyId id);
    const Body* FindBody(BodyId id) const;
    void SetGravity(Vec2 gravity) { gravity_ = gravity; }

    // --- the fixed step ---
    // Moves the bodies by dt seconds and clears their forces.
    void Step(float dt);
    // Moves one body kept outside the world (a component's) as Step moves the world's own, so that
    // its owner can move it in a walk of its own.
    void Move(Body& body, float dt) const;
    // Finds the contacts that began, went on and ended since the last call, and tells each
    // collider's listener, exits of disabled and destroyed colliders first, then by creation
    // order of the pair. Listeners may create, change and destroy colliders meanwhile.
    void UpdateTriggers();

private:
    struct ColliderSlot;
    struct ColliderExtras;
    struct ColliderOwner;
    struct BodySlot;
    struct Contact;
    struct Broadphase;

    ColliderSlot* Live(ColliderId id);
    const ColliderSlot* Live(ColliderId id) const;
    // The world shape, its box and its circle from the local shape and the pose (a circle's
    // world shape waits until Placed asks for it).
    void PlaceShape(uint32_t index);
    // Takes the local shape: its circle into the slot, then places it.
    void TakeShape(uint32_t index, const Shape& local);
    // The collider's world shape, made now if it waited.
    const Shape& Placed(uint32_t index) const;
    // The grid no longer holds the collider as it is.
    void MarkChanged(uint32_t index);
    // Builds the grid anew from every enabled collider (`forMany`: for more changes than an edit
    // takes).
    void BuildGrid(bool forMany);
    // Brings the grid up to date with the colliders changed since: by editing it when they are few
    // enough and it can take each where it stands, else by a build.
    void UpdateGrid();
    bool EditGrid();
    // Before a query (the grid is a cache, so queries stay const): rebuilds the grid when so many
    // colliders changed that looking at each of them would cost more.
    void RefreshGrid() const;
    // Calls visit(index) once for every enabled collider whose box may meet `box`, of those on
    // `layers` at least (changed ones whatever their layer).
    template <typename F>
    void ForEachNear(const Rect& box, LayerMask layers, F&& visit) const;
    template <typename F>
    void VisitChanged(const Rect& box, LayerMask layers, F&& visit) const;
    void EndContacts(uint32_t index, bool tellSelf);
    // The phases a collider's listener is told, with the count of those that hear stays.
    void SetHears(uint32_t index, TriggerPhases phases);
    bool Accepts(const ColliderSlot& slot, QueryFilter filter) const;
    void SortBySerial(std::vector<ColliderId>& ids) const;
    bool Before(const CastHit& x, const CastHit& y) const;
    void SortHits(std::vector<CastHit>& hits) const;
    int Overlap(const Shape& shape, QueryFilter filter, std::vector<ColliderId>& out) const;
    // Offers consider(index) every collider whose box the ray from `origin` along `translation` may
    // pass, of those on `layers` at least, nearest cells first; with `best`, stops once no later
    // cell can hold a nearer hit.
    template <typename F>
    void WalkRay(Vec2 origin, Vec2 translation, LayerMask layers, const std::optional<CastHit>* best,
                 F&& consider) const;
    template <typename F>
    void OfferEachInCells(const Rect& segment, LayerMask layers, F&& consider) const;
    template <typename F>
    void WalkRayCells(Vec2 origin, Vec2 translation, LayerMask layers, const std::optional<CastHit>* best,
                      F&& consider) const;
    // The nearest hit, or with `all` every hit, into it.
    std::optional<CastHit> Cast(const Shape& moving, Vec2 translation, QueryFilter filter,
                                std::vector<CastHit>* all) const;
    void FindContacts();
    void SortKeptChanges();
    void CompareContacts();
    void Dispatch();
    void Tell(const std::vector<TriggerContact>& contacts);
    // Once a listener hears more than it did at the comparison, the changes after the one told last
    // (`told`, or none yet) are listed again as if none had been left out: every side that had a
    // listener then, named with the tags of then.
    static constexpr size_t kNoneTold = SIZE_MAX;
    void ListUnheardAgain(size_t told);
    std::vector<Contact> KeptContactsNow();
    std::vector<Contact> ContactsThen(const std::vector<Contact>& keptNow) const;

    PhysicsLayers layers_;
    Vec2 gravity_;
    std::unique_ptr<Broadphase> broadphase_;
    LargeArray<ColliderSlot> colliders_;
    LargeArray<Affine> poses_;  // beside colliders_, slot for slot
    // The same; world shapes made on demand. Read only for the shapes that a slot does not hold
    // and by queries, so it stays on the heap.
    mutable std::vector<ColliderExtras> extras_;
    LargeArray<ColliderOwner> owners_;  // the same
    // The same: the phases that each collider's listener is told (none without one), which the
    // comparison of contacts reads for every contact before it reads an owner.
    std::vector<TriggerPhases> hears_;
    uint32_t stayHearers_ = 0;  // of hears_: how many hear stays
    std::vector<uint32_t> freeColliders_;
    std::vector<uint32_t> retiring_;  // destroyed with exits still to tell
    std::vector<uint32_t> retired_;   // the ones being told now
    uint64_t nextSerial_ = 1;
    int liveColliders_ = 0;
    // The bodies side by side, so that a step streams through them; whether each is alive, apart.
    LargeArray<Body> bodies_;
    std::vector<BodySlot> bodySlots_;
    std::vector<uint32_t> freeBodies_;

    std::vector<uint32_t> changed_;  // slots changed since the grid was built
    // The contacts that the walks find anew at every update, in creation order of (older, newer):
    // the last update's and this one's. The kept walks hold the rest (KeptWalks).
    std::vector<Contact> contacts_;
    std::vector<Contact> found_;
    std::vector<TriggerContact> pendingExits_;  // from disabling and destroying
    std::vector<TriggerContact> events_;
    std::vector<TriggerContact> dispatching_;
    bool inDispatch_ = false;
};

}  // namespace engine
