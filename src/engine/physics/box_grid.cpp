#include "engine/physics/box_grid.h"

#include <cmath>
#include <x86intrin.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

namespace {

// Cells of twice the median box: most boxes stand in one cell.
constexpr float kCellsPerMedianBox = 2;
// At most this many cells an entry overall (so a few far-flung colliders cannot make the grid huge).
constexpr size_t kCellsPerEntry = 2;
constexpr size_t kFewestCells = 16;
// Each layer has cells of its own; beyond this many layers the cells grow instead, so that the
// cells of all layers together stay within the same bound.
constexpr size_t kLayersAtFullCells = 8;
// A fraction that a walk along a segment never reaches: the edge ahead on an axis it does not move on.
constexpr float kNever = 1e30f;
// How many entries ahead a build fetches the place that it writes next: writing one takes little,
// so far enough ahead for a fetch from memory to arrive in time. The bucket's cursor, which names
// that place, is fetched as far ahead again.
constexpr size_t kFetchAhead = 32;
// How many entries after finding a bucket the count counts it, its count fetched meanwhile.
constexpr size_t kCountBehind = 16;

// Makes a build's counts, kept two places on, into starts one place on; with `spares`, it first
// gives one bucket in `spareEvery` one more place at its end. Gives the number of places in cells:
// the `placed` counted, and the spares.
size_t SumCounts(std::vector<uint32_t>& starts, size_t placed, bool spares, size_t spareEvery) {
    for (size_t bucket = spareEvery - 1; spares && bucket + 2 < starts.size(); bucket += spareEvery) {
        ++starts[bucket + 2];
        ++placed;
    }
    for (size_t cell = 1; cell < starts.size(); ++cell) starts[cell] += starts[cell - 1];
    return placed;
}

}  // namespace

bool BoxGrid::ClipToGrid(Vec2 a, Vec2 d, float& t0, float& t1) const {
    Rect bounds = Bounds();
    const float lo[2] = {bounds.Left(), bounds.Bottom()}, hi[2] = {bounds.Right(), bounds.Top()};
    const float from[2] = {a.x, a.y}, delta[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (delta[axis] == 0) {
            if (from[axis] < lo[axis] || from[axis] > hi[axis]) return false;
            continue;
        }
        float ta = (lo[axis] - from[axis]) / delta[axis], tb = (hi[axis] - from[axis]) / delta[axis];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// The fraction of the segment (from `from` along `delta`, on one axis) at which it crosses the
// edge of cell `c` that lies ahead.
float BoxGrid::NextEdge(float origin, int c, int step, float from, float delta) const {
    if (delta == 0) return kNever;
    float next = origin + static_cast<float>(c + (step > 0 ? 1 : 0)) * cell_;
    return (next - from) / delta;
}

BoxGrid::SegmentWalk BoxGrid::StartWalk(Vec2 a, Vec2 d, float t0) const {
    Vec2 start = a + d * t0;
    SegmentWalk walk;
    walk.cx = CellX(start.x);
    walk.cy = CellY(start.y);
    walk.stepX = d.x > 0 ? 1 : -1;
    walk.stepY = d.y > 0 ? 1 : -1;
    walk.tx = NextEdge(originX_, walk.cx, walk.stepX, a.x, d.x);
    walk.ty = NextEdge(originY_, walk.cy, walk.stepY, a.y, d.y);
    walk.dtx = d.x == 0 ? kNever : cell_ / std::abs(d.x);
    walk.dty = d.y == 0 ? kNever : cell_ / std::abs(d.y);
    return walk;
}

void BoxGrid::ChooseCells() {
    const Rect& bounds = gatheredBounds_;
    auto middle = extents_.begin() + static_cast<std::ptrdiff_t>(extents_.size() / 2);
    std::nth_element(extents_.begin(), middle, extents_.end());
    float span = std::max(bounds.w, bounds.h);
    cell_ = *middle * kCellsPerMedianBox;
    // Points and tiny boxes: as many cells as entries over the field.
    if (!(cell_ > 0)) cell_ = span / std::sqrt(static_cast<float>(gathered_));
    if (!(cell_ > 0) || !std::isfinite(cell_)) cell_ = 1;
    size_t most = std::max(kFewestCells, gathered_ * kCellsPerEntry);
    double layerShare = static_cast<double>(kLayersAtFullCells) /
                        static_cast<double>(std::max(kLayersAtFullCells, static_cast<size_t>(groups_)));
    while (true) {
        double cols = std::floor(bounds.w / cell_) + 1, rows = std::floor(bounds.h / cell_) + 1;
        if (cols * rows <= static_cast<double>(most) * layerShare) {
            cols_ = static_cast<int>(cols);
            rows_ = static_cast<int>(rows);
            perCell_ = 1 / cell_;
            return;
        }
        cell_ *= 2;
    }
}

void BoxGrid::ChooseGroups(uint32_t present) {
    groups_ = 0;
    layersPresent_ = present;
    for (int layer = 0; layer < 32; ++layer) {
        if (!(present >> layer & 1u)) continue;
        groupOf_[layer] = static_cast<uint8_t>(groups_);
        groupLayer_[groups_++] = static_cast<uint8_t>(layer);
    }
}

void BoxGrid::Build(std::span<const Entry> entries, bool spares) {
    oversize_.clear();
    cols_ = rows_ = 0;
    groups_ = 0;
    layersPresent_ = 0;
    holes_ = 0;
    placesKnown_ = false;
    if (gathered_ == 0) {
        // No cells at all: the edits that follow read the starts too.
        entries_.clear();
        starts_.clear();
        return;
    }
    FitCells();
    Place(entries, CountCells(entries, spares));
    if (spares) {
        LeaveSpares();
        LearnPlaces(entries);
    }
    // The placing moved each bucket's start on to its end, which is the next one's start.
    starts_.pop_back();
}

void BoxGrid::FitCells() {
    originX_ = gatheredBounds_.Left();
    originY_ = gatheredBounds_.Bottom();
    ChooseGroups(gatheredLayers_);
    ChooseCells();
    cellCount_ = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
}

// Finds the cells of each entry (or puts it aside) and counts each layer's entries of each cell,
// then makes the counts into starts, one place on (each bucket's start at the next one's, where the
// placing moves it on from); gives the number of places in cells. Each entry's bucket is kept for
// the placing when it stands in one cell, as nearly all do.
size_t BoxGrid::CountCells(std::span<const Entry> entries, bool spares) {
    // Counted two places on: the starts that the sums make then stand one place on.
    starts_.assign(static_cast<size_t>(groups_) * cellCount_ + 2, 0);
    entryBuckets_.resize(entries.size());
    uint32_t* const buckets = entryBuckets_.data();
    uint32_t* const counts = starts_.data() + 2;
    size_t placed = 0;
    // A large grid's counts lie all over its starts, beyond the core's own cache: each is fetched
    // as its entry's cell is found and counted a few entries later, so that the counts wait for
    // many fetches at once rather than for one after another.
    auto countBehind = [&](size_t i) {
        if (i < kCountBehind) return;
        if (const uint32_t bucket = buckets[i - kCountBehind]; bucket < kSeveralBuckets) ++counts[bucket];
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        countBehind(i);
        const Entry& e = entries[i];
        if (e.index == kLeftOut) {
            buckets[i] = kAsideBucket;  // which the placing passes over
            continue;
        }
        // As SpanOf places it, written out: only so does the compiler keep the grid's fields in
        // registers over the loop (a call, even inlined, cost the count a seventh more).
        Span s{CellX(e.box.Left()), CellY(e.box.Bottom()), CellX(e.box.Right()), CellY(e.box.Top())};
        s.x1 = std::max(s.x0, s.x1 - 1);
        s.y1 = std::max(s.y0, s.y1 - 1);
        if (TooWide(s)) {
            oversize_.push_back(e);
            oversize_.back().single = false;
            buckets[i] = kAsideBucket;
        } else if (s.Single()) {
            const uint32_t bucket = static_cast<uint32_t>(BucketIndex(groupOf_[e.layer], s.x0, s.y0));
            __builtin_prefetch(&counts[bucket], 1);
            ++placed;
            buckets[i] = bucket;
        } else {
            int group = groupOf_[e.layer];
            for (int cy = s.y0; cy <= s.y1; ++cy)
                for (int cx = s.x0; cx <= s.x1; ++cx) ++counts[BucketIndex(group, cx, cy)];
            placed += static_cast<size_t>((s.x1 - s.x0 + 1) * (s.y1 - s.y0 + 1));
            buckets[i] = kSeveralBuckets;
        }
    }
    // The last few found.
    for (size_t i = entries.size(); i < entries.size() + kCountBehind; ++i) countBehind(i);
    return SumCounts(starts_, placed, spares, kSpareEvery);
}

BoxGrid::Where BoxGrid::WhereOf(const Entry& e, const Span& s) const {
    Where w{0, 0, 0, Where::kAside, e.layer, e.trigger};
    if (s.x0 < 0) return w;
    w.bucket = static_cast<uint32_t>(BucketIndex(groupOf_[e.layer], s.x0, s.y0));
    w.cols = static_cast<uint8_t>(s.x1 - s.x0 + 1);
    w.rows = static_cast<uint8_t>(s.y1 - s.y0 + 1);
    w.state = Where::kInCells;
    return w;
}

void BoxGrid::Place(std::span<const Entry> entries, size_t placed) {
    // Every entry is written below: kept from the last build, the old ones are not cleared first.
    entries_.resize(placed);
    // Each bucket's next place, kept one on in the starts.
    uint32_t* cursor = starts_.data() + 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + 2 * kFetchAhead < entries.size()) FetchCursor(entryBuckets_[i + 2 * kFetchAhead]);
        if (i + kFetchAhead < entries.size()) FetchPlace(entryBuckets_[i + kFetchAhead]);
        uint32_t bucket = entryBuckets_[i];
        if (bucket == kAsideBucket) continue;
        if (bucket != kSeveralBuckets) {
            Entry& placedEntry = entries_[cursor[bucket]++];
            placedEntry = entries[i];
            placedEntry.single = true;
            continue;
        }
        // One that stands in several cells: its span again, as the count found it.
        Span s = SpanOf(entries[i].box);
        int group = groupOf_[entries[i].layer];
        for (int cy = s.y0; cy <= s.y1; ++cy)
            for (int cx = s.x0; cx <= s.x1; ++cx) {
                Entry& placedEntry = entries_[cursor[BucketIndex(group, cx, cy)]++];
                placedEntry = entries[i];
                placedEntry.single = false;
            }
    }
}

// The count found each entry's cells: the bucket of one that stands in one cell, a mark for one
// aside or in several, whose span is found again.
void BoxGrid::LearnPlacesOld(std::span<const Entry> entries) {
    where_.assign(where_.size(), {});
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.index == kLeftOut) continue;
        if (e.index >= where_.size()) where_.resize(e.index + 1);
        const uint32_t bucket = entryBuckets_[i];
        where_[e.index] = bucket < kSeveralBuckets ? Where{bucket, 1, 1, Where::kInCells, e.layer, e.trigger}
                                                   : WhereOf(e, SpanOf(e.box));
    }
    placesKnown_ = true;
}

void BoxGrid::LearnPlacesNew(std::span<const Entry> entries) {
    where_.assign(std::max(where_.size(), entries.size()), {});
    Where* where = where_.data();
    size_t held = where_.size();
    const uint32_t* const buckets = entryBuckets_.data();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.index == kLeftOut) continue;
        if (e.index >= held) {
            where_.resize(e.index + 1);
            where = where_.data();
            held = where_.size();
        }
        Where& w = where[e.index];
        if (const uint32_t bucket = buckets[i]; bucket < kSeveralBuckets) {
            w.bucket = bucket;
            w.cols = w.rows = 1;
            w.state = Where::kInCells;
            w.layer = e.layer;
            w.trigger = e.trigger;
        } else {
            w = WhereOf(e, SpanOf(e.box));
        }
    }
    placesKnown_ = true;
}

namespace {
struct Sums { std::vector<uint64_t> ticks[2]; };
Sums g_sums;
void Say() {
    for (int k = 0; k < 2; ++k) { auto v = g_sums.ticks[k]; if (v.empty()) continue; std::sort(v.begin(), v.end()); double sum = 0; for (auto t : v) sum += t; std::fprintf(stderr, "pick %s n %zu mean %.0f median %llu q1 %llu q3 %llu\n", k ? "new" : "old", v.size(), sum / v.size(), (unsigned long long)v[v.size()/2], (unsigned long long)v[v.size()/4], (unsigned long long)v[v.size()*3/4]); }
}
}
void BoxGrid::LearnPlaces(std::span<const Entry> entries) {
    static const bool on = std::getenv("PROBE_LEARN") != nullptr;
    if (!on) { LearnPlacesNew(entries); return; }
    static uint64_t x = 88172645463325252ull; x ^= x << 13; x ^= x >> 7; x ^= x << 17;
    static const bool swap = std::getenv("PROBE_SWAP") != nullptr;
    const bool pickNew = ((x >> 33) & 1) != swap;
    const uint64_t t0 = __rdtsc();
    if (pickNew) LearnPlacesNew(entries); else LearnPlacesOld(entries);
    g_sums.ticks[pickNew].push_back(__rdtsc() - t0);
    if ((g_sums.ticks[0].size() + g_sums.ticks[1].size()) % 100 == 0) Say();
}

void BoxGrid::SortByRow(std::vector<Entry>& entries, std::vector<Entry>& scratch) {
    if (rows_ <= 1 || entries.size() < 2) return;
    rowStarts_.assign(static_cast<size_t>(rows_) + 1, 0);
    for (const Entry& e : entries) ++rowStarts_[static_cast<size_t>(CellY(e.box.Bottom())) + 1];
    for (size_t row = 1; row < rowStarts_.size(); ++row) rowStarts_[row] += rowStarts_[row - 1];
    scratch.resize(entries.size());
    for (const Entry& e : entries) scratch[rowStarts_[static_cast<size_t>(CellY(e.box.Bottom()))]++] = e;
    entries.swap(scratch);
}

// The places of a crowd's cells lie all over: the walk fetches an entry's first place a few
// entries ahead, where each write would wait for its own, and the bucket's cursor that names it
// before that.
void BoxGrid::FetchCursor(uint32_t bucket) const {
    if (bucket < kSeveralBuckets) __builtin_prefetch(&starts_[bucket + 1]);
}

void BoxGrid::FetchPlace(uint32_t bucket) const {
    if (bucket >= kSeveralBuckets) return;
    uint32_t at = starts_[bucket + 1];
    if (at >= entries_.size()) return;
    // An entry does not divide a cache line evenly: half of them end in the line after their start.
    const char* place = reinterpret_cast<const char*>(&entries_[at]);
    __builtin_prefetch(place, 1);
    __builtin_prefetch(place + sizeof(Entry) - 1, 1);
}

}  // namespace engine
