/*
 * Paints one reel item from a card, or as empty, and passes clicks on as a signal that carries the
 * item itself. Card type picks frame and background separately, with the default sprites as
 * fallback.
 */
#include "modes/race_tower/screens/race_tower_roulette_item_ui.h"

#include "battle/cards/card_data_so.h"
#include "battle/cardscreens/card_choice_ui.h"
#include "core/assets/resource_utility.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"

namespace cb {

REGISTER_COMPONENT(RaceTowerRouletteItemUI, "_spinningEffect", "_clickButton");
REGISTER_COMPONENT(SlotMachineItemUI);

void RaceTowerRouletteItemUI::Awake() {
    if (_clickButton) _clickButton->OnClick(this, [this] { OnClicked.Emit(this); });
}

// Drops the listeners, so none stays connected to an item that is going away.
void RaceTowerRouletteItemUI::OnDestroy() { OnClicked.Clear(); }

void RaceTowerRouletteItemUI::SetCardData(const CardDataSO* card) {
    // The pointer is kept, not the card's data, so the card must outlive its stay here.
    _cardData = card;
    _isEmpty = card == nullptr;
    // A null card marks the item empty but leaves the old pictures; SetEmpty is the call that
    // repaints them.
    if (!card) return;
    if (_unitIconImage) {
        // A unit without a picture keeps the one shown before.
        if (std::optional<Sprite> icon =
                ResourceUtility::LoadSprite(CardLook::UnitIconPath(card->targetUnit))) {
            _unitIconImage->SetSprite(icon->path);
            _unitIconImage->color = engine::Color::White();
        }
    }
    if (_frameImage) {
        // A combo card without a combo sprite set falls back to the default frame.
        bool combo = card->cardType == ECardType::Combo && !_comboFrameSprite.empty();
        _frameImage->SetSprite(combo ? _comboFrameSprite : _defaultFrameSprite);
    }
    if (_backgroundImage) {
        // A promotion card gets its own background on the default frame; a combo card gets the
        // reverse.
        const std::string* background = &_defaultBackground;
        if (card->cardType == ECardType::Chain && !_chainBackground.empty()) background = &_chainBackground;
        if (card->cardType == ECardType::Promotion && !_promotionBackground.empty())
            background = &_promotionBackground;
        _backgroundImage->SetSprite(*background);
    }
}

void RaceTowerRouletteItemUI::SetEmpty() {
    _cardData = nullptr;
    _isEmpty = true;
    if (_unitIconImage) {
        _unitIconImage->SetSprite(_emptySprite);
        _unitIconImage->color = engine::Color::White();
    }
    // Without this reset, an item that last held a combo card would keep its combo frame around
    // the empty picture.
    if (_frameImage) _frameImage->SetSprite(_defaultFrameSprite);
    if (_backgroundImage) _backgroundImage->SetSprite(_defaultBackground);
}

void RaceTowerRouletteItemUI::SetInteractable(bool interactable) {
    // Blocks or allows presses only; the card and its pictures stay.
    if (_clickButton) _clickButton->interactable = interactable;
}

void RaceTowerRouletteItemUI::SetSpinning(bool spinning) {
    if (_spinningEffect) _spinningEffect->SetActive(spinning);
}

}  // namespace cb
