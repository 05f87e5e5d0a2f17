/*
 * Runs one pick as a single coroutine and returns whether CardManager took it. The unit slot
 * states are captured before the pick and handed back afterwards, so that only the slots which
 * changed get particles. The screen is reached only through the two callbacks given at
 * construction, one that blocks touches and one that closes it.
 */
#include "battle/cardscreens/card_selection_normal_service.h"

#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "engine/log/log.h"
#include "engine/tasks/waits.h"

namespace cb {

engine::Task<bool> CardSelectionNormalService::HandleNormalCardSelection(
    int index, std::vector<const CardDataSO*> offer) {
    // A refusal here comes before the block, so it neither touches the block nor closes the
    // screen. With three cards offered, 0 to 2 pass and 3 is refused.
    if (offer.empty() || index < 0 || index >= static_cast<int>(offer.size())) co_return false;
    _setTouchBlocked(true);
    bool reported = false;
    try {
        // The index was checked against the offer, not against the widgets. Where there is no
        // widget, the pick is applied without turn or flight.
        engine::Ref<CardChoiceUI> widget = index < static_cast<int>(_cards.size())
                                               ? _cards[static_cast<size_t>(index)]
                                               : engine::Ref<CardChoiceUI>();
        bool proceed = true;
        if (widget && widget->IsFlipped() && !widget->IsRevealed()) {
            const CardDataSO* shown = co_await widget->RevealCardAsync();
            // A reveal that yields no card skips the card logic, and the result stays false.
            if (!shown) proceed = false;
            if (proceed) co_await engine::RealDelayMs(kPauseMs);
        }
        engine::Ref<CardManager> cards = proceed ? CardManager::Find() : engine::Ref<CardManager>();
        if (cards) {
            const CardDataSO* card = offer[static_cast<size_t>(index)];
            std::vector<UnitSlotState> captured;
            if (card && widget) {
                int target = _unitSlots->GetTargetSlotIndex(card);
                captured = _unitSlots->CaptureUnitSlotStates();
                if (target >= 0) co_await _unitSlots->PlayCardFlyToSlotAnimation(widget, target);
            } else {
                captured = _unitSlots->CaptureUnitSlotStates();
            }
            co_await cards->SelectCard(index);
            // Set before the slot effects, so a failure in them still counts as a pick taken.
            reported = true;
            _unitSlots->UpdateUnitSlots();
            co_await _unitSlots->PlayParticleForChangedSlots(captured);
            co_await engine::RealDelayMs(kPauseMs);
        }
    } catch (const engine::TaskCanceled&) {
        throw;
    } catch (const std::exception& e) {
        engine::Log::Warn("Card pick ended: {}", e.what());
    }
    _setTouchBlocked(false);
    // However the pick went, the offer ends here and the close reports it: a pick that the card
    // logic could not take must not leave the battle stopped under an offer that refuses picks.
    _hide();
    co_return reported;
}

}  // namespace cb
