// The row of five unit slots under the cards, mirroring the battle's slots: which unit stands in
// each, its rank and how many cards it has. It says which slot a picked card goes to, flies the
// card there, refreshes the row from the battle, and bursts the slots whose unit changed.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/vec2.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
class Sequence;
class UiGroup;
}  // namespace engine

namespace cb {

struct CardDataSO;
class CardChoiceUI;
class UnitSlotComponent;

// One slot widget at one moment, captured before a pick to see what the pick changed.
struct UnitSlotState {
    std::optional<EUnitType> unitType;
    int currentRank = 0;
    int selectionCount = 0;
    bool hasUnit = false;

    bool HasChanged(const UnitSlotState& other) const {
        return unitType != other.unitType || currentRank != other.currentRank ||
               selectionCount != other.selectionCount || hasUnit != other.hasUnit;
    }
};

class CardSelectionUnitSlotService : public engine::Object {
public:
    // The order in which new units take the battle's slots: the centre first.
    static constexpr int kSpawnSlotOrder[] = {2, 0, 4, 1, 3};
    static constexpr int kBurstDelayMs = 100;

    CardSelectionUnitSlotService(engine::Ref<engine::Node> unitSlotsContainer,
                                 std::vector<engine::Ref<UnitSlotComponent>> unitSlots)
        : _unitSlotsContainer(std::move(unitSlotsContainer)), _unitSlots(std::move(unitSlots)) {}

    // The slot the card will go to, or -1.
    int GetTargetSlotIndex(const CardDataSO* card) const;
    // Completes when the card has arrived and the row has been refreshed.
    engine::Task<> PlayCardFlyToSlotAnimation(engine::Ref<CardChoiceUI> card, int targetSlotIndex);
    void UpdateUnitSlots();
    std::vector<UnitSlotState> CaptureUnitSlotStates() const;
    engine::Task<> PlayParticleForChangedSlots(std::vector<UnitSlotState> captured);

    const std::vector<engine::Ref<UnitSlotComponent>>& Slots() const { return _unitSlots; }

    // Where the spawn cards of one grant go, one after another: the first free slot of the spawn
    // order, then the next free one after the slot just given (still empty: its unit is not placed
    // yet). 0 when every slot is taken; the slot itself when no other is free.
    static int FirstFreeSpawnSlot();
    static int FreeSpawnSlotAfter(int slot);
    // A press on a slot: the unit's combo cards, or the toast that it has none.
    static void OpenSlotCombos(int slotIndex, const std::string& noComboToast);
    static void OpenSelectedCards(int slotIndex);
    // Gives each slot widget of a pick screen those two presses.
    static void WireSlotPresses(const std::vector<engine::Ref<UnitSlotComponent>>& slots);
    // A card's flight to its slot, unscaled: it grows, then travels to `target` (in its parent's
    // space) as it shrinks, then fades out by its group, when it has one. Every pick screen's card
    // flies so.
    static engine::Sequence* MakeCardFlight(engine::Node* card, engine::Vec2 target, engine::UiGroup* group);
    // Moves a pick screen's slot row and its backdrop to a height, each where it stands across.
    static void PlaceSlotRow(const engine::Ref<engine::Node>& row, const engine::Ref<engine::Node>& backdrop,
                             float y);

private:
    engine::Ref<engine::Node> _unitSlotsContainer;
    std::vector<engine::Ref<UnitSlotComponent>> _unitSlots;
};

}  // namespace cb
