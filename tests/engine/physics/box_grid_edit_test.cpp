// An edit finds a collider where the last build put it, whether the build recorded the places as it
// counted them (one that leaves spares for the edits) or the first edit made them from the cells.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/box_grid.h"

using engine::BoxGrid;
using engine::Rect;

namespace {

BoxGrid::Entry EntryOf(uint32_t index, Rect box) {
    BoxGrid::Entry e;
    e.box = box;
    e.index = index;
    e.layer = static_cast<uint8_t>(index % 2);
    e.trigger = index % 3 == 0;
    e.serial = index;
    return e;
}

void Build(BoxGrid& grid, const std::vector<BoxGrid::Entry>& entries, bool spares) {
    size_t count = 0;
    for (const BoxGrid::Entry& e : entries) count += e.index != BoxGrid::kLeftOut;
    grid.StartGathering(count);
    for (const BoxGrid::Entry& e : entries)
        if (e.index != BoxGrid::kLeftOut) grid.Gather(e);
    grid.Build(entries, spares);
}

}  // namespace

// Small boxes in one cell each, long ones across several and a wall too wide for the cells, on two
// layers, triggers among them. The grid is built twice, the second time with one collider left out
// and another moved far off: every entry of the second build is held as it is, written over where it
// stands and taken out of every cell it stood in, and the one left out is not held.
TEST(BoxGridEdits, EachEntryOfTheLastBuildIsFoundWhereItStandsAndTakenOutWhole) {
    constexpr uint32_t kLeftOutSlot = 5, kMovedSlot = 7;
    std::vector<BoxGrid::Entry> entries;
    for (uint32_t i = 0; i < 200; ++i) {
        const float x = static_cast<float>(i % 20), y = static_cast<float>(i / 20);
        const bool across = i % 9 == 4;  // three cells and more of twice the median box
        entries.push_back(EntryOf(i, {x, y, across ? 2.7f : 0.5f, across ? 1.6f : 0.5f}));
    }
    entries.push_back(EntryOf(200, {-1, 4, 30, 0.5f}));
    const Rect everywhere{-50, -50, 100, 100};
    for (bool spares : {true, false}) {
        BoxGrid grid;
        Build(grid, entries, spares);
        std::vector<BoxGrid::Entry> second = entries;
        second[kLeftOutSlot].index = BoxGrid::kLeftOut;
        second[kMovedSlot].box = {15.2f, 8.1f, 0.5f, 0.5f};
        Build(grid, second, spares);
        EXPECT_FALSE(grid.HeldOf(kLeftOutSlot).held) << "spares " << spares;
        for (const BoxGrid::Entry& e : second) {
            if (e.index == BoxGrid::kLeftOut) continue;
            const BoxGrid::Held held = grid.HeldOf(e.index);
            EXPECT_TRUE(held.held) << "collider " << e.index << ", spares " << spares;
            EXPECT_EQ(held.layer, e.layer) << "collider " << e.index << ", spares " << spares;
            EXPECT_EQ(held.trigger, e.trigger) << "collider " << e.index << ", spares " << spares;
            EXPECT_EQ(grid.RewriteOrTakeOut(e), BoxGrid::Rewrite::InPlace)
                << "collider " << e.index << ", spares " << spares;
        }
        for (const BoxGrid::Entry& e : second)
            if (e.index != BoxGrid::kLeftOut)
                EXPECT_TRUE(grid.Remove(e.index)) << "collider " << e.index << ", spares " << spares;
        int left = 0;
        grid.Visit(everywhere, 0b11u, [&](const BoxGrid::Entry&) { ++left; });
        EXPECT_EQ(left, 0) << "spares " << spares;
    }
}

namespace {

// A field of small boxes, one a cell (of side 1), on two layers: 20 by 10 cells a layer.
std::vector<BoxGrid::Entry> Field() {
    std::vector<BoxGrid::Entry> entries;
    for (uint32_t i = 0; i < 200; ++i)
        entries.push_back(EntryOf(i, {static_cast<float>(i % 20), static_cast<float>(i / 20), 0.5f, 0.5f}));
    return entries;
}

// How often a visit of `box` meets the collider.
int Met(const BoxGrid& grid, const Rect& box, uint32_t index) {
    int met = 0;
    grid.Visit(box, 0b11u, [&](const BoxGrid::Entry& e) { met += e.index == index; });
    return met;
}

}  // namespace

// Ten newcomers into one cell, as the hero's shots come volley after volley: the build's spares
// near it run out after four, and the others take holes further off. Each is met once where it stands.
TEST(BoxGridEdits, NewcomersIntoOneCellFindHolesBeyondTheNearestSpares) {
    BoxGrid grid;
    Build(grid, Field(), true);
    const Rect cell{10.2f, 5.2f, 0.5f, 0.5f};
    for (uint32_t i = 0; i < 10; ++i) {
        const uint32_t index = 300 + 2 * i;  // on layer 0
        ASSERT_TRUE(grid.Insert(EntryOf(index, cell))) << "newcomer " << i;
    }
    for (uint32_t i = 0; i < 10; ++i) EXPECT_EQ(Met(grid, cell, 300 + 2 * i), 1) << "newcomer " << i;
}

// With no spares, where the cells cannot hold a box whole it stands aside and is met once, from
// inside the bounds or out: one across the bounds' edge, one over two cells with no hole near, and
// one over two cells of which only the first had a hole (given back for the next newcomer). One in
// a single cell with no hole near still asks for a build. Each is taken out whole again.
TEST(BoxGridEdits, ABoxTheCellsCannotHoldWholeStandsAsideUntilTheNextBuild) {
    BoxGrid grid;
    Build(grid, Field(), false);
    const Rect acrossTheEdge{19.8f, 4.2f, 0.5f, 0.5f}, beyondTheEdge{20.1f, 4.3f, 0.15f, 0.2f};
    const Rect twoCells{3.2f, 6.2f, 2.5f, 0.4f}, twoCellsAtAHole{3.1f, 3.1f, 2.5f, 0.4f};
    ASSERT_FALSE(grid.Insert(EntryOf(300, {8.2f, 8.2f, 0.3f, 0.3f})));
    const BoxGrid::Entry straddler = EntryOf(302, acrossTheEdge);
    ASSERT_TRUE(grid.Insert(straddler));
    EXPECT_FALSE(grid.StandsAlone(straddler));
    EXPECT_EQ(Met(grid, acrossTheEdge, 302), 1);
    EXPECT_EQ(Met(grid, beyondTheEdge, 302), 1);
    ASSERT_TRUE(grid.Insert(EntryOf(304, twoCells)));
    EXPECT_EQ(Met(grid, twoCells, 304), 1);
    ASSERT_TRUE(grid.Remove(63));  // the box of cell (3, 3) on layer 1 leaves its hole
    ASSERT_TRUE(grid.Insert(EntryOf(305, twoCellsAtAHole)));
    EXPECT_EQ(Met(grid, twoCellsAtAHole, 305), 1);
    EXPECT_TRUE(grid.Insert(EntryOf(307, {3.3f, 3.3f, 0.3f, 0.3f})));
    for (uint32_t index : {302u, 304u, 305u}) {
        EXPECT_TRUE(grid.Remove(index)) << "collider " << index;
        EXPECT_EQ(Met(grid, {-50, -50, 100, 100}, index), 0) << "collider " << index;
    }
}
