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

    BodyType Type() const { return state_.type; }
    void SetType(BodyType type) { state_.type = type; }
    Vec2 Velocity() const { return state_.velocity; }
    void SetVelocity(Vec2 velocity) { state_.velocity = velocity; }
    float AngularVelocity() const { return state_.angularVelocity; }
    void SetAngularVelocity(float radiansPerSecond) { state_.angularVelocity = radiansPerSecond; }
    void SetMass(float mass) { state_.mass = mass; }
    void SetLinearDamping(float damping) { state_.linearDamping = damping; }
    void SetAngularDamping(float damping) { state_.angularDamping = damping; }
    void SetGravityScale(float scale) { state_.gravityScale = scale; }

    void AddForce(Vec2 force) { state_.AddForce(force); }
    void AddImpulse(Vec2 impulse) { state_.AddImpulse(impulse); }
    // No motion and no force left.
    void Stop() { state_.Stop(); }

    // For markup, which sets these while the node sleeps.
    template <typename V>
    void VisitFields(V&& visit) {
        visit("type", state_.type);
        visit("velocity", state_.velocity);
        visit("angularVelocity", state_.angularVelocity);
        visit("mass", state_.mass);
        visit("linearDamping", state_.linearDamping);
        visit("angularDamping", state_.angularDamping);
        visit("gravityScale", state_.gravityScale);
    }

    // For Physics, around each step, which hands over the body's node (its own, so that the step
    // need not read the component's first line for it). NodeUnmoved: the node still stands where
    // the body last put it (or took it from), so there is nothing to pull.
    void PullFromNode(const Node* node);
    void PushToNode(Node* node);
    bool NodeUnmoved(const Node* node) const;

private:
    friend class Physics;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // What the fixed step reads lies in the two cache lines after the component's own words: the
    // node's next body and the node's version last written, then the body's state (moved by the
    // step while live, the settings while asleep) with the place last written to the node.
    PhysicsBody* nextWatcher_ = nullptr;  // of the same node
    uint32_t writtenVersion_ = 0;         // of the node's world transform, after the last write
    int liveIndex_ = -1;
    bool watching_ = false;  // live, and so listed with its node in Physics
    alignas(64) Body state_;
    struct Placement {
        Vec2 position;
        float rotation = 0;
    };
    Placement written_;  // what the body last gave its node (or took from it)
};

}  // namespace engine
