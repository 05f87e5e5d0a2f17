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
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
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

    // Changes are followed only while some walk is kept or about to be: MarkChanged tells each
    // collider changed (once or more) while Following().
    bool Following() const { return following_; }
    void Note(uint32_t slot) { changes_.push_back(slot); }
    void Resize(size_t slots) {
        listings_.resize(slots);
        standing_.resize(slots);
        keptAt_.resize(slots, kNotKept);
        met_.resize(slots, 0);
    }

    // At the start of an update, before the grid takes the changes (it holds the colliders as they
    // are now in `placed` already): drops the walks of the triggers that changed and lists anew the
    // colliders that changed more than a move.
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
    // At the end of finding the contacts: whether changes are followed from now on, with the skin
    // taken from the grid's cells when there is none yet.
    void EndUpdate(const LargeArray<BoxGrid::Entry>& placed, float cellSize);

    // A kept walk from now on: the trigger's partners within the skin, gathered through the grid,
    // each tested; the contacts found go to `found`, as the plain walk's do.
    template <typename Placed, typename Found>
    void Keep(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, const Placed& shapes,
              Found& found);
    // The walk of a kept trigger at this update.
    template <typename Placed, typename Found>
    void Walk(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks,
              const LargeArray<BoxGrid::Entry>& placed, const Placed& shapes, Found& found);

private:
    static constexpr uint32_t kNotKept = UINT32_MAX;
    // A partner not tested since it came: its answer and place are not known yet.
    static constexpr float kUntested = -1;
    static constexpr float kForever = std::numeric_limits<float>::infinity();
    // How many partners ahead a kept walk fetches their entries: about as many misses as the memory
    // serves at once.
    static constexpr size_t kFetchAhead = 8;
    // The skin, as a share of the grid's cells (twice the median box): about one median box, so
    // that a crowd's walkers are listed anew every few of their own sizes.
    static constexpr float kSkinOfCell = 0.5f;

    // A collider as it was last listed: where a move alone keeps it in the walks that have it.
    struct Listing {
        uint64_t serial = 0;
        Vec2 anchor;             // its centre then
        float radius = -1;       // of a circle; anything else is listed anew at every change
        uint32_t stamp = 0;      // counts its listings: a partner of an older one is gone
        uint32_t changedIn = 0;  // the last update at which it had changed
        uint8_t layer = 0;
        bool trigger = false;
        bool held = false;  // in the grid
    };
    // What a kept walk reads of every partner at every update, kept small and by slot: where the
    // collider stands now, and its listing's stamp.
    struct Standing {
        Vec2 center;
        uint32_t stamp = 0;
    };
    struct Partner {
        uint64_t serial = 0;
        uint32_t slot = 0;
        uint32_t stamp = 0;        // of the listing it came with
        Vec2 at;                   // its centre when last tested
        float steady = kUntested;  // how far it may move from there with the same answer
        bool touching = false;
    };
    struct Kept {
        uint32_t trigger = 0;
        uint8_t layer = 0;
        uint32_t read = 0, shared = 0;  // the walks of its layer when it was made
        bool alone = false;             // it stood in one cell alone (BoxGrid::StandsAlone)
        Rect reach;                     // its box and the skin about it
        std::vector<Partner> partners;
    };

    static Listing ListingOf(const BoxGrid::Entry& e, uint32_t stamp);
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
    void Drop(uint32_t trigger);
    // Tests a partner as the plain walk does, and works out how far it may move with that answer.
    template <typename Test>
    static void Retest(Partner& p, const BoxGrid::Entry& t, const BoxGrid::Entry& o, Test& test);
    // The pairs that the cells decide, with the triggers of the layers that share them: walked as
    // before, through the cells of the layers that hold triggers alone.
    template <typename Test, typename Found>
    static void WalkShared(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks, Test& test,
                           Found& found);

    bool following_ = false;
    bool manyMet_ = false;  // a plain walk of this update met many partners
    uint32_t update_ = 1;
    float skin_ = 0;
    std::vector<uint32_t> changes_;    // told since the last update
    std::vector<uint32_t> newcomers_;  // listed anew at this update, in the grid
    std::vector<Listing> listings_;    // by slot
    std::vector<Standing> standing_;   // by slot
    std::vector<uint32_t> keptAt_;     // by slot: its walk's place in kept_
    std::vector<uint32_t> met_;        // by slot: partners its last plain walk met
    std::vector<Kept> kept_;
    std::vector<std::vector<Partner>> spare_;  // lists of dropped walks, for the next ones
};

template <typename Test>
void KeptWalks::Retest(Partner& p, const BoxGrid::Entry& t, const BoxGrid::Entry& o, Test& test) {
    p.at = o.center;
    // What else changes a collider that is not a circle lists it anew.
    const bool circle = o.radius >= 0;
    if (!BoxGrid::Meet(t.box, o.box)) {
        p.touching = false;
        p.steady = circle ? BoxGap(t.box, o.box) : kForever;
        return;
    }
    p.touching = test.Touches(o);
    if (!circle) {
        p.steady = kForever;
    } else if (t.radius >= 0) {
        p.steady = CirclesSteadyFor(t.center, t.radius, o.center, o.radius, p.touching);
    } else if (t.upright) {
        p.steady = CircleBoxSteadyFor(o.center, o.radius, t.box, p.touching);
    } else {
        p.steady = CircleSteadyFor(test.Target(), o.center, o.radius, p.touching);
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
    Kept k{t.index,        t.layer, walks.read[t.layer], walks.shared[t.layer], grid.StandsAlone(t.box),
           ReachOf(t.box), {}};
    if (!spare_.empty()) {
        k.partners.swap(spare_.back());
        spare_.pop_back();
    }
    PartnerTest test(t, shapes);
    grid.Visit(k.reach, k.read, [&](const BoxGrid::Entry& o) {
        if (o.index == t.index || !Takes(k, o)) return;
        Partner p{o.serial, o.index, listings_[o.index].stamp};
        Retest(p, t, o, test);
        k.partners.push_back(p);
    });
    // Read by slot from now on, which is nearer the order the colliders lie in than the cells'.
    std::sort(k.partners.begin(), k.partners.end(),
              [](const Partner& x, const Partner& y) { return x.slot < y.slot; });
    for (const Partner& p : k.partners)
        if (p.touching) found.AddPair(t.serial, t.index, p.serial, p.slot);
    if (k.alone) WalkShared(grid, t, walks, test, found);
    keptAt_[t.index] = static_cast<uint32_t>(kept_.size());
    kept_.push_back(std::move(k));
}

template <typename Placed, typename Found>
void KeptWalks::Walk(const BoxGrid& grid, const BoxGrid::Entry& t, const PairWalks& walks,
                     const LargeArray<BoxGrid::Entry>& placed, const Placed& shapes, Found& found) {
    Kept& walk = kept_[keptAt_[t.index]];
    std::vector<Partner>& partners = walk.partners;
    PartnerTest test(t, shapes);
    size_t kept = 0;
    for (size_t i = 0; i < partners.size(); ++i) {
        if (i + kFetchAhead < partners.size()) __builtin_prefetch(&standing_[partners[i + kFetchAhead].slot]);
        Partner p = partners[i];
        const Standing now = standing_[p.slot];
        // A partner of an older listing changed since: it came again as a newcomer if it is near.
        if (now.stamp != p.stamp) continue;
        if (!(p.steady >= 0 && (now.center - p.at).LengthSquared() <= p.steady * p.steady))
            Retest(p, t, placed[p.slot], test);
        if (p.touching) found.AddPair(t.serial, t.index, p.serial, p.slot);
        partners[kept++] = p;
    }
    partners.resize(kept);
    if (walk.alone) WalkShared(grid, t, walks, test, found);
}

}  // namespace engine
