#include "engine/physics/physics.h"

#include "engine/app/frame_phase.h"
#include "engine/app/time.h"
#include "engine/object/ref.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_body.h"
#include "engine/scene/node.h"
#include "engine/values/cache_line.h"

namespace engine {

namespace {

// After the components' own fixed hooks (order 0), as a game expects: they set velocities and
// forces, then the step moves everything and tells the triggers.
constexpr int kAfterComponentHooks = 100;
// Before them, the colliders take up where their nodes were moved since the last step: a query in
// a fixed hook must not find an object where it stood before (a pooled object switched on where it
// was put away and only then placed, most of all).
constexpr int kBeforeComponentHooks = -100;
// How many bodies ahead the step fetches the next body's state and node: about as many misses as
// the memory serves at once.
constexpr size_t kFetchAhead = 8;

}  // namespace

// A node with live colliders or bodies, under the watch number that the node lists when it moves.
struct Physics::Watched {
    Node* node = nullptr;  // null: a free entry
    Collider* colliders = nullptr;
    PhysicsBody* bodies = nullptr;
    bool pullQueued = false;
};

// A live body with its node, so that the step reads the body's own lines alone.
struct Physics::LiveBody {
    PhysicsBody* body;
    Node* node;
};

namespace {

struct State {
    PhysicsWorld world;
    std::vector<Ref<Collider>> owners;  // by world slot; a slot keeps its owner until reused
    std::vector<Physics::LiveBody> liveBodies;
    std::vector<Physics::Watched> watched{1};  // by watch number; 0 means none
    std::vector<uint32_t> freeWatched;
    // Nodes with bodies that moved since the bodies last wrote them: the step pulls those bodies.
    std::vector<uint32_t> pulls;
    // The colliders' new poses, handed to the world together once every moved node was looked at.
    std::vector<ColliderPose> poses;
};

// Never destroyed: components may still leave the world while the process shuts down.
State& S() {
    static State* state = new State;
    return *state;
}

// The node's entry, made when its first collider or body goes live; a freed one is reused first.
Physics::Watched& OpenWatched(State& s, Node* node) {
    uint32_t watch;
    if (s.freeWatched.empty()) {
        watch = static_cast<uint32_t>(s.watched.size());
        s.watched.emplace_back();
    } else {
        watch = s.freeWatched.back();
        s.freeWatched.pop_back();
    }
    Physics::Watched& entry = s.watched[watch];
    entry.node = node;
    node->SetWatch(watch);
    return entry;
}

// Frees the entry of a node left with nothing live.
void CloseWatched(State& s, Physics::Watched& entry, Node* node) {
    s.freeWatched.push_back(node->Watch());
    entry = {};
    node->SetWatch(0);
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

// Membership in O(1): each body remembers its place, and leaving swaps the last one in.
void Physics::SetLive(PhysicsBody* body, bool live) {
    auto& list = S().liveBodies;
    int& at = body->liveIndex_;
    if (live == (at >= 0)) return;
    if (live) {
        at = static_cast<int>(list.size());
        list.push_back({body, body->GetNode()});
        return;
    }
    list.back().body->liveIndex_ = at;
    list[at] = list.back();
    list.pop_back();
    at = -1;
}

Physics::Watched* Physics::WatchedOf(const Node* node) {
    auto& watched = S().watched;
    uint32_t watch = node->Watch();
    return watch && watch < watched.size() && watched[watch].node == node ? &watched[watch] : nullptr;
}

// Adds the item to its node's entry (made on the first) or takes it out (freeing the last).
template <typename T>
void Physics::Link(T* item, T* Watched::* list, bool live) {
    if (item->watching_ == live) return;
    item->watching_ = live;
    State& s = S();
    Node* node = item->GetNode();
    Watched* entry = WatchedOf(node);
    if (live) {
        if (!entry) entry = &OpenWatched(s, node);
        item->nextWatcher_ = entry->*list;
        entry->*list = item;
        return;
    }
    if (!entry) return;
    for (T** at = &(entry->*list); *at; at = &(*at)->nextWatcher_)
        if (*at == item) {
            *at = item->nextWatcher_;
            break;
        }
    item->nextWatcher_ = nullptr;
    if (!entry->colliders && !entry->bodies) CloseWatched(s, *entry, node);
}

void Physics::Watch(Collider* collider, bool live) { Link(collider, &Watched::colliders, live); }
void Physics::Watch(PhysicsBody* body, bool live) { Link(body, &Watched::bodies, live); }

// The colliders of every node listed as moved follow it; its bodies are queued for the next pull
// unless the move was their own.
void Physics::FollowMoved() {
    State& s = S();
    auto& moved = Node::MovedWatches();
    const size_t count = moved.size();
    // The lines that following a listed node reads, asked for in two steps since the second needs
    // the first: the node's entry, then the node and its first collider (its seen version and layer).
    auto fetchAhead = [&](size_t i) {
        if (i + kFetchAhead < count)
            if (const uint32_t watch = moved[i + kFetchAhead]; watch < s.watched.size())
                __builtin_prefetch(&s.watched[watch]);
        if (i + kFetchAhead / 2 < count)
            if (const uint32_t watch = moved[i + kFetchAhead / 2]; watch < s.watched.size()) {
                const Watched& entry = s.watched[watch];
                if (entry.node) FetchLines(entry.node, 2 * kCacheLine);
                if (entry.colliders) __builtin_prefetch(&entry.colliders->seenVersion_);
            }
    };
    // Following moves no node, so nothing is listed meanwhile.
    for (size_t i = 0; i < count; ++i) {
        fetchAhead(i);
        const uint32_t watch = moved[i];
        if (watch >= s.watched.size()) continue;
        Watched& entry = s.watched[watch];
        Node* node = entry.node;
        if (!node || node->Watch() != watch) continue;  // freed since it was listed
        node->WatchTaken();
        for (Collider* c = entry.colliders; c; c = c->nextWatcher_) c->FollowNode(node, s.poses);
        if (!entry.pullQueued)
            for (PhysicsBody* b = entry.bodies; b; b = b->nextWatcher_)
                if (!b->NodeUnmoved(node)) {
                    entry.pullQueued = true;
                    s.pulls.push_back(watch);
                    break;
                }
        // Clean, so that its next move lists it again.
        node->WorldMatrix();
    }
    moved.clear();
}

void Physics::PullMoved() {
    State& s = S();
    for (uint32_t watch : s.pulls) {
        Watched& entry = s.watched[watch];
        entry.pullQueued = false;
        for (PhysicsBody* b = entry.bodies; b; b = b->nextWatcher_) b->PullFromNode(entry.node);
    }
    s.pulls.clear();
}

// The lines that moving a body reads: its state and what it last wrote, and the node's transform.
void Physics::FetchAhead(const LiveBody& live) {
    __builtin_prefetch(&live.body->state_, 1);
    __builtin_prefetch(&live.body->writtenVersion_, 1);
    const char* node = reinterpret_cast<const char*>(live.node);
    __builtin_prefetch(node, 1);
    __builtin_prefetch(node + kCacheLine, 1);
}

void Physics::PlaceColliders() {
    State& s = S();
    s.world.SetPoses(s.poses);
    s.poses.clear();
}

void Physics::SyncTransforms() {
    FollowMoved();
    PlaceColliders();
}

void Physics::FixedStep(float dt) {
    State& s = S();
    SyncTransforms();
    PullMoved();
    s.world.Step(dt);
    // Each body moves and moves its node in one visit, and the node's colliders take its new pose
    // while the node is at hand; the world places them all after.
    for (size_t i = 0; i < s.liveBodies.size(); ++i) {
        if (i + kFetchAhead < s.liveBodies.size()) FetchAhead(s.liveBodies[i + kFetchAhead]);
        const LiveBody& live = s.liveBodies[i];
        s.world.Move(live.body->state_, dt);
        live.body->PushToNode(live.node);
        FollowMoved();
    }
    PlaceColliders();
    s.world.UpdateTriggers();
}

}  // namespace engine
