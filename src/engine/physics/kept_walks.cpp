#include "engine/physics/kept_walks.h"

#include <cmath>

#include "engine/values/cache_line.h"

namespace engine {

namespace {

// Room for the rounding of boxes placed about coordinates of this size: far more than a float's
// last bits, far less than anything a crowd moves in a step.
float RoundingRoom(float size) { return 1e-5f * (1 + size); }

float SizeOf(const Rect& box) {
    return std::max(
        {std::abs(box.Left()), std::abs(box.Right()), std::abs(box.Bottom()), std::abs(box.Top())});
}

}  // namespace

KeptWalks::Listing KeptWalks::ListingOf(const BoxGrid::Entry& e) {
    return {e.serial, e.center, e.radius, 0, e.layer, e.trigger, e.index != BoxGrid::kLeftOut};
}

bool KeptWalks::SameCircle(const Listing& was, const BoxGrid::Entry& now) {
    return was.held && now.index != BoxGrid::kLeftOut && was.serial == now.serial && was.layer == now.layer &&
           was.trigger == now.trigger && now.radius >= 0 && was.radius == now.radius;
}

bool KeptWalks::MovedOnly(const Listing& was, const BoxGrid::Entry& now) const {
    const float half = skin_ / 2;
    return SameCircle(was, now) && std::abs(now.center.x - was.anchor.x) <= half &&
           std::abs(now.center.y - was.anchor.y) <= half;
}

Rect KeptWalks::ReachOf(const Rect& box) const {
    return box.Expanded(skin_ + RoundingRoom(SizeOf(box) + skin_));
}

float KeptWalks::BoxGap(const Rect& a, const Rect& b) {
    const float gap =
        std::max({b.Left() - a.Right(), a.Left() - b.Right(), b.Bottom() - a.Top(), a.Bottom() - b.Top()});
    return std::max(0.0f, gap - RoundingRoom(std::max(SizeOf(a), SizeOf(b))));
}

KeptWalks::Held& KeptWalks::AddPair(uint32_t at, uint32_t partner) {
    uint32_t id;
    if (freePairs_.empty()) {
        id = static_cast<uint32_t>(pairs_.size());
        pairs_.emplace_back();
    } else {
        id = freePairs_.back();
        freePairs_.pop_back();
    }
    Kept& k = kept_[at];
    PartnerOf& of = partnerOf_[partner];
    const uint32_t last = static_cast<uint32_t>(of.pairs.size());
    pairs_[id] = {k.trigger, partner, static_cast<uint32_t>(k.pairs.size()), last};
    k.pairs.push_back(id);
    // A walker under fans over fans comes to stand in dozens of wedges: its list starts with room
    // for several, rather than growing from one.
    if (of.pairs.capacity() == 0) of.pairs.reserve(kFirstPairs);
    of.pairs.push_back({{}, kUntested, id, k.trigger, false});
    MakeNear(of, last);
    Revisit(partner);
    return of.pairs[pairs_[id].inPartner];
}

void KeptWalks::SwapHeld(PartnerOf& of, uint32_t a, uint32_t b) {
    std::swap(of.pairs[a], of.pairs[b]);
    pairs_[of.pairs[a].pair].inPartner = a;
    pairs_[of.pairs[b].pair].inPartner = b;
}

void KeptWalks::MakeNear(PartnerOf& of, uint32_t at) {
    if (at < of.near) return;
    SwapHeld(of, at, of.near++);
}

void KeptWalks::MakeFar(PartnerOf& of, uint32_t at) {
    if (at >= of.near) return;
    SwapHeld(of, at, --of.near);
}

void KeptWalks::RemovePair(uint32_t id) {
    Pair& p = pairs_[id];
    if (HeldOf(p).touching && !p.ended) Tell(p, -1);
    PartnerOf& of = partnerOf_[p.partner];
    MakeFar(of, p.inPartner);
    SwapHeld(of, p.inPartner, static_cast<uint32_t>(of.pairs.size() - 1));
    of.pairs.pop_back();
    std::vector<uint32_t>& walk = kept_[keptAt_[p.trigger]].pairs;
    walk[p.inWalk] = walk.back();
    pairs_[walk.back()].inWalk = p.inWalk;
    walk.pop_back();
    freePairs_.push_back(id);
}

void KeptWalks::Revisit(uint32_t partner) {
    PartnerOf& of = partnerOf_[partner];
    if (of.revisitIn == update_) return;
    of.revisitIn = update_;
    revisit_.push_back(partner);
}

void KeptWalks::FetchRevisitsAhead(size_t i, const LargeArray<BoxGrid::Entry>& placed) const {
    const size_t count = revisit_.size();
    if (i + 2 * kFetchAhead < count) {
        const uint32_t slot = revisit_[i + 2 * kFetchAhead];
        FetchLines(&partnerOf_[slot], sizeof(PartnerOf));
        FetchLines(&placed[slot], sizeof(BoxGrid::Entry));
        FetchLines(&listings_[slot], sizeof(Listing));
    }
    if (i + kFetchAhead < count) {
        const PartnerOf& of = partnerOf_[revisit_[i + kFetchAhead]];
        if (of.near > 0) FetchLines(of.pairs.data(), of.near * sizeof(Held));
    }
}

void KeptWalks::SettleEnded() {
    for (const uint32_t id : ended_) {
        Pair& p = pairs_[id];
        p.ended = false;
        PartnerOf& of = partnerOf_[p.partner];
        Held& h = of.pairs[p.inPartner];
        h.touching = false;
        h.steady = kUntested;
        MakeNear(of, p.inPartner);
        Revisit(p.partner);
    }
    ended_.clear();
}

void KeptWalks::FollowChanges(const LargeArray<BoxGrid::Entry>& placed) {
    ++update_;
    changes_.clear();
    SettleEnded();
    for (const uint32_t slot : noted_) {
        Listing& listing = listings_[slot];
        if (listing.changedIn == update_) continue;  // told twice
        listing.changedIn = update_;
        if (IsKept(slot)) Drop(slot);
        const BoxGrid::Entry& now = placed[slot];
        PartnerOf& of = partnerOf_[slot];
        if (!MovedOnly(listing, now)) {
            ListAnew(slot, listing, now);
        } else if (of.near > 0 &&
                   !(of.reach >= 0 && (now.center - of.from).LengthSquared() <= of.reach * of.reach)) {
            Revisit(slot);
        }
    }
    noted_.clear();
}

void KeptWalks::ListAnew(uint32_t slot, Listing& listing, const BoxGrid::Entry& now) {
    // A collider still in the grid stays in the walks that would take it as a newcomer, and leaves
    // the others. A circle that only moved keeps its pairs' answers, each good as far as its steady
    // distance reaches from where it was tested; any other is tested there again as a newcomer (so
    // is one made in a destroyed one's slot: the old one's contacts ended with it).
    const bool held = now.index != BoxGrid::kLeftOut, moved = SameCircle(listing, now);
    std::vector<Held>& pairs = partnerOf_[slot].pairs;
    for (size_t i = pairs.size(); i-- > 0;) {
        const Kept& k = kept_[keptAt_[pairs[i].trigger]];
        if (!held || !Takes(k, now) || !BoxGrid::Meet(k.reach, now.box))
            RemovePair(pairs[i].pair);
        else if (!moved)
            pairs[i].steady = kUntested;
    }
    // Which pairs are near is told again from where it is listed now.
    partnerOf_[slot].near = static_cast<uint32_t>(pairs.size());
    if (!pairs.empty()) {
        partnerOf_[slot].listedIn = update_;
        Revisit(slot);
    }
    listing = ListingOf(now);
    listing.changedIn = update_;
    if (listing.held) newcomers_.push_back(slot);
}

void KeptWalks::Prepare(const BoxGrid& grid, const PairWalks& walks,
                        const LargeArray<BoxGrid::Entry>& placed) {
    for (size_t i = kept_.size(); i-- > 0;) {
        const Kept& k = kept_[i];
        if (walks.read[k.layer] != k.read || walks.shared[k.layer] != k.shared ||
            grid.StandsAlone(placed[k.trigger]) != k.alone)
            Drop(k.trigger);
    }
    for (const uint32_t slot : newcomers_) {
        // The walks that hold it already (it was listed anew where it stood in them) are passed over.
        if (++mark_ == 0) {  // after four billion newcomers, an old mark could pass for this one
            for (Kept& k : kept_) k.mark = 0;
            mark_ = 1;
        }
        for (const Held& h : partnerOf_[slot].pairs) kept_[keptAt_[h.trigger]].mark = mark_;
        const BoxGrid::Entry& o = placed[slot];
        for (uint32_t at = 0; at < kept_.size(); ++at) {
            const Kept& k = kept_[at];
            if (k.mark != mark_ && slot != k.trigger && Takes(k, o) && BoxGrid::Meet(k.reach, o.box))
                AddPair(at, slot);
        }
    }
    newcomers_.clear();
}

void KeptWalks::EndUpdate(const LargeArray<BoxGrid::Entry>& placed, float cellSize) {
    const bool many = std::exchange(manyMet_, false);
    if (following_) {
        // Nothing is kept, nor about to be: the changes cost nothing more to follow.
        following_ = many || !kept_.empty();
        return;
    }
    if (!many) return;
    // From now on every change is told: the colliders are listed as they stand.
    following_ = true;
    if (skin_ == 0) skin_ = kSkinOfCell * cellSize;
    for (size_t slot = 0; slot < placed.size(); ++slot) listings_[slot] = ListingOf(placed[slot]);
}

void KeptWalks::Drop(uint32_t trigger) {
    const uint32_t at = keptAt_[trigger];
    std::vector<uint32_t>& pairs = kept_[at].pairs;
    while (!pairs.empty()) RemovePair(pairs.back());
    spare_.push_back(std::move(pairs));
    if (at + 1 != kept_.size()) {
        kept_[at] = std::move(kept_.back());
        keptAt_[kept_[at].trigger] = at;
    }
    kept_.pop_back();
    keptAt_[trigger] = kNotKept;
}

}  // namespace engine
