// The broad phase of PhysicsWorld: the boxes of the enabled colliders binned into a uniform grid
// that is built anew from all of them at once, or edited where it stands when only a few changed
// since (see RewriteOrTakeOut). A build reads the boxes in order and writes each
// into the cells it covers, so it costs in proportion to the number of colliders, and what a visit
// reads (the boxes of a few cells, stored in the cells) lies together in memory. The cells are
// sized from the boxes themselves (twice the median box), so worlds in pixels and in units alike
// get a few boxes a cell; a box that would cover too many cells (a wall, the whole field) is kept
// aside, and every visit meets it. Each layer keeps cells of its own, so a visit that asks for some
// layers never reads the boxes of the others (a crowd on one layer costs nothing to the triggers of
// a layer that ignores it).
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vec2.h"
#include "engine/physics/large_array.h"

namespace engine {

class BoxGrid {
public:
    // What the pair walk needs of a collider, so that it reads the cells alone.
    struct Entry {
        Rect box;
        Vec2 center;         // of a circle
        float radius = -1;   // of a circle; negative for any other shape
        uint32_t index = 0;  // the collider's slot
        uint32_t generation = 0;
        uint8_t layer = 0;
        bool trigger = false;
        bool upright = false;  // an unturned box, which is its own box
        bool single = false;   // set in the grid's own copies: it stands in one cell alone
        uint64_t serial = 0;
    };

    // An entry that a build passes over: a collider that the grid is not to hold (switched off,
    // or gone), among a list of them all.
    static constexpr uint32_t kLeftOut = UINT32_MAX - 1;

    // Before a build, the caller hands Gather each entry that the grid is to hold, in the order of
    // the list it builds from, `count` of them: the grid takes what it must know before it places
    // any (the union of their boxes, the first box, then each box joined in turn, the first too;
    // the layers they stand on; the sizes of some), which saves a walk over them.
    void StartGathering(size_t count) {
        gathered_ = 0;
        gatheredLayers_ = 0;
        extents_.clear();
        sampleStride_ = std::max<size_t>(1, count / kSizeSamples);
        untilSample_ = 1;
    }
    void Gather(const Entry& e) {
        if (gathered_++ == 0) gatheredBounds_ = e.box;
        gatheredBounds_ = Rect::Union(gatheredBounds_, e.box);
        gatheredLayers_ |= 1u << e.layer;
        if (--untilSample_ == 0) {
            extents_.push_back(std::max(e.box.w, e.box.h));
            untilSample_ = sampleStride_;
        }
    }
    // Replaces what the grid holds with the entries gathered, of these (the others kLeftOut). With
    // `spares`, it leaves holes for the edits that may follow (a world whose colliders all move
    // every step is built every step, and needs none).
    void Build(std::span<const Entry> entries, bool spares);

    // Calls visit(entry) once for every entry on one of `layers` (bits) whose box meets `box`
    // (boxes that share an edge meet).
    template <typename F>
    void Visit(const Rect& box, uint32_t layers, F&& visit) const {
        for (const Entry& e : oversize_)
            if (OnLayers(e, layers) && Meet(e.box, box)) visit(e);
        if (cols_ == 0 || !Meet(box, Bounds())) return;
        // An entry stands in the cells from its own lower left one to one short of its upper
        // right one (so most stand in one cell): those one cell below and left of the box count.
        int x0 = std::max(CellX(box.Left()) - 1, 0), x1 = CellX(box.Right());
        int y0 = std::max(CellY(box.Bottom()) - 1, 0), y1 = CellY(box.Top());
        for (int group = 0; group < groups_; ++group) {
            if (!GroupOn(group, layers)) continue;
            for (int cy = y0; cy <= y1; ++cy) {
                for (int cx = x0; cx <= x1; ++cx) {
                    for (const Entry& e : Cell(group, cx, cy))
                        if (Meet(e.box, box) && FirstHere(e, cx, cy, x0, y0)) visit(e);
                }
            }
        }
    }

    // Calls visit(entry) once for every other entry on one of `layers` (bits) whose box meets the
    // box of `self`, a trigger of the grid, except that of two triggers whose layers share their
    // pairs (`self`'s layer and one of `shared`) only one is told of the other: so that a walk over
    // every trigger meets each pair once. Of two such triggers that stand in one cell each, the one
    // in the lower cell (by row, then column) tells, which lets it pass over the cells behind it;
    // of any other two, or two in one cell, the one in the lower slot. A trigger on a layer that
    // does not share is always told: that layer's triggers leave the pair to this walk.
    template <typename F>
    void VisitPartners(const Entry& self, uint32_t layers, uint32_t shared, F&& visit) const {
        const Rect& box = self.box;
        bool inGrid = cols_ > 0 && Meet(box, Bounds());
        int ownX = CellX(box.Left()), ownY = CellY(box.Bottom());
        int x0 = std::max(ownX - 1, 0), x1 = CellX(box.Right());
        int y0 = std::max(ownY - 1, 0), y1 = CellY(box.Top());
        bool single = StandsAlone(self);
        auto partner = [&](const Entry& e) {
            if (e.trigger && e.index <= self.index && !(e.single && single) && OnLayers(e, shared)) return;
            visit(e);
        };
        for (const Entry& e : oversize_)
            if (e.index != self.index && OnLayers(e, layers) && Meet(e.box, box)) partner(e);
        if (!inGrid) return;
        for (int group = 0; group < groups_; ++group) {
            if (!GroupOn(group, layers)) continue;
            bool alone = single && GroupOn(group, shared);
            for (int cy = y0; cy <= y1; ++cy) {
                for (int cx = x0; cx <= x1; ++cx) {
                    // A lone trigger passes over the lone triggers of the cells behind it, which
                    // tell it, and those of its own cell in lower slots.
                    bool behind = cy < ownY || (cy == ownY && cx < ownX);
                    bool own = cx == ownX && cy == ownY;
                    for (const Entry& e : Cell(group, cx, cy)) {
                        if (alone && e.single && e.trigger && (behind || (own && e.index <= self.index)))
                            continue;
                        if (e.index == self.index || !Meet(e.box, box) || !FirstHere(e, cx, cy, x0, y0))
                            continue;
                        partner(e);
                    }
                }
            }
        }
    }

    // Whether an entry stands in one cell alone, as the build places it: in its lower left cell
    // when it reaches at most one further, within the bounds, on a layer that has cells (one put in
    // outside the bounds, across their edge or on a layer that has none stands aside). Of two
    // triggers that share their pair, where either does not, the one in the lower slot tells the
    // other. Asked for each trigger of every walk, it is compiled in.
    [[gnu::always_inline]] bool StandsAlone(const Entry& e) const {
        const Rect& box = e.box;
        return cols_ > 0 && (layersPresent_ >> e.layer & 1u) && Holds(box) &&
               CellX(box.Right()) - CellX(box.Left()) <= 1 && CellY(box.Top()) - CellY(box.Bottom()) <= 1;
    }

    // Changes between builds, for a step in which some colliders moved, came or went: the grid
    // keeps its cells and bounds, and each entry is taken out of its cells or put into them where
    // it stands. An entry taken out leaves a hole (a box that meets nothing) that a later one
    // put nearby fills, and a build leaves a few holes spread over the cells for newcomers. Which
    // place an entry takes within its cell changes nothing that a walk finds, only its order.
    enum class Rewrite : uint8_t {
        InPlace,   // it stands in the cells it stood in, written over there
        TakenOut,  // it was taken out of its old cells (if it stood in any): Insert it afterwards
        Failed,    // the grid does not hold it as expected: build anew
    };
    // What the grid holds of a collider, by its slot: whether it holds it, and on which layer and
    // as a trigger or not.
    struct Held {
        bool held = false;
        uint8_t layer = 0;
        bool trigger = false;
    };
    Held HeldOf(uint32_t index);
    // Writes the collider's entry over the one it had when it stands in the same cells, else
    // takes the old one out. Insert every entry taken out only after all the rewrites, so that
    // their holes are there to be filled.
    Rewrite RewriteOrTakeOut(const Entry& e);
    // Takes the collider's entry out, if it had one. False when the grid does not hold it as
    // its record says (a build is needed).
    bool Remove(uint32_t index);
    // Puts the entry into its cells, or aside where the cells cannot hold it whole: outside the
    // grid's bounds or across their edge, or on a layer that has no cells (a shot flying off the
    // field, or the first of its kind since the build), or, standing in several cells, where one of
    // them has no hole near. False when the grid cannot take it without a build: it stands in one
    // cell, and no hole is near.
    bool Insert(const Entry& e);
    // Whether a build would serve better: too many holes for the walks to pass over.
    bool WornOut() const { return holes_ * kMostHolesShare > entries_.size(); }

    // Puts entries of this grid in the order of the rows that their lower edges stand in, keeping
    // the order within a row: visits of one entry after another then read the same few rows of
    // cells in turn, which stay in the cache, rather than cells anywhere.
    void SortByRow(std::vector<Entry>& entries, std::vector<Entry>& scratch);

    // The side of the cells (of the last build).
    float CellSize() const { return cell_; }

    // The entries that stand outside the cells; a walk along a segment does not see them.
    std::span<const Entry> Oversize() const { return oversize_; }

    // Calls each(entry) for every entry in the cells of `layer`, once for each cell it stands in.
    template <typename Each>
    void VisitLayer(int layer, Each&& each) const {
        if (layer < 0 || layer >= 32 || !(layersPresent_ >> layer & 1u)) return;
        for (const Entry& e : GroupPlaces(groupOf_[layer]))
            if (e.index != kHole) each(e);
    }

    // Walks the cells that the segment from `a` to `b` passes, nearest first. For each it calls
    // each(entry) for the entries on one of `layers` that may cover the cell (one that covers
    // several comes again), then done(tExit) with the fraction of the segment at which it leaves
    // the cell; done returns false to stop.
    template <typename Each, typename Done>
    void WalkSegment(Vec2 a, Vec2 b, uint32_t layers, Each&& each, Done&& done) const;

    static bool Meet(const Rect& a, const Rect& b) {
        return a.Left() <= b.Right() && b.Left() <= a.Right() && a.Bottom() <= b.Top() &&
               b.Bottom() <= a.Top();
    }
    static bool OnLayers(const Entry& e, uint32_t layers) { return (layers >> e.layer & 1u) != 0; }
    bool GroupOn(int group, uint32_t layers) const { return (layers >> groupLayer_[group] & 1u) != 0; }

private:
    Rect Bounds() const { return {originX_, originY_, cols_ * cell_, rows_ * cell_}; }
    int CellX(float x) const { return Clamped((x - originX_) * perCell_, cols_); }
    int CellY(float y) const { return Clamped((y - originY_) * perCell_, rows_); }
    // Of the cells that an entry covering cells first to last stands in, the first from `from` on.
    static int FirstShared(int first, int last, int from) {
        return std::min(std::max(first, from), std::max(first, last - 1));
    }
    // A visit of the cells from (x0, y0) on tells an entry that stands in several of them in the
    // first; one that stands in one cell alone is always told there.
    bool FirstHere(const Entry& e, int cx, int cy, int x0, int y0) const {
        return e.single || (FirstShared(CellX(e.box.Left()), CellX(e.box.Right()), x0) == cx &&
                            FirstShared(CellY(e.box.Bottom()), CellY(e.box.Top()), y0) == cy);
    }
    size_t CellIndex(int cx, int cy) const {
        return static_cast<size_t>(cy) * static_cast<size_t>(cols_) + static_cast<size_t>(cx);
    }
    // Where a layer's entries of a cell are counted and kept: each layer has cells of its own.
    size_t BucketIndex(int group, int cx, int cy) const {
        return static_cast<size_t>(group) * cellCount_ + CellIndex(cx, cy);
    }
    static int Clamped(float at, int count) {
        if (!(at > 0)) return 0;  // NaN too
        return at >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(at);
    }
    // The steps of a build: the grid's origin, layers and cells from the boxes; each cell's start
    // (giving the number of places in cells); the entries written in.
    void FitCells();
    size_t CountCells(std::span<const Entry> entries, bool spares);
    void Place(std::span<const Entry> entries, size_t placed);
    void ChooseCells();
    // Numbers the layers that the entries stand on (bits), in layer order.
    void ChooseGroups(uint32_t present);
    // A layer's entries of every cell, which lie together (the buckets go by group, then cell).
    std::span<const Entry> GroupPlaces(int group) const {
        const size_t first = static_cast<size_t>(group) * cellCount_;
        return {entries_.data() + starts_[first], entries_.data() + starts_[first + cellCount_]};
    }
    std::span<const Entry> Cell(int group, int cx, int cy) const {
        size_t bucket = BucketIndex(group, cx, cy);
        return {entries_.data() + starts_[bucket], entries_.data() + starts_[bucket + 1]};
    }

    // A walk along a segment, from cell to cell: the cell it is in, and the fractions of the
    // segment at which it crosses the next vertical and horizontal cell edge.
    struct SegmentWalk {
        int cx, cy, stepX, stepY;
        float tx, ty, dtx, dty;

        void Next() {
            if (tx <= ty) {
                cx += stepX;
                tx += dtx;
            } else {
                cy += stepY;
                ty += dty;
            }
        }
    };
    // Narrows [t0, t1] to the part of the segment from `a` along `d` inside the grid (slabs);
    // false when none is.
    bool ClipToGrid(Vec2 a, Vec2 d, float& t0, float& t1) const;
    float NextEdge(float origin, int c, int step, float from, float delta) const;
    SegmentWalk StartWalk(Vec2 a, Vec2 d, float t0) const;
    template <typename Each>
    void VisitCovering(int cx, int cy, uint32_t layers, Each& each) const;

    struct Span {
        int x0, y0, x1, y1;  // the cells it stands in; x0 < 0: oversize

        bool Single() const { return x0 == x1 && y0 == y1; }
    };
    // Where the last build or edit put a collider, by its slot: the bucket of its lower left cell
    // and how many cells it spans, or aside, or nowhere.
    struct Where {
        enum State : uint8_t { kNowhere, kInCells, kAside };
        uint32_t bucket = 0;
        uint8_t cols = 0, rows = 0;
        State state = kNowhere;
        uint8_t layer = 0;
        bool trigger = false;

        bool SameCells(const Where& o) const {
            return state == o.state &&
                   (state != kInCells || (bucket == o.bucket && cols == o.cols && rows == o.rows));
        }
    };
    // A build that leaves spares for the edits to follow records the places as it counts them
    // (the battle edits the grid in the very next step); one without them leaves the records to
    // be made from the cells by the first edit after it, so that a world whose colliders all move
    // every step pays nothing for them.
    void LearnPlaces(std::span<const Entry> entries);
    void KnowPlaces();
    // An entry's index where a collider left its place: its box meets nothing, so the walks that
    // test boxes pass over it unasked.
    static constexpr uint32_t kHole = UINT32_MAX;
    static Entry Hole();
    static constexpr size_t kMostHolesShare = 4;  // at most one place in this many a hole
    // At most this many cells across a box, so that a visit stays cheap; a larger one is aside.
    static constexpr int kMaxCellsAcross = 8;
    // A build leaves a hole at the end of one bucket in this many, so that a collider that comes
    // or moves between builds finds a place near its cell.
    static constexpr size_t kSpareEvery = 32;
    static bool TooWide(const Span& s) {
        return s.x1 - s.x0 >= kMaxCellsAcross || s.y1 - s.y0 >= kMaxCellsAcross;
    }
    // As a build places a box: from its lower left cell to one short of its upper right one (a
    // visit looks one cell below and left of its box); x0 < 0 when it stands aside.
    Span SpanOf(const Rect& box) const {
        Span s{CellX(box.Left()), CellY(box.Bottom()), CellX(box.Right()), CellY(box.Top())};
        s.x1 = std::max(s.x0, s.x1 - 1);
        s.y1 = std::max(s.y0, s.y1 - 1);
        if (TooWide(s)) s.x0 = -1;
        return s;
    }
    Where WhereOf(const Entry& e, const Span& s) const;
    void FetchCursor(uint32_t bucket) const;
    void FetchPlace(uint32_t bucket) const;
    // The edits' steps: whether the grid's cells can hold the box where it lies; the place of a
    // collider's entry in a bucket; a hole brought into a bucket from the nearest bucket that has
    // one (the entries between shift by one bucket each).
    bool Holds(const Rect& box) const {
        const Rect bounds = Bounds();
        return box.Left() >= bounds.Left() && box.Bottom() >= bounds.Bottom() &&
               box.Right() <= bounds.Right() && box.Top() <= bounds.Top();
    }
    Entry* Find(size_t bucket, uint32_t index);
    bool OpenPlace(size_t bucket, uint32_t& place);
    void SetAside(const Entry& e);
    void TakeOutFirstCells(uint32_t index, const Where& w, uint32_t cells);
    void LeaveSpares();

    float cell_ = 1;
    float perCell_ = 1;
    float originX_ = 0, originY_ = 0;
    int cols_ = 0, rows_ = 0;
    size_t cellCount_ = 0;  // cols_ * rows_
    // The layers that entries stand on (a group each, in layer order), and each layer's group.
    int groups_ = 0;
    std::array<uint8_t, 32> groupLayer_{};
    std::array<uint8_t, 32> groupOf_{};
    uint32_t layersPresent_ = 0;  // the layers that have groups
    // Where each layer's entries of each cell begin in entries_ (by group, then cell); one more
    // at the end.
    std::vector<uint32_t> starts_;
    LargeArray<Entry> entries_;
    std::vector<Entry> oversize_;
    // What the build's caller gathered (see Gather), and the sizes of every so many entries.
    static constexpr size_t kSizeSamples = 1024;  // at most; the median cell size is taken of these
    size_t gathered_ = 0;
    Rect gatheredBounds_;
    uint32_t gatheredLayers_ = 0;
    size_t sampleStride_ = 1, untilSample_ = 1;
    std::vector<float> extents_;
    // Scratch for the build: each entry's bucket when it stands in one cell, else one of these (a
    // grid has at most sixteen buckets an entry, far below them).
    static constexpr uint32_t kAsideBucket = UINT32_MAX, kSeveralBuckets = UINT32_MAX - 1;
    std::vector<uint32_t> entryBuckets_;
    std::vector<Where> where_;  // by collider slot, once placesKnown_
    bool placesKnown_ = false;
    size_t holes_ = 0;
    std::vector<uint32_t> rowStarts_;  // scratch for SortByRow
};

template <typename Each, typename Done>
void BoxGrid::WalkSegment(Vec2 a, Vec2 b, uint32_t layers, Each&& each, Done&& done) const {
    if (cols_ == 0) return;
    Vec2 d = b - a;
    float t0 = 0, t1 = 1;
    if (!ClipToGrid(a, d, t0, t1)) return;
    SegmentWalk walk = StartWalk(a, d, t0);
    while (true) {
        float exit = std::min({walk.tx, walk.ty, t1});
        VisitCovering(walk.cx, walk.cy, layers, each);
        if (!done(exit) || exit >= t1) return;
        walk.Next();
        if (walk.cx < 0 || walk.cx >= cols_ || walk.cy < 0 || walk.cy >= rows_) return;
    }
}

// What covers a cell stands in it or in the cells below and left of it.
template <typename Each>
void BoxGrid::VisitCovering(int cx, int cy, uint32_t layers, Each& each) const {
    for (int group = 0; group < groups_; ++group) {
        if (!GroupOn(group, layers)) continue;
        for (int ny = std::max(cy - 1, 0); ny <= cy; ++ny)
            for (int nx = std::max(cx - 1, 0); nx <= cx; ++nx)
                for (const Entry& e : Cell(group, nx, ny))
                    if (e.index != kHole) each(e);
    }
}

}  // namespace engine
