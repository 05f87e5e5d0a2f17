// The parts of PhysicsWorld that only its own sources see: slots, trigger pairs and the Box2D
// tree behind the broad phase.
#pragma once
#include <box2d/b2_dynamic_tree.h>

#include <cstdint>
#include <functional>
#include <unordered_set>

#include "engine/physics/physics_world.h"

namespace engine {

// What the pair walk reads for every pair, in one cache line.
struct alignas(64) PhysicsWorld::ColliderSlot {
    uint32_t generation = 1;
    int32_t proxy = -1;    // in the tree while enabled
    uint64_t serial = 0;   // creation order, the order of every result list
    Rect bounds;           // of the world shape
    Rect fat;              // the padded box in the tree, kept here to spare the tree's memory a visit
    int32_t touching = 0;  // pairs in contact, so that ending contacts can skip the pair walk
    uint8_t layer = PhysicsLayers::kDefault;
    bool alive = false;
    bool trigger = false;
    bool enabled = true;
    bool queuedMove = false;
    bool inTriggerTree = false;
    bool exitsQueued = false;  // named by exits not told yet (kept until the slot is reused)
};

inline bool RectContains(const Rect& outer, const Rect& inner) {
    return outer.Left() <= inner.Left() && inner.Right() <= outer.Right() &&
           outer.Bottom() <= inner.Bottom() && inner.Top() <= outer.Top();
}

// Boxes that share an edge meet, as shapes that touch do.
inline bool BoundsMeet(const Rect& a, const Rect& b) {
    return a.Left() <= b.Right() && b.Left() <= a.Right() && a.Bottom() <= b.Top() && b.Bottom() <= a.Top();
}

// Kept apart from the slots: the shapes are needed only when two boxes meet, the owner's words
// only when there is something to tell.
struct PhysicsWorld::ColliderExtras {
    Shape local;
    Shape world;
    Affine pose;
    uint64_t tag = 0;
    TriggerListener* listener = nullptr;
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

// Two trees, solid colliders and triggers, so that a moving solid collider looks for new pairs
// among the triggers alone.
struct PhysicsWorld::Broadphase {
    b2DynamicTree trees[2];  // indexed by "is a trigger"
    std::unordered_set<PairKey, PairKeyHash> pairKeys;

    static b2AABB ToAabb(const Rect& r) { return {{r.Left(), r.Bottom()}, {r.Right(), r.Top()}}; }

    // Box2D fattens boxes by a tenth of a unit; battle colliders move faster than the bodies it
    // was tuned for, so they get this much more, and go back into the tree less often.
    static constexpr float kExtraMargin = 0.2f;
    static b2AABB Padded(const Rect& r) { return ToAabb(r.Expanded(kExtraMargin)); }

    int32_t Insert(bool trigger, const Rect& bounds, uint32_t index) {
        return trees[trigger].CreateProxy(Padded(bounds),
                                          reinterpret_cast<void*>(static_cast<uintptr_t>(index)));
    }
    void Remove(bool trigger, int32_t proxy) { trees[trigger].DestroyProxy(proxy); }
    // True when the proxy left its fattened box and went back into the tree.
    void Move(bool trigger, int32_t proxy, const Rect& bounds, Vec2 displacement) {
        trees[trigger].MoveProxy(proxy, Padded(bounds), {displacement.x, displacement.y});
    }
    Rect FatBounds(bool trigger, int32_t proxy) const {
        const b2AABB& box = trees[trigger].GetFatAABB(proxy);
        return Rect::FromMinMax({box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y});
    }

    // Calls visit(slot index) for every proxy whose fattened box meets the box, in the chosen
    // trees; visit returns false to stop.
    template <typename F>
    void Query(const b2AABB& box, bool solids, bool triggers, F&& visit) const {
        for (int t = 0; t < 2; ++t) {
            if (!(t ? triggers : solids)) continue;
            const b2DynamicTree& tree = trees[t];
            auto each = [&](int32_t proxy) { return visit(IndexOf(tree, proxy)); };
            TreeQuery<decltype(each)> query{each};
            tree.Query(&query, box);
        }
    }
    // As b2DynamicTree::RayCast, in both trees, with the clip carried from one to the other.
    template <typename F>
    void RayCast(b2RayCastInput input, bool solids, bool triggers, F&& visit) const {
        for (int t = 0; t < 2; ++t) {
            if (!(t ? triggers : solids)) continue;
            const b2DynamicTree& tree = trees[t];
            auto each = [&](const b2RayCastInput& in, int32_t proxy) {
                float clip = visit(in, IndexOf(tree, proxy));
                if (clip > 0) input.maxFraction = clip;
                return clip;
            };
            TreeRay<decltype(each)> ray{each};
            tree.RayCast(&ray, input);
        }
    }

    static uint32_t IndexOf(const b2DynamicTree& tree, int32_t proxy) {
        return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(tree.GetUserData(proxy)));
    }
};

}  // namespace engine
