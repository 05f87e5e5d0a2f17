// Trigger contacts of PhysicsWorld. Each update builds the grid anew from the colliders as they
// stand (when any changed), finds every contact of a trigger through it, and compares the sorted
// list with the last update's in one pass: what is new enters, what is in both stays, what is gone
// exits.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>

#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/values/radix_sort.h"

namespace engine {

namespace {

// How many contacts ahead the comparison fetches their owners: about as many misses as the memory
// serves at once.
constexpr size_t kFetchAhead = 8;

// Sorts contacts into creation order of their pairs (older serial, then newer), as operator<
// does. A battle finds thousands a step, so they go by radix: newer serials, then older.
template <typename ContactT>
void SortByPairs(std::vector<ContactT>& contacts, std::vector<ContactT>& scratch) {
    if (std::is_sorted(contacts.begin(), contacts.end())) return;
    if (contacts.size() < kRadixSortFrom) {
        std::sort(contacts.begin(), contacts.end());
        return;
    }
    RadixSortByKeys(
        contacts, scratch, [](const ContactT& c) { return c.serialB; },
        [](const ContactT& c) { return c.serialA; });
}

// For a trigger of each layer: the layers whose cells its walk reads, and those whose triggers
// also walk to it, so that of two triggers only one tells.
struct PairWalks {
    std::array<uint32_t, PhysicsLayers::kMaxLayers> read{};
    std::array<uint32_t, PhysicsLayers::kMaxLayers> shared{};
};

// Each pair of triggers on two layers is met by the walks of both. Where the colliders of one layer
// are all triggers, and fewer than the other layer's triggers, the walks of the few take every pair
// of the two layers, and the many do not read the few's cells at all: a crowd of enemies, each of
// which would look through the cells around it for the player's few shots, costs nothing then.
// Which walk finds a contact does not change the contacts, which are sorted afterwards.
template <typename Counts>
PairWalks ChooseWalks(const PhysicsLayers& layers, const Counts& on, const Counts& triggersOn) {
    constexpr int kLayers = PhysicsLayers::kMaxLayers;
    uint32_t present = 0;
    for (int layer = 0; layer < kLayers; ++layer)
        if (on[layer]) present |= 1u << layer;
    PairWalks walks;
    for (int layer = 0; layer < kLayers; ++layer) {
        walks.read[layer] = layers.CollisionMask(layer).bits & present;
        walks.shared[layer] = ~0u;
    }
    for (int many = 0; many < kLayers; ++many) {
        if (triggersOn[many] == 0) continue;
        for (int few = 0; few < kLayers; ++few) {
            bool allTriggers = on[few] > 0 && triggersOn[few] == on[few];
            if (few == many || !(walks.read[many] >> few & 1u) || !allTriggers || on[few] >= triggersOn[many])
                continue;
            walks.read[many] &= ~(1u << few);
            walks.shared[few] &= ~(1u << many);
        }
    }
    return walks;
}

}  // namespace

void PhysicsWorld::BuildGrid() {
    Broadphase& bp = *broadphase_;
    bp.building.clear();
    bp.triggers.clear();
    bp.onLayer.fill(0);
    bp.triggersOnLayer.fill(0);
    Rect bounds;
    uint32_t layers = 0;
    for (uint32_t index = 0; index < colliders_.size(); ++index) {
        ColliderSlot& slot = colliders_[index];
        slot.changed = false;
        if (!slot.alive || !slot.enabled) continue;
        BoxGrid::Entry entry{slot.bounds, slot.center,  slot.radius,  index, slot.generation,
                             slot.layer,  slot.trigger, slot.upright, false, slot.serial};
        bp.building.push_back(entry);
        if (slot.trigger) bp.triggers.push_back(entry);
        ++bp.onLayer[slot.layer];
        bp.triggersOnLayer[slot.layer] += slot.trigger;
        if (bp.building.size() == 1) bounds = slot.bounds;
        bounds = Rect::Union(bounds, slot.bounds);
        layers |= 1u << slot.layer;
    }
    bp.grid.Build(bp.building, bounds, layers);
    // The contacts found are sorted afterwards, so the triggers may be visited in any order.
    bp.grid.SortByRow(bp.triggers, bp.sortingTriggers);
    changed_.clear();
}

void PhysicsWorld::EndContacts(uint32_t index, bool tellSelf) {
    ColliderSlot& slot = colliders_[index];
    for (Contact& contact : contacts_) {
        if (slot.touching == 0) return;
        if (contact.ended) continue;
        bool isA = contact.a == index && contact.generationA == slot.generation;
        bool isB = contact.b == index && contact.generationB == slot.generation;
        if (!isA && !isB) continue;
        ColliderId self{index, slot.generation};
        ColliderId other =
            isA ? ColliderId{contact.b, contact.generationB} : ColliderId{contact.a, contact.generationA};
        ColliderSlot& otherSlot = colliders_[other.index];
        contact.ended = true;
        --slot.touching;
        --otherSlot.touching;
        slot.exitsQueued = otherSlot.exitsQueued = true;
        if (tellSelf) pendingExits_.push_back({TriggerPhase::Exit, self, other, owners_[other.index].tag});
        pendingExits_.push_back({TriggerPhase::Exit, other, self, owners_[index].tag});
    }
}

void PhysicsWorld::FindContacts() {
    if (!changed_.empty()) BuildGrid();
    found_.clear();
    const Broadphase& bp = *broadphase_;
    // Circles and upright boxes are told apart by what the grid holds; other shapes need theirs.
    auto overlap = [&](const BoxGrid::Entry& a, const BoxGrid::Entry& b) {
        if (a.upright && b.upright) return true;  // their boxes meet already
        if (a.radius >= 0 && b.radius >= 0) return CirclesOverlap(a.center, a.radius, b.center, b.radius);
        if (a.radius >= 0 && b.upright) return CircleOverlapsBox(a.center, a.radius, b.box);
        if (b.radius >= 0 && a.upright) return CircleOverlapsBox(b.center, b.radius, a.box);
        return Overlaps(Placed(a.index), Placed(b.index));
    };
    const PairWalks walks = ChooseWalks(layers_, bp.onLayer, bp.triggersOnLayer);
    for (const BoxGrid::Entry& t : bp.triggers) {
        uint32_t read = walks.read[t.layer];
        if (read == 0) continue;
        // Each pair is met once: of two triggers, only one is told of the other.
        bp.grid.VisitPartners(t, read, walks.shared[t.layer], [&](const BoxGrid::Entry& o) {
            if (!overlap(t, o)) return;
            const BoxGrid::Entry& older = t.serial < o.serial ? t : o;
            const BoxGrid::Entry& newer = t.serial < o.serial ? o : t;
            found_.push_back(
                {older.serial, newer.serial, older.index, newer.index, older.generation, newer.generation});
        });
    }
    SortByPairs(found_, broadphase_->sorting);
}

void PhysicsWorld::CompareContacts() {
    auto tell = [&](TriggerPhase phase, const Contact& c) {
        if (owners_[c.a].listener)
            events_.push_back({phase, {c.a, c.generationA}, {c.b, c.generationB}, owners_[c.b].tag});
        if (owners_[c.b].listener)
            events_.push_back({phase, {c.b, c.generationB}, {c.a, c.generationA}, owners_[c.a].tag});
    };
    auto count = [&](const Contact& c, int change) {
        colliders_[c.a].touching += change;
        colliders_[c.b].touching += change;
    };
    // Both lists are in creation order of their pairs: one merge finds what began, went on and ended.
    // The newer sides lie anywhere among the owners, so those a few contacts ahead are fetched.
    size_t last = 0;
    for (size_t i = 0; i < found_.size(); ++i) {
        if (i + kFetchAhead < found_.size()) {
            __builtin_prefetch(&owners_[found_[i + kFetchAhead].a]);
            __builtin_prefetch(&owners_[found_[i + kFetchAhead].b]);
        }
        const Contact& now = found_[i];
        for (; last < contacts_.size() && contacts_[last] < now; ++last) {
            const Contact& gone = contacts_[last];
            if (gone.ended) continue;
            tell(TriggerPhase::Exit, gone);
            count(gone, -1);
        }
        bool before = last < contacts_.size() && contacts_[last].SamePair(now) && !contacts_[last].ended;
        if (last < contacts_.size() && contacts_[last].SamePair(now)) ++last;
        tell(before ? TriggerPhase::Stay : TriggerPhase::Enter, now);
        if (!before) count(now, +1);
    }
    for (; last < contacts_.size(); ++last) {
        const Contact& gone = contacts_[last];
        if (gone.ended) continue;
        tell(TriggerPhase::Exit, gone);
        count(gone, -1);
    }
    contacts_.swap(found_);
}

void PhysicsWorld::Dispatch() {
    // Exits queued from here on (a listener disabling or destroying) wait for the next update.
    dispatching_.swap(pendingExits_);
    retired_.swap(retiring_);
    inDispatch_ = true;
    Tell(dispatching_);
    Tell(events_);
    inDispatch_ = false;
    dispatching_.clear();
    events_.clear();
    freeColliders_.insert(freeColliders_.end(), retired_.begin(), retired_.end());
    retired_.clear();
}

void PhysicsWorld::Tell(const std::vector<TriggerContact>& contacts) {
    // Indexing, not iterators: the list itself never changes here, but the slots may move when a
    // listener creates colliders, so each contact looks its collider up afresh. What the listener
    // does not hear is passed over before its collider is read at all.
    for (size_t i = 0; i < contacts.size(); ++i) {
        TriggerContact contact = contacts[i];
        const ColliderOwner& owner = owners_[contact.self.index];
        if (!owner.Hears(contact.phase) || !Live(contact.self)) continue;
        owner.listener->OnTriggerContact(contact);
    }
}

void PhysicsWorld::UpdateTriggers() {
    // A listener that asks for an update waits for the one that called it.
    if (inDispatch_) return;
    FindContacts();
    CompareContacts();
    Dispatch();
}

}  // namespace engine
