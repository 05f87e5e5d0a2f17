// The scene's collision world and the fixed step that keeps it in line with the nodes: bodies move
// their nodes, colliders follow their nodes' world transforms, then triggers are told. Queries go
// to World(); ColliderOf turns a result back into its component.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/physics/physics_world.h"

namespace engine {

class Collider;
class Node;
class PhysicsBody;
template <typename T>
class Ref;

class Physics {
public:
    // One world for every scene: a collider leaves it with its node.
    static PhysicsWorld& World();

    // The component behind a query result or contact; null for a dead id or a collider made on
    // the world directly. OwnerOf also answers for a collider destroyed since, as a dead handle.
    static Collider* ColliderOf(ColliderId id);
    static Ref<Collider> OwnerOf(ColliderId id);

    // Moves every collider whose node moved (or changed layer) since the last fixed step. The
    // fixed step does this itself; call it when a query must see nodes moved in this frame's update.
    static void SyncTransforms();
    // One fixed step of dt seconds: bodies, transforms, triggers. The frame loop calls it.
    static void FixedStep(float dt);

    // For the components.
    static void Register(ColliderId id, Collider* collider);
    static void SetLive(PhysicsBody* body, bool live);
    // While live, a collider or body is listed with its node, which tells when it moves.
    static void Watch(Collider* collider, bool live);
    static void Watch(PhysicsBody* body, bool live);
    struct Watched;   // the physics' own
    struct LiveBody;  // the same

private:
    template <typename T>
    static void Link(T* item, T* Watched::* list, bool live);
    static Watched* WatchedOf(const Node* node);
    static void FollowMoved();
    static void PullMoved();
    static void PlaceColliders();
    static void FetchAhead(const LiveBody& live);
};

}  // namespace engine
