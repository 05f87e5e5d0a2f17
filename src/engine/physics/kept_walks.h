// Trigger walks kept from one update to the next. A trigger that stands still over a crowd (a fan of
// frost laid over the walkers under it) would meet the same partners at every update and test each
// again, though most of them moved a fraction of their size and cannot have changed their answer.
// Its walk is kept instead: the partners whose boxes come within a skin of its own, each with the
// answer it gave, where it stood then and how far it may move before that answer could change
// (narrow_phase.h, CircleSteadyFor). An update tests again only the partners that moved that far;
// one changed in any other way (made, destroyed, its slot taken again, switched, resized, reshaped,
// a new layer or trigger flag) or moved more than half the skin since it was last listed is listed
// anew, and every kept walk whose skin it meets takes it as a newcomer. So a collider that is not
// among a kept walk's partners is still farther than the skin from the trigger's box, less the half
// skin it may have moved since it was listed and the half it may have moved since the walk was made:
// its box cannot meet the trigger's. The contacts are exactly those the plain walk finds.
//
// A walk is kept only for what its trigger alone decides. Of two triggers that walk to each other,
// one tells: where either stands in several cells, the one in the lower slot, so a trigger that
// stands in several cells (as one over a crowd does) keeps those pairs too; where both stand in one
// cell each, the cells decide, and such a trigger walks the pairs with the triggers of the layers
// that share them through the grid as before. A trigger that changed in any way, whose layers'
// walks changed, or that came to stand in one cell or in several (the grid built with other
// cells), walks as before and may be kept again from the next update.
//
// The kept walks follow the changes, not the contacts. Each partner holds one reach over all its
// kept pairs (how far it may move from where it stood when they were last looked at with every one
// of their answers kept), so a walker under twenty wedges that moved less costs one look however
// many hold it; its pairs are looked at only when it passes that reach, and a pair whose steady
// distance reaches past every place a move can take it before it is listed anew not even then. A
// circle listed anew for a long move keeps its pairs' answers as far as they reach. Their contacts
// are not found again at every update either: the walks tell only the contacts that began or ended
// among their pairs (Changes), and the world keeps the rest as they were.

#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/physics/box_grid.h"
#include "engine/physics/large_array.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/trigger_pairs.h"

namespace engine {

class KeptWalks {
public:
    // A walk that met this many partners or more is kept once its trigger stands still.
    static constexpr uint32_t kKeepFrom = 64;

    // A contact of a kept pair that began (+1) or ended (-1) at this update, or ended and began
    // again (0: the partner listed anew and taken again).
    struct Change {
        uint32_t trigger = 0, partner = 0;
        int delta = 0;
    };

    // Changes are followed only while some walk is kept or about to be: MarkChanged tells each
    // collider changed (once or more) while Following().
    bool Following() const { return following_; }
    void Note(uint32_t slot) { noted_.push_back(slot); }
    void Resize(size_t slots) {
        listings_.resize(slots);
        partnerOf_.resize(slots);
        keptAt_.resize(slots, kNotKept);
        met_.resize(slots, 0);
    }

    // At the start of an update, before the grid takes the changes (it holds the colliders as they
    // are now in `placed` already): settles the contacts ended since the last update, drops the
    // walks of the triggers that changed, takes out of every walk the colliders that changed more
    // than a move, and notes the partners that moved past their reach.
    void FollowChanges(const LargeArray<BoxGrid::Entry>& placed);
    // Once the grid is up to date and the walks chosen: drops the kept walks whose trigger's reads
    // changed, and offers each of the others the newcomers near it.
    void Prepare(const BoxGrid& grid, const PairWalks& walks, const LargeArray<BoxGrid::Entry>& placed);

    bool IsKept(uint32_t trigger) const { return keptAt_[trigger] != kNotKept; }
    // Whether the trigger's walk is to be kept now: it met many partners last time and stands still.
    bool ShouldKeep(uint32_t trigger) const {
        return following_ && skin_ > 0 && met_[trigger] >= kKeepFrom &&
               listings_[trigger].changedIn != update_;
    }
    // A plain walk met this many partners.
    void Met(uint32_t trigger, uint32_t partners) {
        met_[trigger] = partners;
        if (partners >= kKeepFrom) manyMet_ = true;
    }

    // A kept walk from now on: the trigger's partners within the skin, gathered through the grid,
    // each tested; those it touches begin as changes, as if the walk had not touched them before.
    template <typename Placed, typename Found>
    void Keep(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, const Placed& shapes,
              Found& found);
    // The walk of a kept trigger at this update: only the pairs that the cells decide (for one that
    // stands in one cell alone) go to `found`, as the plain walk's do.
    template <typename Placed, typename Found>
    void Walk(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, const Placed& shapes,
              Found& found) {
        const Kept& walk = kept_[keptAt_[t.index]];
        if (!walk.alone) return;
        PartnerTest test(t, shapes);
        WalkShared(grid, t, walks, test, found);
    }
    // After every walk: tests again the pairs of each partner that may have changed its answer
    // (moved past its reach, newly taken, or its contact ended), and tells the contacts that began
    // or ended among them.
    template <typename Placed>
    void Settle(const LargeArray<BoxGrid::Entry>& placed, const Placed& shapes);
    // At the end of finding the contacts: whether changes are followed from now on, with the skin
    // taken from the grid's cells when there is none yet.
    void EndUpdate(const LargeArray<BoxGrid::Entry>& placed, float cellSize);

    // The contacts that began or ended among the kept pairs at this update, one for each time,
    // kept until the next.
    const std::vector<Change>& Changes() const { return changes_; }
    // Hands `visit(trigger, partner)` each contact of a kept pair that goes on: with `slot` on
    // either side, none that changed at this update nor any ended since.
    template <typename Visit>
    void VisitStaysOf(uint32_t slot, Visit visit) const;
    // Hands `visit(trigger, partner)` each contact of a kept pair as the last update found it,
    // those ended since included.
    template <typename Visit>
    void VisitContacts(Visit visit) const;
    // Ends the contacts of the kept pairs of a collider switched off or destroyed: each is handed
    // to `end(trigger, partner)`, and the next update tests the pair again as new.
    template <typename End>
    void EndContactsOf(uint32_t slot, End end);

private:
    static constexpr uint32_t kNotKept = UINT32_MAX;
    // A pair not tested since it came: its answer and place are not known yet.
    static constexpr float kUntested = -1;
    static constexpr float kForever = std::numeric_limits<float>::infinity();
    // The skin, as a share of the grid's cells (twice the median box): about one median box, so
    // that a crowd's walkers are listed anew every few of their own sizes.
    static constexpr float kSkinOfCell = 0.5f;
    // The share of a pair's steady distance, and of the partner's way from where it was tested,
    // given up in its reach: far more than the rounding of the distances compared, so that within
    // the reach each pair's own test of its distance gives what it gives for the same move.
    static constexpr float kReachRounding = 1e-5f;
    static constexpr float kDiagonal = 1.41422f;  // a little over the square root of two
    // How many moved partners ahead Settle fetches what it reads of them: about as many misses as
    // the memory serves at once. A partner's records lead to its list of pairs, so each stage is
    // fetched that many partners before the one that needs it (FetchRevisitsAhead).
    static constexpr size_t kFetchAhead = 8;
    // The pairs a partner's list has room for when it takes its first.
    static constexpr size_t kFirstPairs = 16;

    // A collider as it was last listed: where a move alone keeps it in the walks that have it.
    struct Listing {
        uint64_t serial = 0;
        Vec2 anchor;             // its centre then
        float radius = -1;       // of a circle; anything else is listed anew at every change
        uint32_t changedIn = 0;  // the last update at which it had changed
        uint8_t layer = 0;
        bool trigger = false;
        bool held = false;  // in the grid
    };
    // A kept trigger and one of its partners.
    struct Pair {
        uint32_t trigger = 0, partner = 0;   // slots
        uint32_t inWalk = 0, inPartner = 0;  // its places in the walk's list and the partner's
        uint32_t changedIn = 0;              // the last update at which its contact began or ended
        bool ended = false;  // its contact ended by a switch-off or destruction, not settled yet
    };
    // What a partner holds of one of its kept pairs, side by side with its others, so that a look
    // at them all reads a line or two: where it stood when the pair was last tested, how far it may
    // move from there with the same answer, and that answer. A test again needs nothing else but
    // the trigger, named here too: the pairs of a partner lie all over the pool, one miss each, and
    // the pool's pair is read only when its contact begins or ends.
    struct Held {
        Vec2 at;
        float steady = kUntested;
        uint32_t pair = 0;
        uint32_t trigger : 31 = 0;  // the pool's pair's, which never changes
        bool touching : 1 = false;
    };
    static_assert(sizeof(Held) == 20, "the trigger and the answer share a word");
    // What a partner holds of all its kept pairs, and how far it may move from `from` with none of
    // their answers changed (negative: to be looked at whatever it does). The first `near` of them
    // may change with a move that keeps its listing; the others cannot: their steady distance
    // reaches past every place a move can take it before it is listed anew (ListingReach).
    struct PartnerOf {
        std::vector<Held> pairs;
        uint32_t near = 0;
        Vec2 from;
        float reach = kUntested;
        uint32_t revisitIn = 0;  // the update at which it was last noted to be looked at
        uint32_t listedIn = 0;   // the update at which it was last listed anew with pairs
    };
    struct Kept {
        uint32_t trigger = 0;
        uint8_t layer = 0;
        uint32_t read = 0, shared = 0;  // the walks of its layer when it was made
        bool alone = false;             // it stood in one cell alone (BoxGrid::StandsAlone)
        Rect reach;                     // its box and the skin about it
        std::vector<uint32_t> pairs;
        uint32_t mark = 0;  // Prepare's: it holds the newcomer being offered
    };

    static Listing ListingOf(const BoxGrid::Entry& e);
    // Whether a collider is the circle it was when it was listed, wherever it stands now.
    static bool SameCircle(const Listing& was, const BoxGrid::Entry& now);
    // Whether a collider changed since it was listed by moving alone, and less than half the skin.
    bool MovedOnly(const Listing& was, const BoxGrid::Entry& now) const;
    // Whether the kept walk takes the collider: it lies on a layer that the walk reads, and the
    // trigger decides its pair with it without the cells.
    static bool Takes(const Kept& k, const BoxGrid::Entry& o) {
        const bool shared = o.trigger && (k.shared >> o.layer & 1u) != 0;
        return (k.read >> o.layer & 1u) != 0 && (!shared || (!k.alone && o.index > k.trigger));
    }
    // The skin's reach about a box, with room for the rounding of the boxes.
    Rect ReachOf(const Rect& box) const;
    // How far one of two boxes that do not meet may move before they could, less room for the
    // rounding of their edges.
    static float BoxGap(const Rect& a, const Rect& b);
    // How far a partner now at `center` may move with the pair's answer kept, less room for the
    // rounding of the distances.
    static float ReachOfPair(const Held& h, Vec2 center) {
        if (!(h.steady >= 0)) return kUntested;
        if (h.steady == kForever) return kForever;
        const float moved = (center - h.at).Length();
        return h.steady * (1 - kReachRounding) - moved * (1 + kReachRounding);
    }
    // Whether a partner now at `center` may have changed the pair's answer: untested, or farther
    // from where it was tested than the answer holds.
    static bool MayHaveChanged(const Held& h, Vec2 center) {
        return !(h.steady >= 0 && (center - h.at).LengthSquared() <= h.steady * h.steady);
    }
    // Before Settle looks at the moved partner `i`: asks for the records of the one two stages
    // ahead and the near pairs' list of the one a stage ahead. Reads nothing that Settle would not,
    // and changes nothing.
    void FetchRevisitsAhead(size_t i, const LargeArray<BoxGrid::Entry>& placed) const;
    // How far a collider may be from where it was listed while a move keeps its listing (half the
    // skin each way), with room for the rounding of the distances.
    float ListingReach() const { return skin_ * 0.5f * kDiagonal * (1 + kReachRounding); }
    // A partner's pairs among the near ones, or the others; `at` is the pair's place in its list.
    void MakeNear(PartnerOf& of, uint32_t at);
    void MakeFar(PartnerOf& of, uint32_t at);
    void SwapHeld(PartnerOf& of, uint32_t a, uint32_t b);

    // The partner's side of a pair, which holds its answer.
    const Held& HeldOf(const Pair& p) const { return partnerOf_[p.partner].pairs[p.inPartner]; }
    // A new pair of a kept walk (kept_[at]) and a partner, untested, and its partner noted to be
    // looked at.
    Held& AddPair(uint32_t at, uint32_t partner);
    // Takes a pair out of its walk and its partner's list; a contact it had ends.
    void RemovePair(uint32_t id);
    // A collider changed more than a move: listed as it is now, and a newcomer to the walks near it.
    void ListAnew(uint32_t slot, Listing& listing, const BoxGrid::Entry& now);
    void Drop(uint32_t trigger);
    void Revisit(uint32_t partner);
    void Tell(Pair& p, int delta) {
        changes_.push_back({p.trigger, p.partner, delta});
        p.changedIn = update_;
    }
    // The contacts ended since the last update end among the pairs too: untested, not touching.
    void SettleEnded();
    // Tests a partner as the plain walk does, and works out how far it may move with that answer.
    template <typename Test>
    static void Retest(Held& h, const BoxGrid::Entry& t, const BoxGrid::Entry& o, Test& test);
    // The pairs that the cells decide, with the triggers of the layers that share them: walked as
    // before, through the cells of the layers that hold triggers alone.
    template <typename Test, typename Found>
    static void WalkShared(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, Test& test,
                           Found& found);

    bool following_ = false;
    bool manyMet_ = false;  // a plain walk of this update met many partners
    uint32_t update_ = 1;
    uint32_t mark_ = 0;
    float skin_ = 0;
    std::vector<uint32_t> noted_;      // told since the last update
    std::vector<uint32_t> newcomers_;  // listed anew at this update, in the grid
    std::vector<uint32_t> revisit_;    // partners to look at in Settle
    std::vector<uint32_t> ended_;      // pairs whose contacts ended since the last update
    std::vector<Change> changes_;      // of this update
    std::vector<Listing> listings_;    // by slot
    LargeArray<PartnerOf> partnerOf_;  // by slot
    std::vector<uint32_t> keptAt_;     // by slot: its walk's place in kept_
    std::vector<uint32_t> met_;        // by slot: partners its last plain walk met
    std::vector<Kept> kept_;
    std::vector<Pair> pairs_;
    std::vector<uint32_t> freePairs_;
    std::vector<std::vector<uint32_t>> spare_;  // lists of dropped walks, for the next ones
    // Of each kept walk, by its place, the work its test does once for all its partners, made
    // when Settle first needs it.
    std::vector<std::optional<CircleTarget>> targets_;
};

template <typename Test>
void KeptWalks::Retest(Held& h, const BoxGrid::Entry& t, const BoxGrid::Entry& o, Test& test) {
    h.at = o.center;
    // What else changes a collider that is not a circle lists it anew.
    const bool circle = o.radius >= 0;
    if (!BoxGrid::Meet(t.box, o.box)) {
        h.touching = false;
        h.steady = circle ? BoxGap(t.box, o.box) : kForever;
        return;
    }
    const bool touching = test.Touches(o);
    h.touching = touching;
    if (!circle) {
        h.steady = kForever;
    } else if (t.radius >= 0) {
        h.steady = CirclesSteadyFor(t.center, t.radius, o.center, o.radius, touching);
    } else if (t.upright) {
        h.steady = CircleBoxSteadyFor(o.center, o.radius, t.box, touching);
    } else {
        h.steady = CircleSteadyFor(test.Target(), o.center, o.radius, touching);
    }
}

template <typename Test, typename Found>
void KeptWalks::WalkShared(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, Test& test,
                           Found& found) {
    const uint32_t shared = walks.shared[t.layer], reads = walks.read[t.layer] & shared & walks.triggerLayers;
    if (reads == 0) return;
    grid.VisitPartners(t, reads, shared, [&](const BoxGrid::Entry& o) {
        if (o.trigger && test.Touches(o)) found.AddPair(t, o);
    });
}

template <typename Placed, typename Found>
void KeptWalks::Keep(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks,
                     const Placed& shapes, Found& found) {
    const uint32_t at = static_cast<uint32_t>(kept_.size());
    kept_.push_back({t.index,
                     t.layer,
                     walks.read[t.layer],
                     walks.shared[t.layer],
                     grid.StandsAlone(t),
                     ReachOf(t.box),
                     {}});
    Kept& k = kept_.back();
    if (!spare_.empty()) {
        k.pairs.swap(spare_.back());
        spare_.pop_back();
    }
    // Its plain walk met this many partners: the list takes room for them at once, not a step at a
    // time (the walk's reach, a skin wider, takes those and a few more).
    k.pairs.reserve(met_[t.index]);
    keptAt_[t.index] = at;
    PartnerTest test(t, shapes);
    grid.Visit(k.reach, k.read, [&](const BoxGrid::Entry& o) {
        if (o.index == t.index || !Takes(k, o)) return;
        Held& h = AddPair(at, o.index);
        Retest(h, t, o, test);
        if (h.touching) Tell(pairs_[h.pair], +1);
    });
    if (k.alone) WalkShared(grid, t, walks, test, found);
}

template <typename Placed>
void KeptWalks::Settle(const LargeArray<BoxGrid::Entry>& placed, const Placed& shapes) {
    targets_.clear();
    targets_.resize(kept_.size());
    for (size_t i = 0; i < revisit_.size(); ++i) {
        FetchRevisitsAhead(i, placed);
        const uint32_t slot = revisit_[i];
        PartnerOf& of = partnerOf_[slot];
        if (of.near == 0) continue;
        const BoxGrid::Entry& o = placed[slot];
        const Vec2 listed = listings_[slot].anchor;
        float reach = kForever;
        // A pair's reach from where its partner was listed changes only with its test or the
        // listing: one that was near when last looked at, and is neither, is near still.
        const bool listedAnew = of.listedIn == update_;
        // From the last near pair down, so that one made far is swapped with one looked at already.
        for (uint32_t at = of.near; at-- > 0;) {
            Held& h = of.pairs[at];
            const bool changed = MayHaveChanged(h, o.center);
            if (changed) {
                const BoxGrid::Entry& t = placed[h.trigger];
                PartnerTest test(t, shapes, targets_[keptAt_[h.trigger]]);
                const bool was = h.touching;
                Retest(h, t, o, test);
                if (h.touching != was) Tell(pairs_[h.pair], h.touching ? +1 : -1);
            }
            if ((changed || listedAnew) && ReachOfPair(h, listed) >= ListingReach())
                MakeFar(of, at);
            else
                reach = std::min(reach, ReachOfPair(h, o.center));
        }
        of.from = o.center;
        of.reach = reach;
    }
    revisit_.clear();
}

template <typename Visit>
void KeptWalks::VisitStaysOf(uint32_t slot, Visit visit) const {
    auto stays = [&](const Held& h) {
        return h.touching && !pairs_[h.pair].ended && pairs_[h.pair].changedIn != update_;
    };
    for (const Held& h : partnerOf_[slot].pairs)
        if (stays(h)) visit(h.trigger, slot);
    if (!IsKept(slot)) return;
    for (const uint32_t id : kept_[keptAt_[slot]].pairs)
        if (stays(HeldOf(pairs_[id]))) visit(slot, pairs_[id].partner);
}

template <typename Visit>
void KeptWalks::VisitContacts(Visit visit) const {
    for (const Kept& k : kept_)
        for (const uint32_t id : k.pairs)
            if (HeldOf(pairs_[id]).touching) visit(k.trigger, pairs_[id].partner);
}

template <typename End>
void KeptWalks::EndContactsOf(uint32_t slot, End end) {
    auto endPair = [&](uint32_t id) {
        Pair& p = pairs_[id];
        if (!HeldOf(p).touching || p.ended) return;
        p.ended = true;
        ended_.push_back(id);
        end(p.trigger, p.partner);
    };
    if (slot >= partnerOf_.size()) return;
    for (const Held& h : partnerOf_[slot].pairs) endPair(h.pair);
    if (IsKept(slot))
        for (const uint32_t id : kept_[keptAt_[slot]].pairs) endPair(id);
}

}  // namespace engine
