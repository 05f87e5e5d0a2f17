// The grid's edits between builds: entries written over where they stand, taken out (leaving a
// hole) and put in (filling the nearest hole).
#include <limits>

#include "engine/physics/box_grid.h"

namespace engine {

namespace {

// How many buckets either way an entry put in looks for a hole: past eight of the build's spares
// (one bucket in 32 has one). A cell that takes a newcomer again and again (the hero's shots, one
// volley after another) uses up the spares near it between two builds, and the nearest hole then
// lies a hundred buckets off and more; a search this far costs a few thousand instructions where a
// search that gives up costs a build.
constexpr size_t kHoleSearch = 256;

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
    // One that the cells cannot hold whole (outside the bounds or across their edge, or on a layer
    // without cells) does not stand alone (StandsAlone).
    if (s.x0 < 0 || !(layersPresent_ >> e.layer & 1u) || !Holds(e.box)) {
        SetAside(e);
        return true;
    }
    Where w = WhereOf(e, s);
    for (uint32_t row = 0; row < w.rows; ++row)
        for (uint32_t col = 0; col < w.cols; ++col) {
            uint32_t place = 0;
            if (!OpenPlace(w.bucket + row * static_cast<size_t>(cols_) + col, place)) {
                // One that stands in several cells never stands alone, so it may stand aside as well;
                // one in a single cell would change how its pairs are told.
                if (s.Single()) return false;
                TakeOutFirstCells(e.index, w, row * w.cols + col);
                SetAside(e);
                return true;
            }
            entries_[place] = e;
            entries_[place].single = s.Single();
            --holes_;
        }
    where_[e.index] = w;
    return true;
}

// Aside, it is met as a wide box is until the next build: of its pairs with triggers, the one in
// the lower slot tells, either way round.
void BoxGrid::SetAside(const Entry& e) {
    oversize_.push_back(e);
    oversize_.back().single = false;
    where_[e.index] = WhereOf(e, {-1, 0, 0, 0});
}

// Leaves holes where an entry put in took the first `cells` of its cells, row by row.
void BoxGrid::TakeOutFirstCells(uint32_t index, const Where& w, uint32_t cells) {
    for (uint32_t cell = 0; cell < cells; ++cell) {
        const uint32_t row = cell / w.cols, col = cell % w.cols;
        if (Entry* placed = Find(w.bucket + row * static_cast<size_t>(cols_) + col, index)) {
            *placed = Hole();
            ++holes_;
        }
    }
}

}  // namespace engine
