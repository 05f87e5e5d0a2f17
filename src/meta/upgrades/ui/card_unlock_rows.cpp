/*
 * Fills the two card rows and turns a tap on the card name into a card detail view. The owner
 * hands a row its card through Initialize or SetData; the row keeps the pointer, and a tap builds
 * new display data from it in DisplayOf. The unit row passes that data to the panel given in
 * Initialize, the hero row to SelectedCardsInfoPanel. Until a card is set, a tap does nothing.
 */
#include "meta/upgrades/ui/card_unlock_rows.h"

#include "battle/cards/card_data_so.h"
#include "battle/cards/ui/card_info_panels.h"
#include "battle/cards/ui/unit_card_display_data.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"

namespace cb {

REGISTER_COMPONENT(CardUnlockItem, "_unlockPrefixText", "_cardNameText", "_unlockLevelText",
                   "_cardNameButton", "_lockedOverlay");
REGISTER_COMPONENT(CardUnlockStatItem, "_prefixText", "_cardNameText", "_suffixText", "_cardNameButton");

namespace {
std::string Bracketed(const CardDataSO* card) { return "[" + UIText::Get(card->cardName) + "]"; }

// The relation flags follow from the card type, so at most one of them is set: a Chain card gets
// HasChainRelation, a Combo card HasCombineRelation, and other types neither.
UnitCardDisplayData DisplayOf(const CardDataSO* card, bool isUnlocked) {
    UnitCardDisplayData display;
    display.CardData = card;
    display.IsUnlocked = isUnlocked;
    display.RequiredLevel = card->unitLevelLimit;
    display.CardType = card->cardType;
    display.Rank = card->cardRank;
    display.HasChainRelation = card->cardType == ECardType::Chain;
    display.HasCombineRelation = card->cardType == ECardType::Combo;
    return display;
}
}  // namespace

void CardUnlockItem::Awake() {
    if (!_cardNameButton) return;
    _cardNameButton->onClick.Clear();
    _cardNameButton->OnClick(this, &CardUnlockItem::OnCardNameClicked);
}

void CardUnlockItem::OnDestroy() {
    if (_cardNameButton) engine::Tweens::Kill(_cardNameButton->GetNode());
}

void CardUnlockItem::Initialize(const CardDataSO* cardData, bool isUnlocked,
                                ICardDetailDisplay* parentDisplay) {
    _cardData = cardData;
    _isUnlocked = isUnlocked;
    _parentDisplay = parentDisplay;
    UpdateDisplay();
    UpdateUnlockState();
}

void CardUnlockItem::UpdateDisplay() {
    if (!_cardData) return;
    if (_unlockPrefixText) _unlockPrefixText->SetText(UIText::Get("unlock_prefix"));
    if (_cardNameText) _cardNameText->SetText(Bracketed(_cardData));
    if (_unlockLevelText)
        _unlockLevelText->SetText(
            UIText::Format("level_format", {std::to_string(_cardData->unitLevelLimit)}));
}

void CardUnlockItem::UpdateUnlockState() {
    if (_lockedOverlay) _lockedOverlay->SetActive(!_isUnlocked);
    // The name stays tappable on a locked row as well, so a player can read about a card before
    // its level is reached; the lock shows in the overlay alone.
    if (_cardNameButton) _cardNameButton->interactable = true;
}

void CardUnlockItem::OnCardNameClicked() {
    if (_cardData && _parentDisplay) _parentDisplay->ShowCardDetail(DisplayOf(_cardData, _isUnlocked));
}

void CardUnlockStatItem::Awake() {
    if (_cardNameButton) _cardNameButton->OnClick(this, &CardUnlockStatItem::OnCardNameClicked);
}

void CardUnlockStatItem::OnDestroy() {
    if (_cardNameButton) _cardNameButton->onClick.DisconnectOwner(this);
}

// Null forgets the card but leaves the old texts standing, and OnCardNameClicked then ignores
// taps.
void CardUnlockStatItem::SetData(const CardDataSO* cardData) {
    _cardData = cardData;
    if (!cardData) return;
    if (_prefixText) _prefixText->SetText(UIText::Get("in_game"));
    if (_cardNameText) _cardNameText->SetText(Bracketed(cardData));
    if (_suffixText) _suffixText->SetText(UIText::Get("unlock_prefix"));
}

void CardUnlockStatItem::OnCardNameClicked() {
    if (!_cardData || !UIManager::Find()) return;
    // Passed as unlocked without a check, because HeroStatInfoPanel gives this row only cards
    // within the hero's rank.
    SelectedCardsInfoPanel::OpenCardDetail(DisplayOf(_cardData, true));
}

}  // namespace cb
