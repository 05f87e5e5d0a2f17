// A collider on a node: a shape that follows the node's world transform, on the node's layer.
// Its triggers are signals with owners; each tells the other collider, as a handle that may be
// dead already when the contact is an exit because the other was destroyed. The shapes are the
// subclasses: CircleCollider, BoxCollider, PolygonCollider.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"

namespace engine {

class Collider : public Component, private TriggerListener {
public:
    Collider() = default;
    // A copy gets a collider of its own when it wakes; listeners come along, as with every signal.
    Collider(const Collider& other);

    bool IsTrigger() const { return trigger_; }
    void SetTrigger(bool trigger);
    // Moves the shape within the node.
    Vec2 Offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    // Only the phases whose signal was asked for are told (a contact that nobody hears costs
    // nothing to pass on); the world counts every contact all the same.
    Signal<Ref<Collider>>& OnTriggerEnter() { return Heard(TriggerPhase::Enter, enter_); }
    Signal<Ref<Collider>>& OnTriggerStay() { return Heard(TriggerPhase::Stay, stay_); }
    Signal<Ref<Collider>>& OnTriggerExit() { return Heard(TriggerPhase::Exit, exit_); }

    // Where it stands now; an asleep or destroyed collider answers as for nothing.
    ColliderId Id() const { return id_; }
    Rect Bounds() const;
    Vec2 ClosestPoint(Vec2 point) const;
    bool OverlapPoint(Vec2 point) const;

    // A component of the same node that the game keeps as what this collider is the body of, so
    // that a contact's owner is told without a walk over the node's components. The game keeps it
    // true; a copy starts without one.
    Component* BodyOwner() const { return bodyOwner_.Get(); }
    void SetBodyOwner(Component* owner) { bodyOwner_ = Ref<Component>(owner); }

    // For Physics: follows the node (its own, handed over so that the component's first line is
    // not read for it) when it moved or changed layer. A new pose goes on `poses`, for the world
    // to take with the others.
    void FollowNode(const Node* node, std::vector<ColliderPose>& poses);

    // For markup, which sets these while the node sleeps; the shape is read when it wakes.
    template <typename V>
    void VisitFields(V&& visit) {
        visit("trigger", trigger_);
        visit("offset", offset_);
    }

protected:
    // The shape in the node's space, offset included.
    virtual Shape LocalShape() const = 0;
    // A subclass calls this when its shape changed.
    void ShapeChanged();

private:
    friend class Physics;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerContact(const TriggerContact& contact) override;
    Signal<Ref<Collider>>& Heard(TriggerPhase phase, Signal<Ref<Collider>>& signal);

    // What following the node reads comes first, in the cache line after the component's own.
    Collider* nextWatcher_ = nullptr;  // of the same node
    ColliderId id_;
    uint32_t seenVersion_ = 0;  // of the node's world transform
    int seenLayer_ = 0;         // the node's layer, as last handed on
    Vec2 offset_;
    bool trigger_ = false;
    TriggerPhases heard_ = 0;  // the signals asked for, so perhaps listened to
    bool watching_ = false;    // live, and so listed with its node in Physics
    Ref<Component> bodyOwner_;
    Signal<Ref<Collider>> enter_, stay_, exit_;
};

}  // namespace engine
