// The card selection screen's buttons, texts and unit slot row.
#include "battle/cards/card_manager.h"
#include "battle/cardscreens/card_selection_refresh_service.h"
#include "battle/cardscreens/card_selection_ui.h"
#include "battle/cardscreens/card_selection_unit_slot_service.h"
#include "battle/flow/stage/stage_unlock_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_text.h"
#include "services/audio/audio_utils.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/popups/toast_manager.h"

namespace cb {

// Routes taps on the screen's buttons and slot row, and shows, hides or moves the widgets around
// the cards. A claim tap follows the mode flags of the current offer, while slot taps and the
// refresh count go on to the unit slot and refresh services. The entrances use the guide and count
// helpers once an offer has come in. A widget that the layout leaves unset is skipped by the
// helpers that touch it directly.
void CardSelectionUI::ShowClaimPanel(bool shown) {
    if (_claimButtonPanel) _claimButtonPanel->SetActive(shown);
}

void CardSelectionUI::SetGuideShown(const engine::Ref<engine::UiText>& text, bool shown) {
    if (text) text->GetNode()->SetActive(shown);
}

void CardSelectionUI::OnClaimButtonClicked() {
    // The multi-pick is tested first; in a normal level-up neither branch applies and the tap does
    // nothing.
    if (_isHordeMode) {
        OnHordeClaimButtonClicked();
    } else if (_isEliteSelection) {
        // Leaving an elite offer with advert cards still face down.
        ShowClaimPanel(false);
        HideViaUIManager();
    }
}

void CardSelectionUI::OnMembershipButtonClicked() {
    AudioUtils::RequestPlaySFX("ButtonClick");
    ScreenRegistry::ShowByName("MembershipUI");
}

// Both buttons follow the membership; a player who has not reached stage 2002 sees neither.
void CardSelectionUI::UpdateMembershipButtons() {
    if (!_membershipButton || !_membershipButton2) return;
    engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
    if (!membership) {
        // With no membership manager both buttons show, and _hasAdRemoval keeps its last value.
        _membershipButton->GetNode()->SetActive(true);
        _membershipButton2->GetNode()->SetActive(true);
        return;
    }
    _hasAdRemoval = membership->HasAdRemoval();
    engine::Ref<StageUnlockManager> unlocks = Managers::Find<StageUnlockManager>();
    // A locked stage, or no unlock manager, also sets the flag, so true here means "hide the
    // buttons" and does not prove a membership.
    if (!unlocks || !unlocks->IsStageUnlocked(kMembershipStageId)) _hasAdRemoval = true;
    _membershipButton->GetNode()->SetActive(!_hasAdRemoval);
    _membershipButton2->GetNode()->SetActive(!_hasAdRemoval);
}

void CardSelectionUI::UpdateRefreshCountText() {
    CardSelectionRefreshService::WriteRefreshCount(_refreshCountText);
}

// ---- Unit slot row

void CardSelectionUI::OnUnitSlotClicked(int slotIndex) {
    CardSelectionUnitSlotService::OpenSlotCombos(
        slotIndex,
        LocalizationManager::GetLocalizedText(LocalizationManager::kTableName, "no_combination_card"));
}

void CardSelectionUI::OnSelectedCardsInfoClicked(int slotIndex) {
    if (_uiManager) CardSelectionUnitSlotService::OpenSelectedCards(slotIndex);
}

void CardSelectionUI::OnUnitSpawned(const UnitEventData&) {
    // The hidden screen is kept for reuse, so a spawn redraws the row only while an offer is
    // active.
    if (_isSelectionActive && _unitSlotService) _unitSlotService->UpdateUnitSlots();
}

void CardSelectionUI::AdjustUnitSlotPosition(float y) {
    auto* container =
        _unitSlotsContainer ? _unitSlotsContainer->GetComponent<engine::RectTransform>() : nullptr;
    auto* background =
        _unitSlotsBackground ? _unitSlotsBackground->GetComponent<engine::RectTransform>() : nullptr;
    // Both move or neither does, so the row never leaves its background behind.
    if (!container || !background) return;
    // The background takes the container's x too, losing its own; only y differs by offer, 600 for
    // a level-up and 733 for an elite one.
    float x = container->AnchoredPosition().x;
    container->SetAnchoredPosition({x, y});
    background->SetAnchoredPosition({x, y});
}

void CardSelectionUI::PlaceMarksNote(float y) {
    auto* place = _marksNoteText ? _marksNoteText->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
    // Only the height changes, such as -205 or -830; x stays as laid out.
    if (place) place->SetAnchoredPosition({place->AnchoredPosition().x, y});
}

}  // namespace cb
