// What the trigger walks share: the contacts as the walks find them, which layers each walk reads,
// and the test of a trigger against a partner whose box meets its own.
#pragma once
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/physics/box_grid.h"
#include "engine/physics/narrow_phase.h"
#include "engine/physics/physics_layers.h"
#include "engine/values/radix_sort.h"

namespace engine {

// A contact found as one number: from the top down its older serial and its newer serial (in
// `serialBits` each), the older's slot and the newer's (in `slotBits` each). Numbers so made sort
// as their pairs do, older serial first, and hold the contact whole. A world whose serials and
// slots need more bits than a number has (tens of thousands of slots, with as many made since)
// does without them.
struct PairNumbers {
    int serialBits = 0, slotBits = 0;

    PairNumbers(uint64_t serials, size_t slots)
        : serialBits(BitsFor(serials - 1)), slotBits(BitsFor(slots - 1)) {}
    bool Fit() const { return 2 * (serialBits + slotBits) <= 64; }

    uint64_t Of(uint64_t older, uint64_t newer, uint32_t olderSlot, uint32_t newerSlot) const {
        return (((older << serialBits | newer) << slotBits | olderSlot) << slotBits) | newerSlot;
    }
    uint64_t Older(uint64_t n) const { return n >> (serialBits + 2 * slotBits); }
    uint64_t Newer(uint64_t n) const { return n >> 2 * slotBits & Low(serialBits); }
    template <typename ContactT>
    ContactT ContactOf(uint64_t n) const {
        return {static_cast<uint32_t>(n >> slotBits & Low(slotBits)),
                static_cast<uint32_t>(n & Low(slotBits))};
    }
    static uint64_t Low(int bits) { return (uint64_t{1} << bits) - 1; }
};

// The least and greatest serials of the older and the newer sides of the contacts found, gathered
// as they are found.
struct PairSpan {
    uint64_t lowA = UINT64_MAX, highA = 0, lowB = UINT64_MAX, highB = 0;

    void Add(uint64_t older, uint64_t newer) {
        lowA = std::min(lowA, older), highA = std::max(highA, older);
        lowB = std::min(lowB, newer), highB = std::max(highB, newer);
    }
};

// The contacts of an update as the walk finds them: each as one number where the world's serials
// and slots fit one (see PairNumbers), else as its slots, with the span of their serials.
template <typename ContactT>
struct FoundPairs {
    const PairNumbers code;
    std::vector<uint64_t>& numbers;
    std::vector<ContactT>& slots;
    const bool numbered = code.Fit();
    PairSpan span;

    // The contact of a trigger and a partner, by their serials and slots, the older first.
    void AddPair(const BoxGrid::Entry& x, const BoxGrid::Entry& y) {
        AddPair(x.serial, x.index, y.serial, y.index);
    }
    // Written into each walk's loop: a battle adds tens of thousands a step.
    [[gnu::always_inline]] void AddPair(uint64_t serialX, uint32_t slotX, uint64_t serialY, uint32_t slotY) {
        if (serialY < serialX) std::swap(serialX, serialY), std::swap(slotX, slotY);
        span.Add(serialX, serialY);
        if (numbered)
            numbers.push_back(code.Of(serialX, serialY, slotX, slotY));
        else
            slots.push_back({slotX, slotY});
    }
};

// For a trigger of each layer: the layers whose cells its walk reads, and those whose triggers
// also walk to it, so that of two triggers only one tells.
struct PairWalks {
    std::array<uint32_t, PhysicsLayers::kMaxLayers> read{};
    std::array<uint32_t, PhysicsLayers::kMaxLayers> shared{};
    uint32_t triggerLayers = 0;  // the layers that hold a trigger
};

// Whether two entries' shapes overlap: circles and upright boxes are told apart by what the grid
// holds; other shapes need theirs (`placed` gives a slot's world shape).
template <typename Placed>
bool EntriesOverlap(const BoxGrid::Entry& a, const BoxGrid::Entry& b, const Placed& placed) {
    if (a.upright && b.upright) return true;  // their boxes meet already
    if (a.radius >= 0 && b.radius >= 0) return CirclesOverlap(a.center, a.radius, b.center, b.radius);
    if (a.radius >= 0 && b.upright) return CircleOverlapsBox(a.center, a.radius, b.box);
    if (b.radius >= 0 && a.upright) return CircleOverlapsBox(b.center, b.radius, a.box);
    return Overlaps(placed(a.index), placed(b.index));
}

// A trigger's test of the partners that its walk meets. A polygon over a crowd of circles (a field
// over the walkers under it) works out its edges once for all of them, when it first meets one; its
// world shape is placed already. Tests made one by one for the same trigger may share that work
// (`kept`), while the shape stays as it is.
template <typename Placed>
struct PartnerTest {
    const BoxGrid::Entry& trigger;
    const Placed& placed;
    const bool readied = trigger.radius < 0 && !trigger.upright;
    std::optional<CircleTarget> own;
    std::optional<CircleTarget>& target;

    PartnerTest(const BoxGrid::Entry& t, const Placed& p) : trigger(t), placed(p), target(own) {}
    PartnerTest(const BoxGrid::Entry& t, const Placed& p, std::optional<CircleTarget>& kept)
        : trigger(t), placed(p), target(kept) {}
    PartnerTest(const PartnerTest&) = delete;
    PartnerTest& operator=(const PartnerTest&) = delete;

    const CircleTarget& Target() {
        if (!target) target.emplace(placed(trigger.index));
        return *target;
    }
    // Whether the partner's shape touches the trigger's; their boxes meet.
    bool Touches(const BoxGrid::Entry& o) {
        std::optional<bool> clear;
        if (readied && o.radius >= 0) clear = CircleOverlapIfClear(Target(), o.center, o.radius);
        return clear ? *clear : EntriesOverlap(trigger, o, placed);
    }
};

}  // namespace engine
