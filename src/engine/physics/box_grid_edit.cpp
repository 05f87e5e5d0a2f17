// The grid's edits between builds: entries written over where they stand, taken out (leaving a
// hole) and put in (filling the nearest hole).
#include <limits>

#include "engine/physics/box_grid.h"

namespace engine {

namespace {

// How many buckets either way an entry put in looks for a hole: past the build's spares (one
// bucket in kSpareEvery has one), so that it finds one while they last.
constexpr size_t kHoleSearch = 64;

}  // namespace

BoxGrid::Entry BoxGrid::Hole() {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    Entry hole;
    hole.box = {kNaN, kNaN, kNaN, kNaN};
    hole.index = kHole;
    return hole;
}

void BoxGrid::KnowPlaces() {
    if (placesKnown_) return;
    placesKnown_ = true;
    where_.assign(where_.size(), {});
    auto record = [&](const Entry& e) {
        if (e.index >= where_.size()) where_.resize(e.index + 1);
        where_[e.index] = WhereOf(e, SpanOf(e.box));
    };
    for (const Entry& e : oversize_) record(e);
    // An entry that spans several cells is met in each: its first records it.
    for (size_t bucket = 0; bucket + 1 < starts_.size(); ++bucket)
        for (uint32_t place = starts_[bucket]; place < starts_[bucket + 1]; ++place) {
            const Entry& e = entries_[place];
            if (e.index != kHole && (e.single || WhereOf(e, SpanOf(e.box)).bucket == bucket)) record(e);
        }
}

BoxGrid::Held BoxGrid::HeldOf(uint32_t index) {
    KnowPlaces();
    if (index >= where_.size() || where_[index].state == Where::kNowhere) return {};
    return {true, where_[index].layer, where_[index].trigger};
}

void BoxGrid::LeaveSpares() {
    // The placing left each bucket's next place one on in the starts: a spare bucket's last.
    for (size_t bucket = kSpareEvery - 1; bucket + 2 < starts_.size(); bucket += kSpareEvery) {
        entries_[starts_[bucket + 1]++] = Hole();
        ++holes_;
    }
}

bool BoxGrid::Holds(const Rect& box) const {
    Rect bounds = Bounds();
    return box.Left() >= bounds.Left() && box.Bottom() >= bounds.Bottom() && box.Right() <= bounds.Right() &&
           box.Top() <= bounds.Top();
}

BoxGrid::Entry* BoxGrid::Find(size_t bucket, uint32_t index) {
    for (uint32_t place = starts_[bucket]; place < starts_[bucket + 1]; ++place)
        if (entries_[place].index == index) return &entries_[place];
    return nullptr;
}

// A hole in a bucket further on moves back bucket by bucket: each bucket between gives its first
// entry to the hole and so ends one place later. One before moves forward the same way.
bool BoxGrid::OpenPlace(size_t bucket, uint32_t& place) {
    if (Entry* hole = Find(bucket, kHole)) {
        place = static_cast<uint32_t>(hole - entries_.data());
        return true;
    }
    size_t buckets = starts_.size() - 1;
    for (size_t d = 1; d <= kHoleSearch; ++d) {
        if (bucket + d < buckets) {
            if (Entry* hole = Find(bucket + d, kHole)) {
                uint32_t at = static_cast<uint32_t>(hole - entries_.data());
                for (size_t j = bucket + d; j > bucket; --j) {
                    uint32_t first = starts_[j];
                    entries_[at] = entries_[first];
                    at = first;
                    starts_[j] = first + 1;
                }
                place = at;
                return true;
            }
        }
        if (bucket >= d) {
            if (Entry* hole = Find(bucket - d, kHole)) {
                uint32_t at = static_cast<uint32_t>(hole - entries_.data());
                for (size_t j = bucket - d + 1; j <= bucket; ++j) {
                    uint32_t last = starts_[j] - 1;
                    entries_[at] = entries_[last];
                    at = last;
                    starts_[j] = last;
                }
                place = at;
                return true;
            }
        }
    }
    return false;
}

BoxGrid::Rewrite BoxGrid::RewriteOrTakeOut(const Entry& e) {
    KnowPlaces();
    if (e.index >= where_.size() || where_[e.index].state == Where::kNowhere) return Rewrite::TakenOut;
    const Where was = where_[e.index];
    Span s = SpanOf(e.box);
    bool inCells = s.x0 >= 0;
    bool fits = inCells ? (layersPresent_ >> e.layer & 1u) && Holds(e.box) : true;
    Where now = WhereOf(e, s);
    if (!fits || !now.SameCells(was)) return Remove(e.index) ? Rewrite::TakenOut : Rewrite::Failed;
    where_[e.index] = now;
    if (!inCells) {
        for (Entry& aside : oversize_)
            if (aside.index == e.index) {
                aside = e;
                aside.single = false;
                return Rewrite::InPlace;
            }
        return Rewrite::Failed;
    }
    for (uint32_t row = 0; row < was.rows; ++row)
        for (uint32_t col = 0; col < was.cols; ++col) {
            Entry* placed = Find(was.bucket + row * static_cast<size_t>(cols_) + col, e.index);
            if (!placed) return Rewrite::Failed;
            *placed = e;
            placed->single = s.Single();
        }
    return Rewrite::InPlace;
}

bool BoxGrid::Remove(uint32_t index) {
    KnowPlaces();
    if (index >= where_.size()) return true;
    Where& was = where_[index];
    if (was.state == Where::kAside) {
        for (Entry& aside : oversize_)
            if (aside.index == index) {
                aside = oversize_.back();
                oversize_.pop_back();
                was = {};
                return true;
            }
        return false;
    }
    for (uint32_t row = 0; was.state == Where::kInCells && row < was.rows; ++row)
        for (uint32_t col = 0; col < was.cols; ++col) {
            Entry* placed = Find(was.bucket + row * static_cast<size_t>(cols_) + col, index);
            if (!placed) return false;
            *placed = Hole();
            ++holes_;
        }
    was = {};
    return true;
}

bool BoxGrid::Insert(const Entry& e) {
    KnowPlaces();
    if (cols_ == 0) return false;
    if (e.index >= where_.size()) where_.resize(e.index + 1);
    Span s = SpanOf(e.box);
    // Aside, it is met as a wide box is, and it does not stand alone (StandsAlone): of its pairs
    // with triggers, the one in the lower slot tells, either way round.
    const bool meetsNoCell = !(layersPresent_ >> e.layer & 1u) || !Meet(e.box, Bounds());
    if (s.x0 < 0 || meetsNoCell) {
        oversize_.push_back(e);
        oversize_.back().single = false;
        where_[e.index] = WhereOf(e, {-1, 0, 0, 0});
        return true;
    }
    if (!Holds(e.box)) return false;
    Where w = WhereOf(e, s);
    for (uint32_t row = 0; row < w.rows; ++row)
        for (uint32_t col = 0; col < w.cols; ++col) {
            uint32_t place = 0;
            if (!OpenPlace(w.bucket + row * static_cast<size_t>(cols_) + col, place)) return false;
            entries_[place] = e;
            entries_[place].single = s.Single();
            --holes_;
        }
    where_[e.index] = w;
    return true;
}

}  // namespace engine
