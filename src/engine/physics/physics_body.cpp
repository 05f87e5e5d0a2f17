#include "engine/physics/physics_body.h"

#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(PhysicsBody);

PhysicsBody::PhysicsBody(const PhysicsBody& other) : Component(other), asleep_(other.State()) {}

Body& PhysicsBody::State() {
    Body* body = Physics::World().FindBody(id_);
    return body ? *body : asleep_;
}

const Body& PhysicsBody::State() const { return const_cast<PhysicsBody*>(this)->State(); }

bool PhysicsBody::NodeUnmoved() const { return GetNode()->WorldVersion() == writtenVersion_; }

void PhysicsBody::PullFromNode() {
    const Node* node = GetNode();
    if (NodeUnmoved()) return;
    // Moved by hand since the step wrote it: the body jumps there.
    Body& body = State();
    body.position = node->Position();
    body.rotation = node->Rotation();
    written_ = {body.position, body.rotation};
}

void PhysicsBody::PushToNode() {
    Node* node = GetNode();
    const Body& body = State();
    // Compared with what was written last rather than read back from the node, which would
    // cost a matrix and an arc tangent per body and step.
    if (body.position != written_.position) node->SetPosition(body.position);
    if (body.rotation != written_.rotation) node->SetRotation(body.rotation);
    written_ = {body.position, body.rotation};
    writtenVersion_ = node->WorldVersion();
}

void PhysicsBody::OnEnable() {
    const Node* node = GetNode();
    asleep_.position = node->Position();
    asleep_.rotation = node->Rotation();
    id_ = Physics::World().CreateBody(asleep_);
    written_ = {asleep_.position, asleep_.rotation};
    writtenVersion_ = node->WorldVersion();
    Physics::SetLive(this, true);
    Physics::Watch(this, true);
}

void PhysicsBody::OnDisable() {
    asleep_ = State();
    Physics::World().DestroyBody(id_);
    id_ = {};
    Physics::SetLive(this, false);
    Physics::Watch(this, false);
}

void PhysicsBody::OnDestroy() {
    Physics::World().DestroyBody(id_);
    id_ = {};
    Physics::SetLive(this, false);
    Physics::Watch(this, false);
}

}  // namespace engine
