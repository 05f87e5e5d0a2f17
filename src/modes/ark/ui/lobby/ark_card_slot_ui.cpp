/*
 * Draws one card slot from the state given to Init. Init stores the card, flags and callback, and
 * SetForceUnavailable changes one flag later; both then redraw everything through UpdateUI. That
 * redraw also switches off the next-equip highlight, so SetNextEquipHighlight has to be called
 * after them.
 */
#include "modes/ark/ui/lobby/ark_card_slot_ui.h"

#include "battle/cards/card_data_so.h"
#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "modes/ark/ui/lobby/ark_ui_helpers.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ArkCardSlotUI);

namespace {

using ArkUi::Show;
using ArkUi::Write;

// Combo cards share the normal text colour although UpdateUI gives them a frame of their own.
// White covers a value outside the listed types.
engine::Color TextColour(ECardType type) {
    switch (type) {
        case ECardType::Spawn:
        case ECardType::Common:
        case ECardType::Combo:
            return ArkCardSlotUI::_normalComboCardColor;
        case ECardType::Chain:
            return ArkCardSlotUI::_chainCardColor;
        case ECardType::Promotion:
            return ArkCardSlotUI::_promotionCardColor;
    }
    return engine::Color::White();
}

}  // namespace

// Connected once; the lambda reads _onClickAction at click time, so a later Init can swap the
// callback without reconnecting.
void ArkCardSlotUI::Awake() {
    if (_button)
        _button->onClick.Connect(this, [this] {
            if (_onClickAction) _onClickAction(this);
        });
}

// A null card is allowed and draws an empty slot. The card is kept as a pointer and must outlive
// the slot's use of it.
void ArkCardSlotUI::Init(const CardDataSO* cardData, bool isLocked, bool isEquipped, bool isOwned,
                         ClickAction onClick, int32_t slotIndex, bool isAvailable,
                         const std::string& unavailableReason) {
    CardData = cardData;
    IsLocked = isLocked;
    IsEquipped = isEquipped;
    IsOwned = isOwned;
    SlotIndex = slotIndex;
    // An unowned card is never available, whatever the caller passes.
    IsAvailable = isAvailable && isOwned;
    _onClickAction = std::move(onClick);
    std::string reason = unavailableReason;
    // A reason from the caller wins over the default not-owned text.
    if (!isOwned && reason.empty()) reason = UIText::Get("ark_card_list_not_owned");
    _unavailableReason = reason;
    // Reset before the redraw, so a reused slot does not inherit the forced state of its previous
    // card.
    _forceUnavailable = false;
    UpdateUI(reason);
}

// An empty reason falls back to the stored one; a non-empty one replaces it for later redraws too.
void ArkCardSlotUI::SetForceUnavailable(bool isForced, const std::string& reason) {
    _forceUnavailable = isForced;
    UpdateUI(reason);
}

void ArkCardSlotUI::SetNextEquipHighlight(bool show) { Show(_nextEquipOverlay, show); }

// Reads CardData unchecked, so call it only after the null test in UpdateUI.
void ArkCardSlotUI::ShowCardIcon() {
    if (!_cardIconImage) return;
    std::optional<Sprite> sprite = ResourceUtility::GetUnitImage(CardData->targetUnit);
    _cardIconImage->sprite = sprite ? sprite->path : std::string();
    _cardIconImage->color = sprite ? engine::Color::White() : engine::Color::Clear();
    _cardIconImage->GetNode()->SetActive(sprite.has_value());
}

void ArkCardSlotUI::UpdateUI(const std::string& reason) {
    if (!reason.empty()) _unavailableReason = reason;
    // All four frames go off first, since the switch below only turns one on.
    for (const auto* frame :
         {&_normalCardVisual, &_chainCardVisual, &_combineCardVisual, &_upgradeCardVisual})
        Show(*frame, false);
    Show(_nextEquipOverlay, false);
    Show(_notOwnedOverlay, false);
    if (!CardData) {
        if (_cardIconImage) _cardIconImage->GetNode()->SetActive(false);
        Write(_cardNameText, "");
        Write(_cardDescriptionText, "");
        Write(_cardRankText, "");
        Show(_spawnCardIcon, false);
        Show(_lockOverlay, IsLocked);
        Show(_equippedOverlay, false);
        return;
    }
    ShowCardIcon();
    const ECardType type = CardData->cardType;
    Write(_cardNameText, UIText::Get(CardData->cardName));
    Write(_cardDescriptionText, UIText::Get(CardData->cardDescription));
    // Spawn cards show rank 1 whatever their data says.
    Write(_cardRankText, std::to_string(type == ECardType::Spawn ? 1 : CardData->cardRank));
    Show(_spawnCardIcon, type == ECardType::Spawn);
    switch (type) {
        case ECardType::Chain:
            Show(_chainCardVisual, true);
            break;
        case ECardType::Promotion:
            Show(_upgradeCardVisual, true);
            break;
        case ECardType::Combo:
            Show(_combineCardVisual, true);
            break;
        default:
            Show(_normalCardVisual, true);
    }
    const engine::Color colour = TextColour(type);
    if (_cardNameText) _cardNameText->color = colour;
    if (_cardRankText) _cardRankText->color = colour;
    Show(_lockOverlay, IsLocked);
    Show(_equippedOverlay, IsEquipped);
    // A lock hides the unavailable state: locked and unowned shows only the lock, while unlocked,
    // owned and available but forced shows the overlay with its reason.
    const bool unavailable = !IsLocked && !(IsOwned && IsAvailable && !_forceUnavailable);
    Show(_unavailableOverlay, unavailable);
    Write(_unavailableText, unavailable ? (reason.empty() ? _unavailableReason : reason) : std::string());
    // The button stays clickable even when locked or unavailable, so the callback has to check the
    // slot's state itself.
    if (_button) _button->SetInteractable(true);
}

}  // namespace cb
