// One pick of a normal offer: the card turns up if it lay face down, the card flies into its unit
// slot, the card logic applies it, the slot row bursts where it changed, and the screen closes.
#pragma once
#include <functional>
#include <vector>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace cb {

struct CardDataSO;
class CardChoiceUI;
class CardSelectionUnitSlotService;

class CardSelectionNormalService : public engine::Object {
public:
    static constexpr int kPauseMs = 300;

    CardSelectionNormalService(std::vector<engine::Ref<CardChoiceUI>> cards,
                               engine::Ref<CardSelectionUnitSlotService> unitSlots,
                               std::function<void(bool)> setTouchBlocked, std::function<void()> hide)
        : _cards(std::move(cards)),
          _unitSlots(std::move(unitSlots)),
          _setTouchBlocked(std::move(setTouchBlocked)),
          _hide(std::move(hide)) {}

    // Completes when the pick is over. True when the card logic took the pick.
    engine::Task<bool> HandleNormalCardSelection(int index, std::vector<const CardDataSO*> offer);

private:
    std::vector<engine::Ref<CardChoiceUI>> _cards;
    engine::Ref<CardSelectionUnitSlotService> _unitSlots;
    std::function<void(bool)> _setTouchBlocked;
    std::function<void()> _hide;
};

}  // namespace cb
