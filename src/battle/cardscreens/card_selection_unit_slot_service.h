// The row of five unit slots under the cards, mirroring the battle's slots: which unit stands in
// each, its rank and how many cards it has. It says which slot a picked card goes to, flies the
// card there, refreshes the row from the battle, and bursts the slots whose unit changed.
#pragma once
#include <optional>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace engine {
class Node;
}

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

private:
    engine::Ref<engine::Node> _unitSlotsContainer;
    std::vector<engine::Ref<UnitSlotComponent>> _unitSlots;
};

}  // namespace cb
