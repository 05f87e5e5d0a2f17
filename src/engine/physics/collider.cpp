/*
 * Ties a component to a collider in the physics world, held by id. Enabling creates that collider
 * if none is alive; disabling only switches it off, so the next enable refreshes its pose and
 * layer. Setters store the value and pass it on at once, while the node's movement arrives through
 * FollowNode. Contacts come back through OnTriggerContact and go out as signals.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/scene/node.h"

namespace engine {

// heard_ has to come with the signals: OnEnable hands it to the world at creation, and with it at
// zero the copied listeners would not be asked for.
Collider::Collider(const Collider& other)
    : Component(other),
      offset_(other.offset_),
      trigger_(other.trigger_),
      heard_(other.heard_),
      enter_(other.enter_),
      stay_(other.stay_),
      exit_(other.exit_) {}

void Collider::SetTrigger(bool trigger) {
    trigger_ = trigger;
    Physics::World().SetTrigger(id_, trigger);
}

void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    ShapeChanged();
}

Signal<Ref<Collider>>& Collider::Heard(TriggerPhase phase, Signal<Ref<Collider>>& signal) {
    // Nothing here clears the bit, so asking again costs no call; a phase asked for before the
    // first enable goes along with CreateCollider.
    if (!(heard_ & PhaseBit(phase))) {
        heard_ |= PhaseBit(phase);
        Physics::World().SetListener(id_, this, heard_);
    }
    return signal;
}

void Collider::ShapeChanged() { Physics::World().SetShape(id_, LocalShape()); }

Rect Collider::Bounds() const { return Physics::World().Bounds(id_); }

Vec2 Collider::ClosestPoint(Vec2 point) const { return Physics::World().ClosestPoint(id_, point); }

bool Collider::OverlapPoint(Vec2 point) const { return Physics::World().OverlapsPoint(id_, point); }

void Collider::FollowNode(const Node* node, std::vector<ColliderPose>& poses) {
    if (node->WorldVersion() != seenVersion_) {
        seenVersion_ = node->WorldVersion();
        poses.push_back({id_, node->WorldMatrix()});
    }
    if (node->Layer() != seenLayer_) {
        seenLayer_ = node->Layer();
        Physics::World().SetLayer(id_, seenLayer_);
    }
}

void Collider::OnEnable() {
    PhysicsWorld& world = Physics::World();
    const Node* node = GetNode();
    // Noted here so that the next FollowNode does not send the same pose and layer again.
    seenVersion_ = node->WorldVersion();
    seenLayer_ = node->Layer();
    if (world.IsAlive(id_)) {
        world.SetPose(id_, node->WorldMatrix());
        world.SetLayer(id_, node->Layer());
        world.SetEnabled(id_, true);
    } else {
        id_ = world.CreateCollider(
            {LocalShape(), node->WorldMatrix(), node->Layer(), trigger_, true, 0, this, heard_});
        Physics::Register(id_, this);
    }
    Physics::Watch(this, true);
}

void Collider::OnDisable() {
    Physics::World().SetEnabled(id_, false);
    Physics::Watch(this, false);
}

void Collider::OnDestroy() {
    Physics::Watch(this, false);
    Physics::World().DestroyCollider(id_);
    // Cleared last, since the call above still needs it.
    id_ = {};
}

void Collider::OnTriggerContact(const TriggerContact& contact) {
    Ref<Collider> other = Physics::OwnerOf(contact.other);
    switch (contact.phase) {
        case TriggerPhase::Enter:
            enter_.Emit(other);
            break;
        case TriggerPhase::Stay:
            stay_.Emit(other);
            break;
        case TriggerPhase::Exit:
            exit_.Emit(other);
            break;
    }
}

}  // namespace engine
