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
