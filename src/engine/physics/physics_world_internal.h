// The parts of PhysicsWorld that only its own sources see: slots, trigger contacts and the grid
// behind the broad phase.
#pragma once
#include <algorithm>
#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/box_grid.h"
#include "engine/physics/kept_walks.h"
#include "engine/physics/physics_world.h"

namespace engine {

// What posing and the setters read of every collider, two to a cache line. Where it stands (its
// box, and a circle's centre and radius) is kept apart, by slot, as the grid's entry for it
// (Broadphase::placed): a build reads those alone. A circle or an unturned box is placed from its
// local shape here and its pose alone, so moving one reads no shapes; its world shape is made only
// when something asks for it.
struct alignas(32) PhysicsWorld::ColliderSlot {
    // The local shapes that the slot holds whole.
    enum class Held : uint8_t { None, Circle, Corners };

    // The local shape, when `held` says the slot holds it: a circle's centre and radius, or a box's
    // first and third corners (Shape::Corners).
    std::array<float, 4> local{};
    int32_t touching = 0;  // contacts, so that ending contacts can skip the walk
    uint32_t generation = 1;
    // The grid's version when the collider was last changed (moved, made, destroyed, switched):
    // while it is the grid's own, the grid's entry for the slot is stale, and queries look at it
    // in changed_ instead.
    uint32_t changedAt = 0;
    Held held = Held::None;
    uint8_t layer = PhysicsLayers::kDefault;
    bool alive : 1 = false;
    bool trigger : 1 = false;
    bool enabled : 1 = true;
    bool exitsQueued : 1 = false;  // named by exits not told yet (kept until the slot is reused)
    // Placed from the slot since its world shape was last made (queries are const, and make it then).
    mutable bool shapeStale : 1 = false;

    Vec2 LocalCenter() const { return {local[0], local[1]}; }
    float LocalRadius() const { return local[2]; }
    Shape::Corners LocalCorners() const { return {{local[0], local[1]}, {local[2], local[3]}}; }
};

inline bool BoundsMeet(const Rect& a, const Rect& b) { return BoxGrid::Meet(a, b); }

// Kept apart from the slots: the shapes are needed only when two boxes meet, or by a query.
struct PhysicsWorld::ColliderExtras {
    Shape local;
    Shape world;
};

// Kept apart again, and small: read for every contact there is to tell.
struct PhysicsWorld::ColliderOwner {
    uint64_t tag = 0;
    TriggerListener* listener = nullptr;
    TriggerPhases heard = kAllPhases;
};

// Whether a body's place holds a live body, and which.
struct PhysicsWorld::BodySlot {
    uint32_t generation = 1;
    bool alive = false;
};

// Two colliders in contact, at least one a trigger: `a` the slot of the older one, `b` that of the
// newer. Contacts are kept in creation order of the pairs, so each update compares with the last in
// one pass. A contact holds its slots alone: while it goes on, both colliders are alive in them
// (a collider's contacts end as it is switched off or destroyed, before its slot can pass to
// another), so its serials and generations are those of the slots.
struct PhysicsWorld::Contact {
    uint32_t a = 0, b = 0;

    bool SameSlots(const Contact& o) const { return a == o.a && b == o.b; }
};

// Beside a list of contacts: which of them were told to end already, by a disable or destruction.
// Made only when one ends, so a step in which none does writes and reads nothing here.
struct EndedContacts {
    std::vector<uint8_t> flags;
    bool any = false;

    void Clear() { any = false; }
    bool operator[](size_t i) const { return any && flags[i]; }
    void Mark(size_t i, size_t listSize) {
        // Grown as the list grows, not at every new size.
        if (!any && flags.capacity() < listSize) flags.reserve(std::max(listSize, 2 * flags.capacity()));
        if (!any) flags.assign(listSize, 0);
        any = true;
        flags[i] = 1;
    }
    void Swap(EndedContacts& o) {
        flags.swap(o.flags);
        std::swap(any, o.any);
    }
};

struct PhysicsWorld::Broadphase {
    BoxGrid grid;
    // By slot, what the grid is to hold of each collider as it stands now (its index kLeftOut while
    // it is switched off or gone): a build reads these in order and nothing else.
    LargeArray<BoxGrid::Entry> placed;
    size_t present = 0;  // how many of them the grid is to hold
    void Hold(uint32_t index, bool held) {
        placed[index].index = held ? index : BoxGrid::kLeftOut;
        held ? ++present : --present;
    }
    // Counts the grid's builds and edits; a collider changed since the last is stamped with it.
    uint32_t version = 1;
    std::vector<BoxGrid::Entry> triggers;         // of the last build, by row of the grid
    std::vector<BoxGrid::Entry> sortingTriggers;  // scratch for putting them in that order
    std::vector<uint32_t> seen;                   // per slot, the walk that last met it
    uint32_t walk = 0;
    // The contacts found as numbers (see PairNumbers), and scratch to sort them.
    std::vector<uint64_t> pairKeys, pairKeysScratch;
    std::vector<uint32_t> pairCounts;  // the count tables of the sort's passes
    EndedContacts ended, endedFound;   // beside contacts_ and found_
    // Of the grid as it stands: the colliders on each layer, and the triggers among them.
    std::array<uint32_t, PhysicsLayers::kMaxLayers> onLayer{}, triggersOnLayer{};
    // Of a layer that holds few colliders, each of its cells' entries once, as the grid held
    // them at `version` (see CellEntriesOf).
    struct LayerEntries {
        uint32_t version = 0;
        std::vector<BoxGrid::Entry> entries;
    };
    std::array<LayerEntries, PhysicsLayers::kMaxLayers> cellEntries;
    // Those entries now, made again after any change of the grid; `slots` the world's.
    const std::vector<BoxGrid::Entry>& CellEntriesOf(int layer, size_t slots);
    // A new mark for the colliders that a visit offers, so that one standing in several cells is
    // offered once.
    uint32_t NextWalk(size_t slots);

    // Each trigger's place in `triggers`, by slot, made by the first edit after a build.
    static constexpr uint32_t kNoTrigger = UINT32_MAX;
    std::vector<uint32_t> triggerAt;
    bool triggerAtKnown = false;
    // The last update built the grid for too many changes to edit: the next build leaves no room
    // for edits.
    bool builtForMany = false;
    std::vector<uint32_t> inserting;  // scratch for an edit: the slots that left their cells

    // The changes to tell leave out a side whose listener does not hear the phase. A listener may
    // come to hear more while they are told; then the rest of them are made whole again, from the
    // two lists of contacts and the owners as they were when the lists were compared.
    // The owners as they were at the comparison are the owners now less the changes made since:
    // each change while contacts are told keeps what it replaced, so that nothing copies every
    // owner at every update for a rebuild that hardly ever comes.
    struct Unheard {
        size_t ownersThen = 0;  // how many owners there were at the comparison
        // Each owner changed while contacts are told, as it was before; its first change comes first.
        std::vector<std::pair<uint32_t, PhysicsWorld::ColliderOwner>> replaced;
        std::vector<PhysicsWorld::ColliderOwner> owners;  // at the comparison, made for a rebuild
        // Each slot whose collider was destroyed while contacts are told, with the generation and
        // serial it had (its first destruction first), and all of them of then, made for a rebuild:
        // the lists compared name colliders by slot, which may pass to another meanwhile.
        struct SlotThen {
            uint32_t index = 0, generation = 0;
            uint64_t serial = 0;
        };
        std::vector<SlotThen> slotsReplaced;
        std::vector<uint32_t> generations;
        std::vector<uint64_t> serials;
        // Of each change kept, where it came in the comparison: its pair's serials of then, and its
        // side (0 the older's, 1 the newer's).
        struct Place {
            uint64_t older = 0, newer = 0;
            uint32_t side = 0;
            auto operator<=>(const Place&) const = default;
        };
        std::vector<Place> places;
        bool gained = false;  // a listener came to hear a phase that it did not
        bool whole = false;   // the changes left to tell are all there again

        // A new comparison, with `owners` owners: nothing changed or kept yet.
        void Restart(size_t owners) {
            ownersThen = owners;
            replaced.clear();
            slotsReplaced.clear();
            places.clear();
            gained = whole = false;
        }
        // The owner of a slot that there was at the comparison, as it was then.
        PhysicsWorld::ColliderOwner Then(uint32_t index,
                                         const LargeArray<PhysicsWorld::ColliderOwner>& now) const;
        // All of them, into `owners`.
        void MakeOwnersOfThen(const LargeArray<PhysicsWorld::ColliderOwner>& now);
        // The slots' generations and serials of then, into `generations` and `serials`.
        void MakeSlotsOfThen(const LargeArray<PhysicsWorld::ColliderSlot>& slots,
                             const LargeArray<BoxGrid::Entry>& placed);
        // The owner of a slot, to be changed now: while contacts are told (`telling`), what it
        // was is kept first.
        PhysicsWorld::ColliderOwner& ToChange(LargeArray<PhysicsWorld::ColliderOwner>& now, uint32_t index,
                                              bool telling);
        // A slot's collider is destroyed: while contacts are told, what the slot was is kept.
        void KeepSlot(uint32_t index, uint32_t generation, uint64_t serial, bool telling) {
            if (telling && index < ownersThen) slotsReplaced.push_back({index, generation, serial});
        }
    };
    Unheard unheard;
    // The walks of the triggers that stand still over crowds, kept between updates.
    KeptWalks kept;
    // A contact of a kept pair told at this update, by the serials of its sides: it began (+1),
    // ended (-1), or goes on (0: heard, or ended and begun again), in creation order of the pairs
    // (see SortKeptChanges).
    struct KeptChange {
        uint64_t olderSerial = 0, newerSerial = 0;
        Contact contact;
        int delta = 0;
        bool operator<(const KeptChange& o) const {
            return olderSerial != o.olderSerial ? olderSerial < o.olderSerial : newerSerial < o.newerSerial;
        }
    };
    std::vector<KeptChange> keptChanges;
    std::vector<Contact> ending;  // scratch for EndContacts

    // An edit's bookkeeping (see EditGrid).
    void KnowTriggers(size_t slots);
    void Follow(uint32_t index, const BoxGrid::Held& was, const BoxGrid::Entry* entry);
    void DropTrigger(uint32_t index);
};

}  // namespace engine
