// Trigger contacts of PhysicsWorld. Each update brings the grid up to date with the colliders as
// they stand (when any changed), finds the contacts of the triggers whose walks are not kept through
// it, and compares that sorted list with the last update's in one pass: what is new enters, what is
// in both stays, what is gone exits. The kept walks' contacts that began or ended (kept_walks.h) are
// merged into the same pass, in the same order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"
#include "engine/physics/trigger_pairs.h"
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

// Sizes a list that is filled anew at every update: where it must grow, by as much again as it
// holds (as filling it one by one would), so that a crowd that keeps growing does not allocate at
// every update.
template <typename T>
void ResizeToRefill(std::vector<T>& list, size_t size) {
    if (list.capacity() < size) list.reserve(std::max(size, 2 * list.capacity()));
    list.resize(size);
}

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

// Two lists of contacts, each sorted by PairBefore on `serial`, as one list so sorted.
template <typename ContactT, typename Serial>
std::vector<ContactT> MergedPairs(const std::vector<ContactT>& x, const std::vector<ContactT>& y,
                                  const Serial& serial) {
    std::vector<ContactT> both;
    both.reserve(x.size() + y.size());
    std::merge(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(both),
               [&](const ContactT& p, const ContactT& q) { return PairBefore(p, q, serial); });
    return both;
}

// Each pair of triggers on two layers is met by the walks of both. Where the colliders of one layer
// are all triggers, and fewer than the other layer's triggers, the walks of the few take every pair
// of the two layers, and the many do not read the few's cells at all: a crowd of enemies, each of
// which would look through the cells around it for the player's few shots, costs nothing then.
// Which walk finds a contact does not change the contacts, which are sorted afterwards.
template <typename Counts>
PairWalks ChooseWalks(const PhysicsLayers& layers, const Counts& on, const Counts& triggersOn) {
    constexpr int kLayers = PhysicsLayers::kMaxLayers;
    uint32_t present = 0;
    PairWalks walks;
    for (int layer = 0; layer < kLayers; ++layer) {
        if (on[layer]) present |= 1u << layer;
        if (triggersOn[layer]) walks.triggerLayers |= 1u << layer;
    }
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
    if (slot.touching <= 0) return;
    Broadphase& bp = *broadphase_;
    std::vector<Contact>& ending = bp.ending;
    ending.clear();
    auto serial = [&](uint32_t i) { return bp.placed[i].serial; };
    bp.kept.EndContactsOf(index, [&](uint32_t trigger, uint32_t partner) {
        ending.push_back(serial(trigger) < serial(partner) ? Contact{trigger, partner}
                                                           : Contact{partner, trigger});
    });
    const size_t kept = ending.size();
    // The rest are among the contacts walked anew, until all are met.
    EndedContacts& ended = bp.ended;
    for (size_t i = 0, left = static_cast<size_t>(slot.touching) - kept; i < contacts_.size() && left > 0;
         ++i) {
        const Contact& contact = contacts_[i];
        if ((contact.a != index && contact.b != index) || ended[i]) continue;
        ended.Mark(i, contacts_.size());
        ending.push_back(contact);
        --left;
    }
    // The exits are queued in creation order of the pairs, as the comparison would tell them.
    if (kept > 0)
        std::sort(ending.begin(), ending.end(),
                  [&](const Contact& x, const Contact& y) { return PairBefore(x, y, serial); });
    const ColliderId self{index, slot.generation};
    for (const Contact& contact : ending) {
        const uint32_t otherIndex = contact.a == index ? contact.b : contact.a;
        ColliderSlot& otherSlot = colliders_[otherIndex];
        ColliderId other{otherIndex, otherSlot.generation};
        --slot.touching;
        --otherSlot.touching;
        slot.exitsQueued = otherSlot.exitsQueued = true;
        if (tellSelf) pendingExits_.push_back({TriggerPhase::Exit, self, other, owners_[other.index].tag});
        pendingExits_.push_back({TriggerPhase::Exit, other, self, owners_[index].tag});
    }
}

namespace {

// Adds to `found` every partner of the trigger `t` that its shape touches, once for each pair of
// the walks (see ChooseWalks), and gives the number of partners it met.
template <typename Placed, typename Found>
uint32_t WalkPartners(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks,
                      const Placed& placed, Found& found) {
    const uint32_t read = walks.read[t.layer];
    PartnerTest test(t, placed);
    uint32_t met = 0;
    // Each pair is met once: of two triggers, only one is told of the other.
    grid.VisitPartners(t, read, walks.shared[t.layer], [&](const BoxGrid::Entry& o) {
        ++met;
        if (test.Touches(o)) found.AddPair(t, o);
    });
    return met;
}

}  // namespace

void PhysicsWorld::FindContacts() {
    Broadphase& bp = *broadphase_;
    bp.kept.FollowChanges(bp.placed);
    if (!changed_.empty()) UpdateGrid();
    found_.clear();
    bp.endedFound.Clear();
    // A battle finds tens of thousands of contacts a step: the walk writes each as one number, which
    // the sort orders and makes a contact of.
    bp.pairKeys.clear();
    FoundPairs<Contact> found{PairNumbers(nextSerial_, colliders_.size()), bp.pairKeys, found_};
    auto placed = [this](uint32_t index) -> const Shape& { return Placed(index); };
    const PairWalks walks = ChooseWalks(layers_, bp.onLayer, bp.triggersOnLayer);
    KeptWalks& kept = bp.kept;
    kept.Prepare(bp.grid, walks, bp.placed);
    for (const BoxGrid::Entry& t : bp.triggers) {
        // A trigger on a layer that reads none (an enemy's, among thousands) has no pairs of its
        // own to walk or keep. What it met at its last walk stands: were its layer to read again,
        // a walk kept from then on tells what a plain one would.
        if (walks.read[t.layer] == 0) continue;
        if (kept.IsKept(t.index))
            kept.Walk(bp.grid, t, walks, placed, found);
        else if (kept.ShouldKeep(t.index))
            kept.Keep(bp.grid, t, walks, placed, found);
        else
            kept.Met(t.index, WalkPartners(bp.grid, t, walks, placed, found));
    }
    kept.Settle(bp.placed, placed);
    kept.EndUpdate(bp.placed, bp.grid.CellSize());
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
// over unread: its slots may hold other colliders by now. `ahead` sees the contacts a few places
// on. A stay that `quiet` tells needs nothing is passed over.
template <typename ContactT, typename Serial, typename Ahead, typename Quiet, typename Change>
void CompareLists(const std::vector<ContactT>& before, const EndedContacts& ended,
                  const std::vector<ContactT>& now, const Serial& serial, Ahead ahead, Quiet quiet,
                  Change change) {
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
        if (stays && quiet(found)) continue;
        change(stays ? TriggerPhase::Stay : TriggerPhase::Enter, found);
    }
    for (; last < before.size(); ++last)
        if (!ended[last]) change(TriggerPhase::Exit, before[last]);
}

TriggerPhase PhaseOf(int delta) {
    return delta > 0 ? TriggerPhase::Enter : delta < 0 ? TriggerPhase::Exit : TriggerPhase::Stay;
}

int DeltaOf(TriggerPhase phase) {
    return phase == TriggerPhase::Enter ? 1 : phase == TriggerPhase::Exit ? -1 : 0;
}

// Hands `change` the changes of the contacts walked anew (as the comparison hands them over, in
// their order) and those of the kept pairs (`kept`, in the same order) as one list in creation
// order of the pairs. A pair is in one of the two at a time, but may pass from one to the other: a
// walk kept from now on takes over the contacts that the plain walk found, and a dropped walk hands
// them back, so an exit on one side and an entry on the other are the stay that they are.
template <typename KeptList, typename Serial, typename Quiet, typename Change>
struct MergeKept {
    const KeptList& kept;
    const Serial& serial;
    Quiet quiet;
    Change change;
    size_t next = 0;

    template <typename ContactT>
    void operator()(TriggerPhase phase, const ContactT& c) {
        size_t until = next;
        while (until < kept.size() && PairBefore(kept[until].contact, c, serial)) ++until;
        TellKept(until);
        if (next < kept.size() && kept[next].contact.SameSlots(c)) {
            const int delta = DeltaOf(phase) + kept[next++].delta;
            if (delta == 0 && quiet(c)) return;
            phase = PhaseOf(delta);
        }
        change(phase, c);
    }
    void Finish() { TellKept(kept.size()); }

private:
    void TellKept(size_t until) {
        for (; next < until; ++next) {
            const auto& k = kept[next];
            if (k.delta != 0 || !quiet(k.contact)) change(PhaseOf(k.delta), k.contact);
        }
    }
};

}  // namespace

// The kept walks' changes, with the stays of their pairs that some side hears, sorted into creation
// order of the pairs; a pair handed twice (an exit and an entry, or a stay heard on both sides) is
// told once, as what the two make together.
void PhysicsWorld::SortKeptChanges() {
    Broadphase& bp = *broadphase_;
    std::vector<Broadphase::KeptChange>& changes = bp.keptChanges;
    changes.clear();
    auto add = [&](uint32_t trigger, uint32_t partner, int delta) {
        uint64_t st = bp.placed[trigger].serial, sp = bp.placed[partner].serial;
        if (st < sp)
            changes.push_back({st, sp, {trigger, partner}, delta});
        else
            changes.push_back({sp, st, {partner, trigger}, delta});
    };
    for (const KeptWalks::Change& c : bp.kept.Changes()) add(c.trigger, c.partner, c.delta);
    if (stayHearers_ > 0) {
        const TriggerPhases stay = PhaseBit(TriggerPhase::Stay);
        for (uint32_t slot = 0; slot < hears_.size(); ++slot)
            if (hears_[slot] & stay)
                bp.kept.VisitStaysOf(slot, [&](uint32_t t, uint32_t p) { add(t, p, 0); });
    }
    if (changes.empty()) return;
    std::sort(changes.begin(), changes.end());
    size_t kept = 0;
    for (size_t i = 0; i < changes.size(); ++i) {
        if (kept > 0 && changes[kept - 1].contact.SameSlots(changes[i].contact))
            changes[kept - 1].delta += changes[i].delta;
        else
            changes[kept++] = changes[i];
    }
    changes.resize(kept);
}

void PhysicsWorld::CompareContacts() {
    // A crowd's contacts go on step after step, and mostly no listener hears that they do: only
    // the sides whose listeners hear the phase now are kept (what Tell would pass over), each with
    // its place in the comparison, should a listener come to hear more while they are told.
    Broadphase& bp = *broadphase_;
    Broadphase::Unheard& unheard = bp.unheard;
    unheard.Restart(owners_.size());
    SortKeptChanges();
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
    // Most contacts of a crowd go on, and neither side hears that they do: those are passed over.
    auto quiet = [&](const Contact& c) {
        return !((hears_[c.a] | hears_[c.b]) & PhaseBit(TriggerPhase::Stay));
    };
    auto change = [&](TriggerPhase phase, const Contact& c) {
        const TriggerPhases bit = PhaseBit(phase);
        if (hears_[c.a] & bit) {
            events_.push_back({phase, id(c.a), id(c.b), owners_[c.b].tag});
            unheard.places.push_back({serial(c.a), serial(c.b), 0});
        }
        if (hears_[c.b] & bit) {
            events_.push_back({phase, id(c.b), id(c.a), owners_[c.a].tag});
            unheard.places.push_back({serial(c.a), serial(c.b), 1});
        }
        if (phase == TriggerPhase::Stay) return;
        const int touching = phase == TriggerPhase::Enter ? 1 : -1;
        colliders_[c.a].touching += touching;
        colliders_[c.b].touching += touching;
    };
    MergeKept<decltype(bp.keptChanges), decltype(serial), decltype(quiet), decltype(change)> merge{
        bp.keptChanges, serial, quiet, change};
    CompareLists(contacts_, bp.ended, found_, serial, ahead, quiet,
                 [&](TriggerPhase phase, const Contact& c) { merge(phase, c); });
    merge.Finish();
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

// The kept pairs' contacts as the walks hold them now, sorted as the contacts found are, on the
// serials of then.
std::vector<PhysicsWorld::Contact> PhysicsWorld::KeptContactsNow() {
    Broadphase& bp = *broadphase_;
    const Broadphase::Unheard& unheard = bp.unheard;
    auto serial = [&](uint32_t index) { return unheard.serials[index]; };
    std::vector<Contact> keptNow;
    bp.pairKeys.clear();
    FoundPairs<Contact> kept{PairNumbers(nextSerial_, colliders_.size()), bp.pairKeys, keptNow};
    bp.kept.VisitContacts([&](uint32_t t, uint32_t p) { kept.AddPair(serial(t), t, serial(p), p); });
    if (kept.numbered)
        SortPairs(bp.pairKeys, bp.pairKeysScratch, bp.pairCounts, kept.code, kept.span, keptNow);
    else
        std::sort(keptNow.begin(), keptNow.end(),
                  [&](const Contact& x, const Contact& y) { return PairBefore(x, y, serial); });
    return keptNow;
}

// The contacts as they stood before this update's changes, sorted on the serials of then: those
// the last update walked and did not end, and the kept pairs' as they were, the kept now without
// those this update began and with those it ended.
std::vector<PhysicsWorld::Contact> PhysicsWorld::ContactsThen(const std::vector<Contact>& keptNow) const {
    const Broadphase& bp = *broadphase_;
    const Broadphase::Unheard& unheard = bp.unheard;
    auto serial = [&](uint32_t index) { return unheard.serials[index]; };
    std::vector<Contact> began, gone, keptThen;
    for (const Broadphase::KeptChange& k : bp.keptChanges) {
        if (k.delta > 0) began.push_back(k.contact);
        if (k.delta < 0) gone.push_back(k.contact);
    }
    std::set_difference(keptNow.begin(), keptNow.end(), began.begin(), began.end(),
                        std::back_inserter(keptThen),
                        [&](const Contact& x, const Contact& y) { return PairBefore(x, y, serial); });
    // After the swap, the contacts walked anew are the last update's (found_) and this one's.
    std::vector<Contact> walkedThen;
    for (size_t i = 0; i < found_.size(); ++i)
        if (!bp.endedFound[i]) walkedThen.push_back(found_[i]);
    return MergedPairs(walkedThen, MergedPairs(keptThen, gone, serial), serial);
}

void PhysicsWorld::ListUnheardAgain(size_t told) {
    Broadphase& bp = *broadphase_;
    Broadphase::Unheard& unheard = bp.unheard;
    unheard.whole = true;
    unheard.MakeOwnersOfThen(owners_);
    unheard.MakeSlotsOfThen(colliders_, bp.placed);
    using Place = Broadphase::Unheard::Place;
    const std::optional<Place> last = told == kNoneTold ? std::nullopt : std::optional(unheard.places[told]);
    events_.resize(told == kNoneTold ? 0 : told + 1);
    auto serial = [&](uint32_t index) { return unheard.serials[index]; };
    const std::vector<Contact> keptNow = KeptContactsNow();
    const std::vector<Contact> then = ContactsThen(keptNow);
    const std::vector<Contact> now = MergedPairs(contacts_, keptNow, serial);
    CompareLists(
        then, EndedContacts{}, now, serial, [](const Contact&) {}, [](const Contact&) { return false; },
        [&](TriggerPhase phase, const Contact& c) {
            const ColliderOwner &a = unheard.owners[c.a], &b = unheard.owners[c.b];
            const ColliderId idA{c.a, unheard.generations[c.a]}, idB{c.b, unheard.generations[c.b]};
            const Place placeA{serial(c.a), serial(c.b), 0}, placeB{placeA.older, placeA.newer, 1};
            if (a.listener && (!last || placeA > *last)) events_.push_back({phase, idA, idB, b.tag});
            if (b.listener && (!last || placeB > *last)) events_.push_back({phase, idB, idA, a.tag});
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
