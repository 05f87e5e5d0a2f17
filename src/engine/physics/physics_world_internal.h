// The parts of PhysicsWorld that only its own sources see: slots, trigger pairs and the Box2D
// tree behind the broad phase.
#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "engine/physics/physics_world.h"

namespace engine {

struct PhysicsWorld::ColliderSlot {
    uint32_t generation = 1;
    bool alive = false;
    bool trigger = false;
    bool enabled = true;
    bool queuedMove = false;
    uint64_t serial = 0;  // creation order, the order of every result list
    Shape local;
    Shape world;
    Affine pose;
    int layer = PhysicsLayers::kDefault;
    uint64_t tag = 0;
    TriggerListener* listener = nullptr;
    int32_t proxy = -1;  // in the tree while enabled
    int touching = 0;    // pairs in contact, so that ending contacts can skip the pair walk
};

struct PhysicsWorld::BodySlot {
    uint32_t generation = 1;
    bool alive = false;
    Body body;
};

// Two colliders whose fattened boxes overlap and that may trigger; `a` is the older one.
struct PhysicsWorld::Pair {
    uint32_t a = 0, b = 0;
    uint32_t generationA = 0, generationB = 0;
    uint64_t serialA = 0, serialB = 0;
    bool touching = false;
};

// Pairs are known by their creation serials, which are never reused, unlike slots.
struct PairKey {
    uint64_t older = 0, newer = 0;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return std::hash<uint64_t>()(k.older * 0x9E3779B97F4A7C15ull ^ k.newer);
    }
};

// Adapters from lambdas to the callback objects that b2DynamicTree expects.
template <typename F>
struct TreeQuery {
    F visit;
    bool QueryCallback(int32_t proxy) { return visit(proxy); }
};
template <typename F>
struct TreeRay {
    F visit;
    float RayCastCallback(const b2RayCastInput& input, int32_t proxy) { return visit(input, proxy); }
};

struct PhysicsWorld::Broadphase {
    b2DynamicTree tree;
    std::unordered_set<PairKey, PairKeyHash> pairKeys;

    static b2AABB ToAabb(const Rect& r) { return {{r.Left(), r.Bottom()}, {r.Right(), r.Top()}}; }

    int32_t Insert(const Rect& bounds, uint32_t index) {
        return tree.CreateProxy(ToAabb(bounds), reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    }
    void Remove(int32_t proxy) { tree.DestroyProxy(proxy); }
    // True when the proxy left its fattened box and went back into the tree.
    bool Move(int32_t proxy, const Rect& bounds, Vec2 displacement) {
        return tree.MoveProxy(proxy, ToAabb(bounds), {displacement.x, displacement.y});
    }
    uint32_t IndexOf(int32_t proxy) const {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree.GetUserData(proxy)));
    }
    bool FatOverlap(int32_t p, int32_t q) const {
        return b2TestOverlap(tree.GetFatAABB(p), tree.GetFatAABB(q));
    }
};

}  // namespace engine
