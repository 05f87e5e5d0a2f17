// Trigger contacts of PhysicsWorld. Pairs are found as in Box2D's broad phase: only a collider
// that went back into the tree can start overlapping a new fattened box, so each update queries
// around those alone and re-tests the pairs already known.
#include <algorithm>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

bool PhysicsWorld::MayPair(const ColliderSlot& a, const ColliderSlot& b) const {
    return (a.trigger || b.trigger) && a.alive && b.alive && a.proxy >= 0 && b.proxy >= 0 &&
           layers_.Collides(a.layer, b.layer);
}

void PhysicsWorld::EndContacts(uint32_t index, bool tellSelf) {
    ColliderSlot& slot = colliders_[index];
    for (Pair& pair : pairs_) {
        if (slot.touching == 0) return;
        if (!pair.touching) continue;
        bool isA = pair.a == index && pair.generationA == slot.generation;
        bool isB = pair.b == index && pair.generationB == slot.generation;
        if (!isA && !isB) continue;
        ColliderId self{index, slot.generation};
        ColliderId other = isA ? ColliderId{pair.b, pair.generationB} : ColliderId{pair.a, pair.generationA};
        ColliderSlot& otherSlot = colliders_[other.index];
        pair.touching = false;
        --slot.touching;
        --otherSlot.touching;
        slot.exitsQueued = otherSlot.exitsQueued = true;
        if (tellSelf) pendingExits_.push_back({TriggerPhase::Exit, self, other, extras_[other.index].tag});
        pendingExits_.push_back({TriggerPhase::Exit, other, self, extras_[index].tag});
    }
}

void PhysicsWorld::FindNewPairs() {
    size_t known = pairs_.size();
    for (uint32_t index : moved_) {
        ColliderSlot& slot = colliders_[index];
        slot.queuedMove = false;
        if (!slot.alive || slot.proxy < 0) continue;
        // A solid collider pairs with triggers only.
        broadphase_->Query(Broadphase::ToAabb(slot.fat), slot.trigger, true, [&](uint32_t otherIndex) {
            if (otherIndex == index) return true;
            const ColliderSlot& other = colliders_[otherIndex];
            if (!MayPair(slot, other)) return true;
            bool slotOlder = slot.serial < other.serial;
            const ColliderSlot& older = slotOlder ? slot : other;
            const ColliderSlot& newer = slotOlder ? other : slot;
            if (!broadphase_->pairKeys.insert({older.serial, newer.serial}).second) return true;
            pairs_.push_back({slotOlder ? index : otherIndex, slotOlder ? otherIndex : index,
                              older.generation, newer.generation, older.serial, newer.serial, false});
            return true;
        });
    }
    moved_.clear();
    // Keep the pairs in creation order: sort the new ones and merge them in.
    auto bySerial = [](const Pair& x, const Pair& y) {
        return x.serialA != y.serialA ? x.serialA < y.serialA : x.serialB < y.serialB;
    };
    if (pairs_.size() == known) return;
    auto fresh = pairs_.begin() + static_cast<std::ptrdiff_t>(known);
    std::sort(fresh, pairs_.end(), bySerial);
    mergedPairs_.clear();
    std::merge(pairs_.begin(), fresh, fresh, pairs_.end(), std::back_inserter(mergedPairs_), bySerial);
    pairs_.swap(mergedPairs_);
}

void PhysicsWorld::UpdatePairs() {
    auto tell = [&](TriggerPhase phase, uint32_t self, uint32_t selfGeneration, uint32_t other,
                    uint32_t otherGeneration) {
        if (!extras_[self].listener) return;
        events_.push_back({phase, {self, selfGeneration}, {other, otherGeneration}, extras_[other].tag});
    };
    size_t kept = 0;
    for (Pair& pair : pairs_) {
        ColliderSlot& a = colliders_[pair.a];
        ColliderSlot& b = colliders_[pair.b];
        bool current = a.generation == pair.generationA && b.generation == pair.generationB;
        bool eligible = current && MayPair(a, b);
        bool keep = eligible && BoundsMeet(a.fat, b.fat);
        bool touching =
            keep && BoundsMeet(a.bounds, b.bounds) && Overlaps(extras_[pair.a].world, extras_[pair.b].world);
        if (current && (touching || pair.touching)) {
            TriggerPhase phase = !touching       ? TriggerPhase::Exit
                                 : pair.touching ? TriggerPhase::Stay
                                                 : TriggerPhase::Enter;
            tell(phase, pair.a, pair.generationA, pair.b, pair.generationB);
            tell(phase, pair.b, pair.generationB, pair.a, pair.generationA);
            int change = (touching ? 1 : 0) - (pair.touching ? 1 : 0);
            a.touching += change;
            b.touching += change;
        }
        pair.touching = touching;
        if (keep)
            pairs_[kept++] = pair;
        else
            broadphase_->pairKeys.erase({pair.serialA, pair.serialB});
    }
    pairs_.resize(kept);
}

void PhysicsWorld::Dispatch() {
    dispatching_.clear();
    dispatching_.insert(dispatching_.end(), pendingExits_.begin(), pendingExits_.end());
    dispatching_.insert(dispatching_.end(), events_.begin(), events_.end());
    pendingExits_.clear();
    events_.clear();
    retired_.swap(retiring_);
    inDispatch_ = true;
    // Indexing, not iterators: the list itself never changes here, but the slots may move when a
    // listener creates colliders, so each contact looks its collider up afresh.
    for (size_t i = 0; i < dispatching_.size(); ++i) {
        TriggerContact contact = dispatching_[i];
        if (!Live(contact.self)) continue;
        if (TriggerListener* listener = extras_[contact.self.index].listener)
            listener->OnTriggerContact(contact);
    }
    inDispatch_ = false;
    freeColliders_.insert(freeColliders_.end(), retired_.begin(), retired_.end());
    retired_.clear();
}

void PhysicsWorld::UpdateTriggers() {
    // A listener that asks for an update waits for the one that called it.
    if (inDispatch_) return;
    FindNewPairs();
    UpdatePairs();
    Dispatch();
}

}  // namespace engine
