#include "engine/physics/physics.h"

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"

namespace engine {

namespace {

// After the components' own fixed hooks (order 0), as a game expects: they set velocities and
// forces, then the step moves everything and tells the triggers.
constexpr int kAfterComponentHooks = 100;
// Before them, the colliders take up where their nodes were moved since the last step: a query in
// a fixed hook must not find an object where it stood before (a pooled object switched on where it
// was put away and only then placed, most of all).
constexpr int kBeforeComponentHooks = -100;

struct State {
    PhysicsWorld world;
    std::vector<Ref<Collider>> owners;  // by world slot; a slot keeps its owner until reused
    std::vector<Collider*> liveColliders;
    std::vector<PhysicsBody*> liveBodies;
};

// Never destroyed: components may still leave the world while the process shuts down.
State& S() {
    static State* state = new State;
    return *state;
}

const FixedStepRegistration kPoseSync(
    "physics poses", [] { Physics::SyncTransforms(); }, kBeforeComponentHooks);

const FixedStepRegistration kPhysicsStep(
    "physics", [] { Physics::FixedStep(Time::FixedDelta()); }, kAfterComponentHooks);

}  // namespace

PhysicsWorld& Physics::World() { return S().world; }

Collider* Physics::ColliderOf(ColliderId id) {
    if (!S().world.IsAlive(id)) return nullptr;
    return OwnerOf(id).Get();
}

Ref<Collider> Physics::OwnerOf(ColliderId id) {
    auto& owners = S().owners;
    return id && id.index < owners.size() ? owners[id.index] : Ref<Collider>();
}

void Physics::Register(ColliderId id, Collider* collider) {
    auto& owners = S().owners;
    if (owners.size() <= id.index) owners.resize(id.index + 1);
    owners[id.index] = Ref<Collider>(collider);
}

// Membership in O(1): each item remembers its place, and leaving swaps the last one in.
template <typename T>
void Physics::SetMember(std::vector<T*>& list, T* item, bool member) {
    int& at = item->liveIndex_;
    if (member == (at >= 0)) return;
    if (member) {
        at = static_cast<int>(list.size());
        list.push_back(item);
        return;
    }
    list.back()->liveIndex_ = at;
    list[at] = list.back();
    list.pop_back();
    at = -1;
}

void Physics::SetLive(Collider* collider, bool live) { SetMember(S().liveColliders, collider, live); }
void Physics::SetLive(PhysicsBody* body, bool live) { SetMember(S().liveBodies, body, live); }

void Physics::SyncTransforms() {
    for (Collider* collider : S().liveColliders) collider->FollowNode();
}

void Physics::FixedStep(float dt) {
    State& s = S();
    for (PhysicsBody* body : s.liveBodies) body->PullFromNode();
    s.world.Step(dt);
    for (PhysicsBody* body : s.liveBodies) body->PushToNode();
    SyncTransforms();
    s.world.UpdateTriggers();
}

}  // namespace engine
