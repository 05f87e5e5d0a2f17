/*
 * Draws one tier of a deck from the values passed to Refresh and keeps no pointer to the
 * configuration. Init must set the rank and BindSlotEvents the tap handler before Refresh, because
 * the slot numbers and the cells' handler come from them. Taps on cells and on the unlock button
 * go back to the owner through callbacks, and nothing here changes the deck.
 */
#include "modes/ark/ui/lobby/ark_unit_rank_slot_group_ui.h"

#include "battle/cards/card_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "modes/ark/ark_deck_rules.h"
#include "modes/ark/ark_save_data.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ArkUnitRankSlotGroupUI);

void ArkUnitRankSlotGroupUI::Init(int32_t rankLevel, std::function<void(int32_t)> onUnlockClicked) {
    _rankLevel = rankLevel;
    _onUnlockClicked = std::move(onUnlockClicked);
    if (_rankLabelText)
        _rankLabelText->SetText(UIText::Format("ark_unit_rank_tier", {std::to_string(rankLevel)}));
    if (!_unlockButton) return;
    // Clearing first keeps a second Init from leaving the earlier handler connected, which would
    // report one tap twice.
    _unlockButton->onClick.Clear();
    _unlockButton->onClick.Connect(this, [this] {
        if (_onUnlockClicked) _onUnlockClicked(_rankLevel);
    });
}

void ArkUnitRankSlotGroupUI::BindSlotEvents(ArkCardSlotUI::ClickAction onSlotClick) {
    _onSlotClick = std::move(onSlotClick);
}

void ArkUnitRankSlotGroupUI::Refresh(EUnitType, const ArkUnitConfiguration* config, int32_t currentRank,
                                     const CardManager* cardManager, int32_t unlockCost, bool unlockReady) {
    // Stored before the overlay is updated, since UpdateUnlockOverlay reads the member.
    _unlockReady = unlockReady;
    UpdateSlots(config, currentRank, cardManager);
    UpdateUnlockOverlay(currentRank, unlockCost);
}

ArkCardSlotUI* ArkUnitRankSlotGroupUI::GetSlotUI(int32_t localIndex) const {
    if (localIndex < 0 || localIndex >= static_cast<int32_t>(_slots.size())) return nullptr;
    return _slots[static_cast<size_t>(localIndex)].Get();
}

void ArkUnitRankSlotGroupUI::UpdateSlots(const ArkUnitConfiguration* config, int32_t currentRank,
                                         const CardManager* cardManager) {
    const bool unlocked = currentRank >= _rankLevel;
    for (size_t i = 0; i < _slots.size(); ++i) {
        if (!_slots[i]) continue;
        // Turns the cell's place in the tier into its place in the whole deck: cell 1 of rank 2 is
        // (2 - 1) * 4 + 1 = 5. A tap therefore reports the deck slot. Empty or unknown cards still
        // get Init, with a null card.
        const int32_t slot = (_rankLevel - 1) * ArkDeck::kSlotsPerTier + static_cast<int32_t>(i);
        const CardDataSO* card = nullptr;
        if (config && cardManager && slot < static_cast<int32_t>(config->equippedCardIds.size())) {
            const int32_t id = config->equippedCardIds[static_cast<size_t>(slot)];
            if (id >= 1) card = cardManager->GetCardData(id);
        }
        _slots[i]->Init(card, !unlocked, true, true, _onSlotClick, slot, true, "");
    }
}

void ArkUnitRankSlotGroupUI::UpdateUnlockOverlay(int32_t currentRank, int32_t unlockCost) {
    if (!_unlockOverlayRoot) return;
    // Ranks are unlocked one at a time: at rank 1 the overlay can appear on tier 2 but not on tier
    // 3.
    const bool shown = currentRank < _rankLevel && _rankLevel == currentRank + 1 && _unlockReady;
    _unlockOverlayRoot->SetActive(shown);
    if (!shown) return;
    if (_unlockButton) _unlockButton->SetInteractable(true);
    if (_unlockCostText) _unlockCostText->SetText(std::to_string(unlockCost));
}

}  // namespace cb
