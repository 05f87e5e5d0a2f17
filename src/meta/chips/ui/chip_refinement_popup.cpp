/*
 * Trades refinement currency for a new effect on one chip. Opened takes the chip and looks up the
 * managers, and RefreshDisplay turns price and balance into the cost text and the state of the
 * button. Refine checks, draws, pays and applies in that order, then refreshes so that the next
 * press starts from the new effect and balance. The bottom tab bar is hidden while the popup is
 * open and brought back in Closed.
 */
#include "meta/chips/ui/chip_refinement_popup.h"

#include "core/text/text_utility.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_inventory_item.h"
#include "meta/chips/chip_manager.h"
#include "meta/chips/ui/chip_detail_popup.h"
#include "meta/chips/ui/chip_option_change_preview_popup.h"
#include "player/currency/currency_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/bottom_tab_hud.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ChipRefinementPopup, "_previewButton", "_closeButton2", "_refineEffectObject");

namespace {
constexpr ECurrencyType kRefineCurrency = ECurrencyType::RefineCurrency;
// Negative so that it cannot be mistaken for a price; 0 would read as a free refinement.
constexpr int32_t kNotRefinable = -1;
}  // namespace

// The one source of the price for the cost text, the check and the payment, so the three cannot
// drift apart.
int32_t ChipRefinementPopup::CalculateRefinementCost(EChipRarityType rarity) {
    switch (rarity) {
        case EChipRarityType::Legendary:
            return 6;
        case EChipRarityType::Mythic:
            return 12;
        case EChipRarityType::Transcend:
            return 20;
        default:
            return kNotRefinable;
    }
}

void ChipRefinementPopup::OnCreate() {
    UIBase::OnCreate();
    if (_refineButton) _refineButton->OnClick(this, &ChipRefinementPopup::OnRefinePressed);
    if (_previewButton) _previewButton->OnClick(this, &ChipRefinementPopup::OpenPreview);
    for (engine::Button* close : {_closeButton.Get(), _closeButton2.Get()})
        if (close) close->OnClick(this, &ChipRefinementPopup::ClosePopup);
}

void ChipRefinementPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _chipManager = Managers::Find<ChipManager>();
    _uiManager = UIManager::Find();
    _currencyManager = Managers::Find<CurrencyManager>();
    // Both the parameter and the chip it points to may be missing; in that case the chip held so
    // far stays selected.
    if (const auto* chip = params.Get<std::shared_ptr<Chip>>(0); chip && *chip) {
        _currentSeletedChip = *chip;
        if (_chipeffectDescription)
            _chipeffectDescription->SetText(_currentSeletedChip->GetFormattedEffectText());
    }
    RefreshDisplay();
    if (_uiManager)
        if (auto* tabs = _uiManager->IsOpened<BottomTabHUD>()) _uiManager->Hide(tabs);
}

void ChipRefinementPopup::Closed(const UIParams& params) {
    // Tested first, so a bar that is already open is not shown a second time.
    if (_uiManager && !_uiManager->IsOpened<BottomTabHUD>()) _uiManager->Show<BottomTabHUD>();
    UIBase::Closed(params);
}

bool ChipRefinementPopup::CanAffordRefinement() const {
    if (!_currentSeletedChip || !_currencyManager) return false;
    const int32_t price = CalculateRefinementCost(_currentSeletedChip->rarity);
    // The sign is tested first, so the marker for a chip that cannot be refined does not reach
    // CanAfford as an amount.
    return price >= 0 &&
           const_cast<CurrencyManager&>(*_currencyManager).CanAfford(kRefineCurrency, price, false);
}

void ChipRefinementPopup::RefreshDisplay() {
    if (!_currentSeletedChip) return;
    if (_chipInventoryItem) _chipInventoryItem->Initialize(_currentSeletedChip, true, false);
    if (_chipeffectDescription)
        _chipeffectDescription->SetText(_currentSeletedChip->GetFormattedEffectText());
    const int32_t price = CalculateRefinementCost(_currentSeletedChip->rarity);
    // Without a currency manager the balance counts as 0, and CanAffordRefinement is false as
    // well, so the button is disabled.
    const int32_t held = _currencyManager ? _currencyManager->GetCurrency(kRefineCurrency) : 0;
    const bool affordable = CanAffordRefinement();
    // Equal amounts are enough: 5 held against a price of 6 is red, 6 against 6 is green.
    if (_refinementCostText)
        _refinementCostText->SetText(engine::Compose("<color={0}>{1}</color> / {2}",
                                                     held < price ? "#FF0000" : "#00FF00",
                                                     TextUtility::FormatCurrency(held), price));
    if (!_refineButton) return;
    _refineButton->SetInteractable(affordable);
    if (auto* label = _refineButton->GetNode()->GetComponentInChildren<engine::UiText>(true)) {
        // The label's own colour is read once, before the first write below. Reading it on a later
        // refresh could pick up the unaffordable grey and keep it as the original.
        if (!_labelColorTaken) {
            _refineButtonOriginalTextColor = label->color;
            _labelColorTaken = true;
        }
        label->color = affordable ? _refineButtonOriginalTextColor : kUnaffordableLabel;
    }
}

const ChipEffectData* ChipRefinementPopup::GenerateRandomNewChipEffect() const {
    if (!_chipManager || !_currentSeletedChip) return nullptr;
    // The limit ends the search when the chip's current effect is the only row, or when no row
    // comes back at all. Null therefore means that no other row came up in kDrawAttempts draws.
    for (int32_t attempt = 0; attempt < kDrawAttempts; ++attempt) {
        const ChipEffectData* row =
            _chipManager->SelectRandomEffect(_currentSeletedChip->rarity, _currentSeletedChip->slotType);
        if (row && row->chipID != _currentSeletedChip->chipEffectDataId) return row;
    }
    return nullptr;
}

// The new effect is drawn before the price is taken: when no other row exists the player keeps
// the currency, instead of paying for a chip that stays as it was.
bool ChipRefinementPopup::Refine() {
    // CanAffordRefinement also proves that the chip and the currency manager are set, which the
    // lines below rely on without testing again.
    if (!CanAffordRefinement() || !_chipManager) return false;
    const ChipEffectData* row = GenerateRandomNewChipEffect();
    if (!row) return false;
    const int32_t price = CalculateRefinementCost(_currentSeletedChip->rarity);
    // The last step that can fail: past this point the price is paid, the effect is applied and
    // the result is true.
    if (!_currencyManager->SpendCurrency(kRefineCurrency, price, true)) return false;
    _newChipEffectData = row;
    _chipManager->AcceptChipRefine(_currentSeletedChip, row);
    if (_refineEffectObject) {
        // Switched off and on so the effect starts anew if it is still active from the press
        // before.
        _refineEffectObject->SetActive(false);
        _refineEffectObject->SetActive(true);
    }
    // The detail popup may be open with the same chip and would go on showing the old effect.
    if (_uiManager)
        if (auto* detail = _uiManager->IsOpened<ChipDetailPopup>()) detail->UpdateChipInfoDisplay();
    AudioUtils::RequestPlaySFX("option_change", 1, 1);
    // Needed after paying: a Mythic chip costs 12, so a balance of 20 falls to 8 and the button is
    // disabled for the next press.
    RefreshDisplay();
    return true;
}

void ChipRefinementPopup::OpenPreview() {
    // The preview reads rarity at position 0 and slot type at position 1, each by its exact type,
    // so order and types must stay as they are.
    if (_uiManager && _currentSeletedChip)
        _uiManager->Show<ChipOptionChangePreviewPopup>(
            {_currentSeletedChip->rarity, _currentSeletedChip->slotType});
}

void ChipRefinementPopup::ClosePopup() {
    if (_uiManager) _uiManager->Hide(this);
}

}  // namespace cb
