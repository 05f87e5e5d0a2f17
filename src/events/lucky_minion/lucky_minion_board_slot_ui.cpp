/*
 * Draws one board cell from its table row and reports touches on it. Setup stores the row,
 * rebuilds the visuals from it and puts the cell into its resting state; the board then drives the
 * light and the won-cell effect through the small switches. Parts that are not assigned are
 * skipped.
 */
#include "events/lucky_minion/lucky_minion_board_slot_ui.h"

#include <string>

#include "core/assets/resource_utility.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/enum_names.h"
#include "player/tables/currency_tables.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(LuckyMinionBoardSlotUI, "_backgroundImage", "_nameText", "_highlightEffect", "_rewardVFX");

namespace {
void Show(engine::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
}  // namespace

void LuckyMinionBoardSlotUI::Setup(const LuckyMinionTableDataSO& row) {
    // The row is copied in before UpdateVisuals, which reads it from the member and returns early
    // without it.
    _slotData = row;
    _slotIndex = row.slotIndex;
    if (_slotButton) {
        // Setup runs again on each refresh of the board. Clearing first leaves one handler, so a
        // touch is reported once.
        _slotButton->onClick.Clear();
        _slotButton->onClick.Connect(this, [this] { OnSlotClicked.Emit(this); });
    }
    UpdateVisuals();
    SetHighlight(false);
    HideRewardVFX();
}

// The name is the currency's member name as a text key ("LuckyMinionCurrency").
void LuckyMinionBoardSlotUI::UpdateVisuals() {
    if (!_slotData) return;
    const LuckyMinionTableDataSO& row = *_slotData;
    if (_iconImage) {
        auto icon = ResourceUtility::GetCurrencyIcon(row.rewardType);
        if (icon) _iconImage->SetSprite(icon->path);
        // Without an icon the image is hidden, so a reused cell does not show the previous
        // reward's picture.
        _iconImage->GetNode()->SetActive(icon.has_value());
    }
    if (_amountText) {
        _amountText->SetText(std::to_string(row.rewardAmount));
        _amountText->GetNode()->SetActive(true);
    }
    if (_nameText)
        _nameText->SetText(LocalizationManager::GetLocalizedText(engine::EnumName(row.rewardType)));
    // The frame follows the currency's rarity. If the currency data or the sprite is not found,
    // the background keeps what it had.
    if (_backgroundImage)
        if (const CurrencyDataSO* data = ItemDisplayComponent::LoadCurrencyData(row.rewardType))
            if (auto frame =
                    ResourceUtility::LoadSprite(ResourceUtility::GetChipRarityFramePath(data->rarity)))
                _backgroundImage->SetSprite(frame->path);
}

void LuckyMinionBoardSlotUI::SetHighlight(bool on) { Show(_highlightEffect.Get(), on); }
void LuckyMinionBoardSlotUI::PlayRewardVFX() { Show(_rewardVFX.Get(), true); }
void LuckyMinionBoardSlotUI::HideRewardVFX() { Show(_rewardVFX.Get(), false); }

void LuckyMinionBoardSlotUI::ResetState() {
    SetHighlight(false);
    HideRewardVFX();
}

void LuckyMinionBoardSlotUI::OnDestroy() {
    // The click handler holds a bare pointer to this cell, so it must not remain on the button
    // once the cell is gone.
    if (_slotButton) _slotButton->onClick.Clear();
    OnSlotClicked.Clear();
}

}  // namespace cb
