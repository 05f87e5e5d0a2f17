// The slot arithmetic that hero skin skills and unit skin skills share: three slots of three
// places, a slot's skills in place order, and the packing of each unit's skills into its lowest
// slots. The two managers keep their own rules (who may be placed where); these helpers only count
// and move places. A placed skill is any record with `slotIndex` and `subIndex`; `unitOf` answers
// the unit a placed skill serves, or none when its row is not in the tables.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/values/stable_sort.h"

namespace cb::skill_slots {

inline constexpr int32_t kSlotCount = 3;
inline constexpr int32_t kPlacesPerSlot = 3;

inline bool IsSlot(int32_t slotIndex) { return slotIndex >= 0 && slotIndex < kSlotCount; }

template <typename Placed>
std::vector<Placed> InSlot(const std::vector<Placed>& placed, int32_t slotIndex) {
    std::vector<Placed> slot;
    for (const Placed& skill : placed)
        if (skill.slotIndex == slotIndex) slot.push_back(skill);
    engine::StableSort(slot, [](const Placed& a, const Placed& b) { return a.subIndex < b.subIndex; });
    return slot;
}

template <typename Placed>
int32_t CountInSlot(const std::vector<Placed>& placed, int32_t slotIndex) {
    return static_cast<int32_t>(std::count_if(placed.begin(), placed.end(),
                                              [&](const Placed& s) { return s.slotIndex == slotIndex; }));
}

// The lowest free place of a slot, or -1 when the slot is full.
template <typename Placed>
int32_t FirstFreePlace(const std::vector<Placed>& placed, int32_t slotIndex) {
    const auto slot = InSlot(placed, slotIndex);
    if (static_cast<int32_t>(slot.size()) >= kPlacesPerSlot) return -1;
    for (int32_t place = 0; place < kPlacesPerSlot; ++place)
        if (std::none_of(slot.begin(), slot.end(), [&](const Placed& s) { return s.subIndex == place; }))
            return place;
    return -1;
}

// Where a skill of `unit` goes: the first slot that serves that unit and has room, else the first
// empty slot, else none. `slots` answers GetSlotTargetUnit and GetEquippedCountInSlot.
template <typename Slots>
std::optional<int32_t> ChooseSlotFor(const Slots& slots, EUnitType unit) {
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        if (slots.GetSlotTargetUnit(slot) == unit && slots.GetEquippedCountInSlot(slot) < kPlacesPerSlot)
            return slot;
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
        if (slots.GetEquippedCountInSlot(slot) == 0) return slot;
    return std::nullopt;
}

// The skill that a pressed slot gives up: the one in its highest place (the first of equal ones).
template <typename Placed>
std::optional<Placed> LastPlaced(const std::vector<Placed>& slot) {
    if (slot.empty()) return std::nullopt;
    return *std::max_element(slot.begin(), slot.end(),
                             [](const Placed& a, const Placed& b) { return a.subIndex < b.subIndex; });
}

// Entries beyond three per slot and unit (a damaged record or a crafted preset) would be packed
// past the slot list; they are dropped, the earlier entries kept. Entries of unknown rows stay.
template <typename Placed, typename UnitOf>
void DropSurplus(std::vector<Placed>& placed, UnitOf unitOf) {
    std::vector<std::pair<EUnitType, int32_t>> seen;
    std::vector<int32_t> counts;
    std::vector<Placed> kept;
    for (const Placed& skill : placed) {
        const std::optional<EUnitType> unit = unitOf(skill);
        if (!unit) {
            kept.push_back(skill);
            continue;
        }
        const std::pair<EUnitType, int32_t> key{*unit, skill.slotIndex};
        auto it = std::find(seen.begin(), seen.end(), key);
        if (it == seen.end()) {
            seen.push_back(key);
            counts.push_back(0);
            it = seen.end() - 1;
        }
        int32_t& count = counts[static_cast<size_t>(it - seen.begin())];
        if (count >= kPlacesPerSlot) continue;
        ++count;
        kept.push_back(skill);
    }
    placed = std::move(kept);
}

// Drops the surplus, then moves the skills of a unit spread over several slots into the lowest of
// those slots, three to a slot, keeping their order. True when anything was dropped or moved.
template <typename Placed, typename UnitOf>
bool PackByUnit(std::vector<Placed>& placed, UnitOf unitOf) {
    if (placed.empty()) return false;
    const size_t before = placed.size();
    DropSurplus(placed, unitOf);
    bool moved = placed.size() != before;
    std::vector<EUnitType> units;
    for (const Placed& skill : placed)
        if (const auto unit = unitOf(skill);
            unit && std::find(units.begin(), units.end(), *unit) == units.end())
            units.push_back(*unit);
    for (EUnitType unit : units) {
        std::vector<Placed*> mine;
        std::vector<int32_t> slots;
        for (Placed& skill : placed)
            if (unitOf(skill) == unit) {
                mine.push_back(&skill);
                if (std::find(slots.begin(), slots.end(), skill.slotIndex) == slots.end())
                    slots.push_back(skill.slotIndex);
            }
        if (slots.size() < 2) continue;
        std::sort(slots.begin(), slots.end());
        engine::StableSort(mine, [](const Placed* a, const Placed* b) {
            if (a->slotIndex != b->slotIndex) return a->slotIndex < b->slotIndex;
            return a->subIndex < b->subIndex;
        });
        for (size_t i = 0; i < mine.size(); ++i) {
            const int32_t slot = slots[i / kPlacesPerSlot];
            const int32_t place = static_cast<int32_t>(i % kPlacesPerSlot);
            if (mine[i]->slotIndex != slot || mine[i]->subIndex != place) moved = true;
            mine[i]->slotIndex = slot;
            mine[i]->subIndex = place;
        }
    }
    return moved;
}

}  // namespace cb::skill_slots
