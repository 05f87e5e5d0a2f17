// Trigger contacts of PhysicsWorld. Each update brings the grid up to date with the colliders as
// they stand (when any changed), finds every contact of a trigger through it, and compares the sorted
// list with the last update's in one pass: what is new enters, what is in both stays, what is gone
// exits.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/values/radix_sort.h"

namespace engine {

namespace {

// How many contacts ahead the comparison fetches their owners: about as many misses as the memory
// serves at once.
constexpr size_t kFetchAhead = 8;
// The grid is edited for the colliders changed since it was built when they are at most one in
// this many, and built anew for more: an edit costs about three times what a build costs a
// collider (every collider moved, both ways: 0.78 against 0.47 ms a frame for 5,000).
constexpr size_t kEditShare = 3;

// The pairs' numbers are sorted this many bits a pass: a battle's pairs take about 26 bits, and two
// passes over a long list cost less than three with a smaller count table.
constexpr int kPairBitsAPass = 13;
constexpr uint32_t kPairDigits = 1u << kPairBitsAPass;

// A contact found as one number: from the top down its older serial and its newer serial (in
// `serialBits` each), the older's slot and the newer's (in `slotBits` each). Numbers so made sort
// as their pairs do, older serial first, and hold the contact whole. A world whose serials and
// slots need more bits than a number has (tens of thousands of slots, with as many made since)
// does without them.
struct PairNumbers {
    int serialBits = 0, slotBits = 0;

    PairNumbers(uint64_t serials, size_t slots)
        : serialBits(BitsFor(serials - 1)), slotBits(BitsFor(slots - 1)) {}
    bool Fit() const { return 2 * (serialBits + slotBits) <= 64; }

    uint64_t Of(uint64_t older, uint64_t newer, uint32_t olderSlot, uint32_t newerSlot) const {
        return (((older << serialBits | newer) << slotBits | olderSlot) << slotBits) | newerSlot;
    }
    uint64_t Older(uint64_t n) const { return n >> (serialBits + 2 * slotBits); }
    uint64_t Newer(uint64_t n) const { return n >> 2 * slotBits & Low(serialBits); }
    template <typename ContactT>
    ContactT ContactOf(uint64_t n) const {
        return {static_cast<uint32_t>(n >> slotBits & Low(slotBits)),
                static_cast<uint32_t>(n & Low(slotBits))};
    }
    static uint64_t Low(int bits) { return (uint64_t{1} << bits) - 1; }
};

// Sizes a list that is filled anew at every update: where it must grow, by as much again as it
// holds (as filling it one by one would), so that a crowd that keeps growing does not allocate at
// every update.
template <typename T>
void ResizeToRefill(std::vector<T>& list, size_t size) {
    if (list.capacity() < size) list.reserve(std::max(size, 2 * list.capacity()));
    list.resize(size);
}

// The least and greatest serials of the older and the newer sides of the contacts found, gathered
// as they are found.
struct PairSpan {
    uint64_t lowA = UINT64_MAX, highA = 0, lowB = UINT64_MAX, highB = 0;

    void Add(uint64_t older, uint64_t newer) {
        lowA = std::min(lowA, older), highA = std::max(highA, older);
        lowB = std::min(lowB, newer), highB = std::max(highB, newer);
    }
};

// The contacts of an update as the walk finds them: each as one number where the world's serials
// and slots fit one (see PairNumbers), else as its slots, with the span of their serials.
template <typename ContactT>
struct FoundPairs {
    const PairNumbers code;
    std::vector<uint64_t>& numbers;
    std::vector<ContactT>& slots;
    const bool numbered = code.Fit();
    PairSpan span;

    void Add(const BoxGrid::Entry& older, const BoxGrid::Entry& newer) {
        span.Add(older.serial, newer.serial);
        if (numbered)
            numbers.push_back(code.Of(older.serial, newer.serial, older.index, newer.index));
        else
            slots.push_back({older.index, newer.index});
    }
};

// Sorts the contacts found as numbers into creation order of their pairs, into `contacts`. A battle
// finds tens of thousands a step: the numbers go by radix on their pairs less the least serial of
// each side (`span`), the counts of every pass taken in one read of them, and the last pass writes
// each contact where its number ends. A pair is found once, so the order is the one any sort gives.
template <typename ContactT>
void SortPairs(std::vector<uint64_t>& numbers, std::vector<uint64_t>& scratch, std::vector<uint32_t>& counts,
               const PairNumbers& code, const PairSpan& span, std::vector<ContactT>& contacts) {
    ResizeToRefill(contacts, numbers.size());
    const bool sorted = std::is_sorted(numbers.begin(), numbers.end());
    if (sorted || numbers.size() < kRadixSortFrom) {
        if (!sorted) std::sort(numbers.begin(), numbers.end());
        for (size_t i = 0; i < numbers.size(); ++i) contacts[i] = code.ContactOf<ContactT>(numbers[i]);
        return;
    }
    const int newerBits = BitsFor(span.highB - span.lowB);
    const int pairBits = newerBits + BitsFor(span.highA - span.lowA);
    const int passes = std::max(1, (pairBits + kPairBitsAPass - 1) / kPairBitsAPass);
    // The count packs each number's pair tight above its slots, so that every pass reads its digit
    // with a shift.
    const int slotsBits = 2 * code.slotBits;
    const uint64_t slots = PairNumbers::Low(slotsBits);
    auto digit = [slotsBits](uint64_t n, int pass) {
        return static_cast<uint32_t>(n >> (slotsBits + pass * kPairBitsAPass)) & (kPairDigits - 1);
    };
    counts.assign(static_cast<size_t>(passes) * kPairDigits, 0);
    for (uint64_t& n : numbers) {
        const uint64_t pair = (code.Older(n) - span.lowA) << newerBits | (code.Newer(n) - span.lowB);
        n = pair << slotsBits | (n & slots);
        for (int pass = 0; pass < passes; ++pass) ++counts[pass * kPairDigits + digit(n, pass)];
    }
    ResizeToRefill(scratch, numbers.size());
    for (int pass = 0; pass < passes; ++pass) {
        uint32_t* starts = counts.data() + pass * kPairDigits;
        uint32_t start = 0;
        for (uint32_t d = 0; d < kPairDigits; ++d) start += std::exchange(starts[d], start);
        if (pass + 1 == passes) {
            for (const uint64_t n : numbers) contacts[starts[digit(n, pass)]++] = code.ContactOf<ContactT>(n);
        } else {
            for (const uint64_t n : numbers) scratch[starts[digit(n, pass)]++] = n;
            numbers.swap(scratch);
        }
    }
}

// Whether contact x comes before y, by the serials of their slots: the older sides first.
template <typename ContactT, typename Serial>
bool PairBefore(const ContactT& x, const ContactT& y, const Serial& serial) {
    return x.a != y.a ? serial(x.a) < serial(y.a) : serial(x.b) < serial(y.b);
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

namespace {

// The grid holds every collider as it stands now: none is changed since.
template <typename Slots, typename KeptLists>
void NextGridVersion(uint32_t& version, Slots& slots, KeptLists& kept) {
    if (++version != 0) return;
    // After four billion builds and edits, a stamp could pass for the new version.
    for (auto& slot : slots) slot.changedAt = 0;
    for (auto& list : kept) list.version = 0;
    version = 1;
}

}  // namespace

void PhysicsWorld::BuildGrid(bool forMany) {
    Broadphase& bp = *broadphase_;
    bp.triggers.clear();
    bp.onLayer.fill(0);
    bp.triggersOnLayer.fill(0);
    // The entries lie by slot, so the build reads them where they are, in that order.
    bp.grid.StartGathering(bp.present);
    for (const BoxGrid::Entry& entry : bp.placed) {
        if (entry.index == BoxGrid::kLeftOut) continue;
        bp.grid.Gather(entry);
        if (entry.trigger) bp.triggers.push_back(entry);
        ++bp.onLayer[entry.layer];
        bp.triggersOnLayer[entry.layer] += entry.trigger;
    }
    bp.grid.Build(bp.placed, !(forMany && bp.builtForMany));
    bp.builtForMany = forMany;
    // The contacts found are sorted afterwards, so the triggers may be visited in any order.
    bp.grid.SortByRow(bp.triggers, bp.sortingTriggers);
    bp.triggerAtKnown = false;
    changed_.clear();
    NextGridVersion(bp.version, colliders_, bp.cellEntries);
}

void PhysicsWorld::UpdateGrid() {
    size_t editable = static_cast<size_t>(liveColliders_) / kEditShare;
    if (changed_.size() > editable) {
        BuildGrid(true);
    } else if (EditGrid()) {
        broadphase_->builtForMany = false;
    } else {
        BuildGrid(false);
    }
}

// The layer counts and the list of triggers follow one collider's change: it leaves what the grid
// held of it and takes what it is now (`entry`, when the grid is to hold it).
void PhysicsWorld::Broadphase::Follow(uint32_t index, const BoxGrid::Held& was, const BoxGrid::Entry* entry) {
    if (was.held) {
        --onLayer[was.layer];
        triggersOnLayer[was.layer] -= was.trigger;
    }
    if (entry) {
        ++onLayer[entry->layer];
        triggersOnLayer[entry->layer] += entry->trigger;
    }
    bool wasTrigger = was.held && was.trigger, isTrigger = entry && entry->trigger;
    if (wasTrigger && isTrigger) {
        triggers[triggerAt[index]] = *entry;
    } else if (wasTrigger) {
        DropTrigger(index);
    } else if (isTrigger) {
        triggerAt[index] = static_cast<uint32_t>(triggers.size());
        triggers.push_back(*entry);
    }
}

void PhysicsWorld::Broadphase::DropTrigger(uint32_t index) {
    uint32_t at = triggerAt[index];
    triggers[at] = triggers.back();
    triggerAt[triggers[at].index] = at;
    triggers.pop_back();
    triggerAt[index] = kNoTrigger;
}

void PhysicsWorld::Broadphase::KnowTriggers(size_t slots) {
    if (!triggerAtKnown) {
        triggerAt.assign(slots, kNoTrigger);
        for (uint32_t at = 0; at < triggers.size(); ++at) triggerAt[triggers[at].index] = at;
        triggerAtKnown = true;
    }
    if (triggerAt.size() < slots) triggerAt.resize(slots, kNoTrigger);
}

// Each changed collider leaves what the grid held of it (its cells, its layer's counts, its place
// among the triggers) and takes what it is now; the ones that left their cells are put in after
// all the others, so that the holes they left are there to be filled. Where an edit cannot be
// made, what was done so far is left for the build that follows to replace.
bool PhysicsWorld::EditGrid() {
    Broadphase& bp = *broadphase_;
    if (bp.grid.WornOut()) return false;
    bp.KnowTriggers(colliders_.size());
    bp.inserting.clear();
    for (uint32_t index : changed_) {
        const ColliderSlot& slot = colliders_[index];
        const BoxGrid::Held was = bp.grid.HeldOf(index);
        if (!slot.alive || !slot.enabled) {
            bp.Follow(index, was, nullptr);
            if (!bp.grid.Remove(index)) return false;
            continue;
        }
        const BoxGrid::Entry& entry = bp.placed[index];
        bp.Follow(index, was, &entry);
        switch (bp.grid.RewriteOrTakeOut(entry)) {
            case BoxGrid::Rewrite::InPlace:
                break;
            case BoxGrid::Rewrite::TakenOut:
                bp.inserting.push_back(index);
                break;
            case BoxGrid::Rewrite::Failed:
                return false;
        }
    }
    for (uint32_t index : bp.inserting)
        if (!bp.grid.Insert(bp.placed[index])) return false;
    changed_.clear();
    NextGridVersion(bp.version, colliders_, bp.cellEntries);
    return true;
}

void PhysicsWorld::EndContacts(uint32_t index, bool tellSelf) {
    ColliderSlot& slot = colliders_[index];
    EndedContacts& ended = broadphase_->ended;
    for (size_t i = 0; i < contacts_.size() && slot.touching > 0; ++i) {
        const Contact& contact = contacts_[i];
        if ((contact.a != index && contact.b != index) || ended[i]) continue;
        ColliderId self{index, slot.generation};
        const uint32_t otherIndex = contact.a == index ? contact.b : contact.a;
        ColliderSlot& otherSlot = colliders_[otherIndex];
        ColliderId other{otherIndex, otherSlot.generation};
        ended.Mark(i, contacts_.size());
        --slot.touching;
        --otherSlot.touching;
        slot.exitsQueued = otherSlot.exitsQueued = true;
        if (tellSelf) pendingExits_.push_back({TriggerPhase::Exit, self, other, owners_[other.index].tag});
        pendingExits_.push_back({TriggerPhase::Exit, other, self, owners_[index].tag});
    }
}

namespace {

// Whether two entries' shapes overlap: circles and upright boxes are told apart by what the grid
// holds; other shapes need theirs (`placed` gives a slot's world shape).
template <typename Placed>
bool EntriesOverlap(const BoxGrid::Entry& a, const BoxGrid::Entry& b, const Placed& placed) {
    if (a.upright && b.upright) return true;  // their boxes meet already
    if (a.radius >= 0 && b.radius >= 0) return CirclesOverlap(a.center, a.radius, b.center, b.radius);
    if (a.radius >= 0 && b.upright) return CircleOverlapsBox(a.center, a.radius, b.box);
    if (b.radius >= 0 && a.upright) return CircleOverlapsBox(b.center, b.radius, a.box);
    return Overlaps(placed(a.index), placed(b.index));
}

// Circles that a polygon's walk has met, waiting to be tested four at once.
struct CircleQueue {
    static constexpr int kSize = 4;
    std::array<const BoxGrid::Entry*, kSize> entries{};
    std::array<Vec2, kSize> centers{};
    std::array<float, kSize> radii{};
    int count = 0;

    // Whether the queue is full with it.
    bool Add(const BoxGrid::Entry& o) {
        entries[count] = &o, centers[count] = o.center, radii[count] = o.radius;
        return ++count == kSize;
    }
};

// Adds to `found` every partner of the trigger `t` that its shape touches, once for each pair of
// the walks (see ChooseWalks).
template <typename Placed, typename Found>
void WalkPartners(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, const Placed& placed,
                  Found& found) {
    const uint32_t read = walks.read[t.layer];
    if (read == 0) return;
    // A polygon over a crowd of circles (a field over the walkers under it) works out its edges
    // once for all of them, when it first meets one; its world shape is placed already.
    const bool readied = t.radius < 0 && !t.upright;
    std::optional<CircleTarget> target;
    auto add = [&](const BoxGrid::Entry& o) {
        const bool older = t.serial < o.serial;
        found.Add(older ? t : o, older ? o : t);
    };
    auto testOne = [&](const BoxGrid::Entry& o) {
        const std::optional<bool> clear = CircleOverlapIfClear(*target, o.center, o.radius);
        if (clear ? *clear : EntriesOverlap(t, o, placed)) add(o);
    };
    // Its circles are tested four at a time where the polygon allows, and those the quick tests
    // leave one at a time; the contacts found are sorted afterwards, so the order in which they
    // are found does not matter.
    CircleQueue queue;
    auto testQueue = [&] {
        const FourVerdicts verdicts = FourCirclesIfClear(*target, queue.centers, queue.radii);
        for (uint32_t touching = verdicts.overlapping; touching != 0; touching &= touching - 1)
            add(*queue.entries[std::countr_zero(touching)]);
        for (uint32_t left = ~verdicts.clear & 0xFu; left != 0; left &= left - 1)
            testOne(*queue.entries[std::countr_zero(left)]);
        queue.count = 0;
    };
    // Each pair is met once: of two triggers, only one is told of the other.
    grid.VisitPartners(t, read, walks.shared[t.layer], [&](const BoxGrid::Entry& o) {
        if (!readied || o.radius < 0) {
            if (EntriesOverlap(t, o, placed)) add(o);
            return;
        }
        if (!target) target.emplace(placed(t.index));
        if (!target->fourAtOnce) return testOne(o);
        if (queue.Add(o)) testQueue();
    });
    for (int k = 0; k < queue.count; ++k) testOne(*queue.entries[k]);
}

}  // namespace

void PhysicsWorld::FindContacts() {
    if (!changed_.empty()) UpdateGrid();
    Broadphase& bp = *broadphase_;
    found_.clear();
    bp.endedFound.Clear();
    // A battle finds tens of thousands of contacts a step: the walk writes each as one number, which
    // the sort orders and makes a contact of.
    bp.pairKeys.clear();
    FoundPairs<Contact> found{PairNumbers(nextSerial_, colliders_.size()), bp.pairKeys, found_};
    auto placed = [this](uint32_t index) -> const Shape& { return Placed(index); };
    const PairWalks walks = ChooseWalks(layers_, bp.onLayer, bp.triggersOnLayer);
    for (const BoxGrid::Entry& t : bp.triggers) WalkPartners(bp.grid, t, walks, placed, found);
    if (found.numbered) {
        SortPairs(bp.pairKeys, bp.pairKeysScratch, bp.pairCounts, found.code, found.span, found_);
    } else {
        auto serial = [&](uint32_t index) { return bp.placed[index].serial; };
        std::sort(found_.begin(), found_.end(),
                  [&](const Contact& x, const Contact& y) { return PairBefore(x, y, serial); });
    }
}

namespace {

// Both lists are in creation order of their pairs (`serial` gives the serial of a slot's collider
// as it was when they were made): one merge finds what began, went on and ended, and hands each
// change to `change` in that order. A contact of `before` told to end already (`ended`) is passed
// over unread: its slots may hold other colliders by now. `ahead` sees the contacts a few places on.
template <typename ContactT, typename Serial, typename Ahead, typename Change>
void CompareLists(const std::vector<ContactT>& before, const EndedContacts& ended,
                  const std::vector<ContactT>& now, const Serial& serial, Ahead ahead, Change change) {
    size_t last = 0;
    for (size_t i = 0; i < now.size(); ++i) {
        if (i + kFetchAhead < now.size()) ahead(now[i + kFetchAhead]);
        const ContactT& found = now[i];
        for (; last < before.size(); ++last) {
            if (ended[last]) continue;
            if (before[last].SameSlots(found) || !PairBefore(before[last], found, serial)) break;
            change(TriggerPhase::Exit, before[last]);
        }
        const bool stays = last < before.size() && before[last].SameSlots(found);
        if (stays) ++last;
        change(stays ? TriggerPhase::Stay : TriggerPhase::Enter, found);
    }
    for (; last < before.size(); ++last)
        if (!ended[last]) change(TriggerPhase::Exit, before[last]);
}

}  // namespace

void PhysicsWorld::CompareContacts() {
    // A crowd's contacts go on step after step, and mostly no listener hears that they do: only
    // the sides whose listeners hear the phase now are kept (what Tell would pass over), each with
    // the step it came from, should a listener come to hear more while they are told.
    Broadphase& bp = *broadphase_;
    Broadphase::Unheard& unheard = bp.unheard;
    unheard.ownersThen = owners_.size();
    unheard.replaced.clear();
    unheard.slotsReplaced.clear();
    unheard.steps.clear();
    unheard.gained = unheard.whole = false;
    size_t step = 0;
    // A side that hears names both by their ids and the other by its tag. The newer sides lie
    // anywhere among the slots and owners, so those that will be read a few contacts ahead are
    // fetched.
    auto ahead = [&](const Contact& c) {
        if (!(hears_[c.a] | hears_[c.b])) return;
        __builtin_prefetch(&colliders_[c.a]);
        __builtin_prefetch(&colliders_[c.b]);
        if (hears_[c.a]) __builtin_prefetch(&owners_[c.b]);
        if (hears_[c.b]) __builtin_prefetch(&owners_[c.a]);
    };
    auto serial = [&](uint32_t index) { return bp.placed[index].serial; };
    auto id = [&](uint32_t index) { return ColliderId{index, colliders_[index].generation}; };
    CompareLists(contacts_, bp.ended, found_, serial, ahead, [&](TriggerPhase phase, const Contact& c) {
        const TriggerPhases bit = PhaseBit(phase);
        if (hears_[c.a] & bit) {
            events_.push_back({phase, id(c.a), id(c.b), owners_[c.b].tag});
            unheard.steps.push_back(2 * step);
        }
        if (hears_[c.b] & bit) {
            events_.push_back({phase, id(c.b), id(c.a), owners_[c.a].tag});
            unheard.steps.push_back(2 * step + 1);
        }
        ++step;
        if (phase == TriggerPhase::Stay) return;
        const int change = phase == TriggerPhase::Enter ? 1 : -1;
        colliders_[c.a].touching += change;
        colliders_[c.b].touching += change;
    });
    contacts_.swap(found_);
    bp.ended.Swap(bp.endedFound);
}

PhysicsWorld::ColliderOwner PhysicsWorld::Broadphase::Unheard::Then(
    uint32_t index, const LargeArray<ColliderOwner>& now) const {
    for (const auto& [at, was] : replaced)
        if (at == index) return was;
    return now[index];
}

void PhysicsWorld::Broadphase::Unheard::MakeOwnersOfThen(const LargeArray<ColliderOwner>& now) {
    owners.assign(now.begin(), now.begin() + static_cast<std::ptrdiff_t>(ownersThen));
    // The first change of each owner, which comes first, is put back last.
    for (auto change = replaced.rbegin(); change != replaced.rend(); ++change)
        owners[change->first] = change->second;
}

void PhysicsWorld::Broadphase::Unheard::MakeSlotsOfThen(const LargeArray<ColliderSlot>& slots,
                                                        const LargeArray<BoxGrid::Entry>& placed) {
    generations.resize(ownersThen);
    serials.resize(ownersThen);
    for (size_t i = 0; i < ownersThen; ++i)
        generations[i] = slots[i].generation, serials[i] = placed[i].serial;
    // The first destruction of each slot, which comes first, is put back last.
    for (auto kept = slotsReplaced.rbegin(); kept != slotsReplaced.rend(); ++kept)
        generations[kept->index] = kept->generation, serials[kept->index] = kept->serial;
}

PhysicsWorld::ColliderOwner& PhysicsWorld::Broadphase::Unheard::ToChange(LargeArray<ColliderOwner>& now,
                                                                         uint32_t index, bool telling) {
    if (telling && index < ownersThen) replaced.emplace_back(index, now[index]);
    return now[index];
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

void PhysicsWorld::ListUnheardAgain(size_t told) {
    Broadphase::Unheard& unheard = broadphase_->unheard;
    unheard.whole = true;
    unheard.MakeOwnersOfThen(owners_);
    unheard.MakeSlotsOfThen(colliders_, broadphase_->placed);
    const size_t from = told == kNoneTold ? 0 : unheard.steps[told] + 1;
    events_.resize(told == kNoneTold ? 0 : told + 1);
    size_t step = 0;
    // After the swap, the lists compared are the last update's (found_) and this one's.
    auto serial = [&](uint32_t index) { return unheard.serials[index]; };
    CompareLists(
        found_, broadphase_->endedFound, contacts_, serial, [](const Contact&) {},
        [&](TriggerPhase phase, const Contact& c) {
            const ColliderOwner &a = unheard.owners[c.a], &b = unheard.owners[c.b];
            const ColliderId idA{c.a, unheard.generations[c.a]}, idB{c.b, unheard.generations[c.b]};
            if (a.listener && 2 * step >= from) events_.push_back({phase, idA, idB, b.tag});
            if (b.listener && 2 * step + 1 >= from) events_.push_back({phase, idB, idA, a.tag});
            ++step;
        });
}

void PhysicsWorld::Tell(const std::vector<TriggerContact>& contacts) {
    const Broadphase::Unheard& unheard = broadphase_->unheard;
    const bool changes = &contacts == &events_;
    auto listAgainIfHeardMore = [&](size_t told) {
        if (changes && unheard.gained && !unheard.whole) ListUnheardAgain(told);
    };
    // The colliders told lie anywhere: those a few contacts ahead are fetched.
    auto fetch = [&](uint32_t index) {
        if (index >= colliders_.size()) return;
        __builtin_prefetch(&colliders_[index]);
        __builtin_prefetch(&owners_[index]);
    };
    listAgainIfHeardMore(kNoneTold);
    // Indexing, not iterators: the slots may move when a listener creates colliders, so each
    // contact looks its collider up afresh, and the list of changes may be made whole meanwhile.
    // What the listener does not hear is passed over before its collider is read at all.
    for (size_t i = 0; i < contacts.size(); ++i) {
        if (i + kFetchAhead < contacts.size()) fetch(contacts[i + kFetchAhead].self.index);
        const TriggerContact contact = contacts[i];
        if (!(hears_[contact.self.index] & PhaseBit(contact.phase)) || !Live(contact.self)) continue;
        owners_[contact.self.index].listener->OnTriggerContact(contact);
        listAgainIfHeardMore(i);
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
