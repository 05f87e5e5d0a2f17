/*
 * Draws one card of a list and forwards a press to the display that owns the list. Initialize
 * stores the data and then draws content, lock state and type decoration, each tolerating missing
 * widgets. A press hands the stored data back through ShowCardDetail, so the item needs no
 * knowledge of how details are shown. Text colours are separate and follow only when
 * UpdateCardTextColor is called.
 */
#include "battle/cards/ui/unit_card_item.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/ui/card_frame_view.h"
#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "meta/upgrades/card_visual_config.h"

namespace cb {

REGISTER_COMPONENT(UnitCardItem, "_cardNameText", "_cardDescriptionText", "_cardRankText", "_cardIcon",
                   "_cardButton", "_cardBackground", "_defaultCardTypeObject", "_chainCardTypeObject",
                   "_comboCardTypeObject", "_promotionCardTypeObject", "_lockedOverlay", "_unlockLevelText",
                   "_cardCanvasGroup");

void UnitCardItem::Awake() {
    if (!_cardButton) return;
    // Removes an earlier connection of this item, so a second Awake does not open the detail twice
    // for one press.
    _cardButton->onClick.DisconnectOwner(this);
    _cardButton->OnClick(this, &UnitCardItem::OnCardClicked);
}

void UnitCardItem::Initialize(const UnitCardDisplayData& cardData, ICardDetailDisplay* parentDisplay) {
    // The struct is copied, so the caller's own may go, but the card assets inside it and the
    // display are held by plain pointers and must stay alive.
    _cardData = cardData;
    _hasData = true;
    _parentDisplay = parentDisplay;
    DrawContent();
    DrawLockState();
    DrawTypeDecoration();
}

void UnitCardItem::DrawContent() {
    const CardDataSO* card = _cardData.CardData;
    // With no card the texts and the icon keep what they showed before; DrawLockState still runs,
    // as it needs only the copied data.
    if (!card) return;
    if (_cardNameText) _cardNameText->SetText(LocalizationManager::GetLocalizedText(card->cardName));
    if (_cardDescriptionText)
        _cardDescriptionText->SetText(LocalizationManager::GetLocalizedText(card->cardDescription));
    if (_cardRankText) _cardRankText->SetText(std::to_string(card->cardRank));
    const std::string icon = CardVisualConfig::GetUnitIconPath(card->targetUnit);
    // An icon that cannot be loaded leaves the earlier sprite in place.
    if (_cardIcon && ResourceUtility::LoadSprite(icon)) _cardIcon->SetSprite(icon);
}

void UnitCardItem::DrawLockState() {
    const bool locked = !_cardData.IsUnlocked;
    if (_lockedOverlay) _lockedOverlay->SetActive(locked);
    // The level text is written only for a locked card, since the status text of an unlocked one
    // is empty.
    if (locked && _unlockLevelText) _unlockLevelText->SetText(_cardData.GetUnlockStatusText());
    // A locked card is dimmed to 0.6 as a whole; setting 1.0 otherwise restores an item that
    // showed a locked card before.
    if (_cardCanvasGroup) _cardCanvasGroup->alpha = locked ? kLockedAlpha : 1.0f;
}

void UnitCardItem::DrawTypeDecoration() {
    const CardDataSO* card = _cardData.CardData;
    if (!card) return;
    // All four decorations go off first, so an item reused for another card type never shows two
    // at once.
    for (engine::Node* node : {_defaultCardTypeObject.Get(), _chainCardTypeObject.Get(),
                               _comboCardTypeObject.Get(), _promotionCardTypeObject.Get()})
        CardFrameView::SetActiveSafe(node, false);
    switch (card->cardType) {
        // Spawn cards have no decoration of their own and share the default one. A type not listed
        // here ends with all four off.
        case ECardType::Spawn:
        case ECardType::Common:
            CardFrameView::SetActiveSafe(_defaultCardTypeObject.Get(), true);
            break;
        case ECardType::Chain:
            CardFrameView::SetActiveSafe(_chainCardTypeObject.Get(), true);
            break;
        case ECardType::Promotion:
            CardFrameView::SetActiveSafe(_promotionCardTypeObject.Get(), true);
            break;
        case ECardType::Combo:
            CardFrameView::SetActiveSafe(_comboCardTypeObject.Get(), true);
            break;
        default:
            break;
    }
}

void UnitCardItem::UpdateCardTextColor() {
    // The card asset decides the type; the copied CardType is used only when there is no asset.
    // Types other than Promotion and Combo, Chain included, take the common colour.
    const ECardType type = _cardData.CardData ? _cardData.CardData->cardType : _cardData.CardType;
    const engine::Color color = type == ECardType::Promotion ? _promotionCardTextColor
                                : type == ECardType::Combo   ? _comboCardTextColor
                                                             : _commonCardTextColor;
    if (_cardNameText) _cardNameText->color = color;
    if (_cardRankText) _cardRankText->color = color;
}

void UnitCardItem::OnCardClicked() {
    // Does nothing before Initialize or when no display was given.
    if (_hasData && _parentDisplay) _parentDisplay->ShowCardDetail(_cardData);
}

}  // namespace cb
