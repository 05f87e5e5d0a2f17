#include "engine/physics/kept_walks.h"

#include <cmath>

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

KeptWalks::Listing KeptWalks::ListingOf(const BoxGrid::Entry& e, uint32_t stamp) {
    return {e.serial, e.center, e.radius, stamp, 0, e.layer, e.trigger, e.index != BoxGrid::kLeftOut};
}

bool KeptWalks::MovedOnly(const Listing& was, const BoxGrid::Entry& now) const {
    const float half = skin_ / 2;
    return was.held && now.index != BoxGrid::kLeftOut && was.serial == now.serial && was.layer == now.layer &&
           was.trigger == now.trigger && now.radius >= 0 && was.radius == now.radius &&
           std::abs(now.center.x - was.anchor.x) <= half && std::abs(now.center.y - was.anchor.y) <= half;
}

Rect KeptWalks::ReachOf(const Rect& box) const {
    return box.Expanded(skin_ + RoundingRoom(SizeOf(box) + skin_));
}

float KeptWalks::BoxGap(const Rect& a, const Rect& b) {
    const float gap =
        std::max({b.Left() - a.Right(), a.Left() - b.Right(), b.Bottom() - a.Top(), a.Bottom() - b.Top()});
    return std::max(0.0f, gap - RoundingRoom(std::max(SizeOf(a), SizeOf(b))));
}

void KeptWalks::FollowChanges(const LargeArray<BoxGrid::Entry>& placed) {
    ++update_;
    for (const uint32_t slot : changes_) {
        Listing& listing = listings_[slot];
        if (listing.changedIn == update_) continue;  // told twice
        listing.changedIn = update_;
        if (IsKept(slot)) Drop(slot);
        const BoxGrid::Entry& now = placed[slot];
        if (!MovedOnly(listing, now)) {
            listing = ListingOf(now, listing.stamp + 1);
            listing.changedIn = update_;
            if (listing.held) newcomers_.push_back(slot);
        }
        standing_[slot] = {now.center, listing.stamp};
    }
    changes_.clear();
}

void KeptWalks::Prepare(const BoxGrid& grid, const PairWalks& walks,
                        const LargeArray<BoxGrid::Entry>& placed) {
    for (size_t i = kept_.size(); i-- > 0;) {
        const Kept& k = kept_[i];
        if (walks.read[k.layer] != k.read || walks.shared[k.layer] != k.shared ||
            grid.StandsAlone(placed[k.trigger].box) != k.alone)
            Drop(k.trigger);
    }
    for (Kept& k : kept_) {
        for (const uint32_t slot : newcomers_) {
            const BoxGrid::Entry& o = placed[slot];
            if (slot != k.trigger && Takes(k, o) && BoxGrid::Meet(k.reach, o.box))
                k.partners.push_back({o.serial, slot, listings_[slot].stamp});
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
    for (size_t slot = 0; slot < placed.size(); ++slot) {
        listings_[slot] = ListingOf(placed[slot], listings_[slot].stamp + 1);
        standing_[slot] = {placed[slot].center, listings_[slot].stamp};
    }
}

void KeptWalks::Drop(uint32_t trigger) {
    const uint32_t at = keptAt_[trigger];
    kept_[at].partners.clear();
    spare_.push_back(std::move(kept_[at].partners));
    if (at + 1 != kept_.size()) {
        kept_[at] = std::move(kept_.back());
        keptAt_[kept_[at].trigger] = at;
    }
    kept_.pop_back();
    keptAt_[trigger] = kNotKept;
}

}  // namespace engine
