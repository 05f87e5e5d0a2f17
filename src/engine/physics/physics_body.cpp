#include "engine/physics/physics_body.h"

#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(PhysicsBody);

PhysicsBody::PhysicsBody(const PhysicsBody& other) : Component(other), state_(other.state_) {}

bool PhysicsBody::NodeUnmoved(const Node* node) const { return node->WorldVersion() == writtenVersion_; }

void PhysicsBody::PullFromNode(const Node* node) {
    if (NodeUnmoved(node)) return;
    // Moved by hand since the step wrote it: the body jumps there.
    state_.position = node->Position();
    state_.rotation = node->Rotation();
    written_ = {state_.position, state_.rotation};
}

void PhysicsBody::PushToNode(Node* node) {
    // Compared with what was written last rather than read back from the node, which would
    // cost a matrix and an arc tangent per body and step.
    if (state_.position != written_.position) node->SetPosition(state_.position);
    if (state_.rotation != written_.rotation) node->SetRotation(state_.rotation);
    written_ = {state_.position, state_.rotation};
    writtenVersion_ = node->WorldVersion();
}

void PhysicsBody::OnEnable() {
    const Node* node = GetNode();
    state_.position = node->Position();
    state_.rotation = node->Rotation();
    written_ = {state_.position, state_.rotation};
    writtenVersion_ = node->WorldVersion();
    Physics::SetLive(this, true);
    Physics::Watch(this, true);
}

void PhysicsBody::OnDisable() {
    Physics::SetLive(this, false);
    Physics::Watch(this, false);
}

void PhysicsBody::OnDestroy() {
    Physics::SetLive(this, false);
    Physics::Watch(this, false);
}

}  // namespace engine
