// A body on a node: the fixed step moves the node by the body's velocity (and, when dynamic, by
// forces, gravity and damping). Moving the node by hand moves the body with it. Settings made
// while the body sleeps (its node inactive) hold when it wakes.
#pragma once
#include <cstdint>

#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"

namespace engine {

class PhysicsBody : public Component {
public:
    PhysicsBody() = default;
    PhysicsBody(const PhysicsBody& other);

    BodyType Type() const { return State().type; }
    void SetType(BodyType type) { State().type = type; }
    Vec2 Velocity() const { return State().velocity; }
    void SetVelocity(Vec2 velocity) { State().velocity = velocity; }
    float AngularVelocity() const { return State().angularVelocity; }
    void SetAngularVelocity(float radiansPerSecond) { State().angularVelocity = radiansPerSecond; }
    float Mass() const { return State().mass; }
    void SetMass(float mass) { State().mass = mass; }
    float LinearDamping() const { return State().linearDamping; }
    void SetLinearDamping(float damping) { State().linearDamping = damping; }
    float AngularDamping() const { return State().angularDamping; }
    void SetAngularDamping(float damping) { State().angularDamping = damping; }
    float GravityScale() const { return State().gravityScale; }
    void SetGravityScale(float scale) { State().gravityScale = scale; }

    void AddForce(Vec2 force) { State().AddForce(force); }
    void AddImpulse(Vec2 impulse) { State().AddImpulse(impulse); }
    // No motion and no force left.
    void Stop() { State().Stop(); }

    // For markup, which sets these while the node sleeps and so before a world body exists.
    template <typename V>
    void VisitFields(V&& visit) {
        visit("type", asleep_.type);
        visit("velocity", asleep_.velocity);
        visit("angularVelocity", asleep_.angularVelocity);
        visit("mass", asleep_.mass);
        visit("linearDamping", asleep_.linearDamping);
        visit("angularDamping", asleep_.angularDamping);
        visit("gravityScale", asleep_.gravityScale);
    }

    // For Physics, around each step. NodeUnmoved: the node still stands where the body last
    // put it (or took it from), so there is nothing to pull.
    void PullFromNode();
    void PushToNode();
    bool NodeUnmoved() const;

private:
    friend class Physics;

    Body& State();
    const Body& State() const;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What the fixed step reads comes first, in the cache line after the component's own.
    PhysicsBody* nextWatcher_ = nullptr;  // of the same node
    BodyId id_;
    struct Placement {
        Vec2 position;
        float rotation = 0;
    };
    Placement written_;            // what the body last gave its node (or took from it)
    uint32_t writtenVersion_ = 0;  // of the node's world transform, after that
    int liveIndex_ = -1;
    bool watching_ = false;  // live, and so listed with its node in Physics
    Body asleep_;            // the settings while no world body exists
};

}  // namespace engine
