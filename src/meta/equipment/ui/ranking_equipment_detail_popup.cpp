/*
 * Shows one item and its chips from the parameters alone, changing neither. Opened checks and
 * copies them, selects the chip tab and fills both tabs through Refresh, so a later tab change
 * only has to swap visibility and redraw the sockets. The refresh helpers below Refresh read
 * _equipment without testing it and rely on Refresh having done so. Closed drops the item and the
 * chips.
 */
#include "meta/equipment/ui/ranking_equipment_detail_popup.h"

#include "core/assets/resource_utility.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_slot_widgets.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/equipment_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/rarity_label_component.h"

namespace cb {

REGISTER_SCREEN(RankingEquipmentDetailPopup, "_backgroundCloseButton", "_rarityLabel");

namespace {
constexpr std::string_view kUnknownName = "common_unknown";

// An empty key, meaning the enum value has no name, is replaced by the key for "unknown", so the
// title still has text in both halves.
std::string NameOf(std::string_view key) { return UIText::Get(key.empty() ? kUnknownName : key); }
}  // namespace

void RankingEquipmentDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // The list holds copies of the two references, but the handler is attached to the buttons they
    // point at.
    for (auto& button : {_closeButton, _backgroundCloseButton})
        if (button) button->OnClick(this, &RankingEquipmentDetailPopup::OnCloseClicked);
    if (_chipStatTabButton)
        _chipStatTabButton->OnClick(this, [this] {
            // A tap on the tab already shown is ignored here and not in SelectTab, because Opened
            // must be able to select the chip tab again when it is already the current one.
            if (_currentTab != TabType::Chip) SelectTab(TabType::Chip);
        });
    if (_equipmentStatTabButton)
        _equipmentStatTabButton->OnClick(this, [this] {
            if (_currentTab != TabType::Equipment) SelectTab(TabType::Equipment);
        });
}

void RankingEquipmentDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    const auto* equipment = params.Get<std::shared_ptr<Equipment>>(0);
    const auto* chips = params.Get<ChipMap>(1);
    // Item and chip map are both required, and a null item counts as missing. An empty map is fine
    // and shows every socket empty. On failure the popup hides itself before anything is stored.
    if (params.Count() < 2 || !equipment || !*equipment || !chips) {
        OnCloseClicked();
        return;
    }
    _equipment = *equipment;
    _chips = *chips;
    // The level is optional: without a third parameter it is 0, which hides the enhancement
    // figures.
    const auto* level = params.Get<int32_t>(2);
    _enhancementLevel = level ? *level : 0;
    SelectTab(TabType::Chip);
    Refresh();
}

void RankingEquipmentDetailPopup::Closed(const UIParams& params) {
    // Releases the shared item and chips, so a closed popup does not keep them alive.
    _equipment.reset();
    _chips.clear();
    UIBase::Closed(params);
}

void RankingEquipmentDetailPopup::OnCloseClicked() {
    if (auto ui = UIManager::Find()) ui->Hide<RankingEquipmentDetailPopup>();
}

void RankingEquipmentDetailPopup::SelectTab(TabType tab) {
    _currentTab = tab;
    const bool chipTab = tab == TabType::Chip;
    // Both tab buttons stay visible; the one not chosen is only faded, while the content nodes are
    // switched on and off.
    if (_chipTabCanvasGroup) _chipTabCanvasGroup->alpha = chipTab ? _selectedAlpha : _fadedAlpha;
    if (_equipmentTabCanvasGroup) _equipmentTabCanvasGroup->alpha = chipTab ? _fadedAlpha : _selectedAlpha;
    if (_chipStatContent) _chipStatContent->SetActive(chipTab);
    if (_equipmentStatContent) _equipmentStatContent->SetActive(!chipTab);
    if (chipTab) RefreshChipDisplays();
}

void RankingEquipmentDetailPopup::Refresh() {
    if (!_equipment) return;
    RefreshInfo();
    RefreshStats();
    RefreshChipDisplays();
}

void RankingEquipmentDetailPopup::RefreshInfo() {
    // The title is the rarity's name and the type's name joined by a hyphen, each translated on
    // its own.
    const std::string name = NameOf(EquipmentTypeExtensions::RarityNameKey(_equipment->rarity)) + "-" +
                             NameOf(EquipmentTypeExtensions::NameKey(_equipment->equipmentType));
    if (_equipmentNameText) _equipmentNameText->SetText(name);
    if (_equipmentTierText)
        _equipmentTierText->SetText(
            UIText::Format("equipment_tier", {std::to_string(static_cast<int>(_equipment->tier))}));
    // Level 5 reads "+5"; level 0 gives an empty text, which also wipes what an earlier item left.
    if (_enhancementLevelText)
        _enhancementLevelText->SetText(_enhancementLevel >= 1 ? engine::Compose("+{0}", _enhancementLevel)
                                                              : "");
    if (_rarityLabel) _rarityLabel->Initialize(_equipment->rarity);
    // If no sprite can be loaded, the image keeps the one it had.
    if (_equipmentIcon)
        if (auto sprite =
                ResourceUtility::LoadSprite(ResourceUtility::GetEquipmentIconPath(_equipment->equipmentType)))
            _equipmentIcon->SetSprite(sprite->path);
    if (_equipmentBackground)
        if (auto frame =
                ResourceUtility::LoadSprite(ResourceUtility::GetEquipmentRarityFramePath(_equipment->rarity)))
            _equipmentBackground->SetSprite(frame->path);
}

void RankingEquipmentDetailPopup::RefreshStats() {
    // The item's own attack, without the enhancement, which has its own line below. Both are
    // written without decimals.
    if (_baseAttackPowerText)
        _baseAttackPowerText->SetText(engine::Compose("{0:N0}", _equipment->attackPower));
    if (_enhancementAttackPowerText) {
        if (_enhancementLevel < 1) {
            _enhancementAttackPowerText->GetNode()->SetActive(false);
        } else {
            auto manager = Managers::Find<EquipmentManager>();
            // The bonus is not stored on the item: it is looked up in the upgrade table by level.
            if (const EquipmentUpgradeDataSO* row =
                    manager ? manager->GetEquipmentUpgradeData(_enhancementLevel) : nullptr) {
                _enhancementAttackPowerText->SetText(engine::Compose("+{0:N0}", row->attackValue));
                _enhancementAttackPowerText->GetNode()->SetActive(true);
            }
        }
    }
    // The panel stays while at least one of the two lines exists; each line then hides itself
    // separately.
    const bool anyLine = _equipment->bonusType() != EquipmentBonusType::None ||
                         _equipment->secondaryBonusType() != EquipmentBonusType::None;
    if (_additionalStatsPanel) _additionalStatsPanel->SetActive(anyLine);
    RefreshBonusLine(0, _firstBonusStatText, _firstBonusValueText);
    RefreshBonusLine(1, _secondBonusStatText, _secondBonusValueText);
}

void RankingEquipmentDetailPopup::RefreshBonusLine(int32_t line, const engine::Ref<engine::UiText>& name,
                                                   const engine::Ref<engine::UiText>& value) {
    const bool shown = _equipment->GetOptionStat(line) != EquipmentBonusType::None;
    if (name) {
        name->GetNode()->SetActive(shown);
        // The name is set only for an existing bonus, so a None type is never asked for its
        // display name.
        if (shown)
            name->SetText(line == 0 ? _equipment->GetBonusTypeDisplayName()
                                    : _equipment->GetSecondaryBonusTypeDisplayName());
    }
    if (value) {
        value->GetNode()->SetActive(shown);
        // The value is already in percent and is not multiplied: 12.5 reads "+12.5%".
        if (shown) value->SetText(engine::Compose("+{0:F1}%", _equipment->GetOptionValue(line)));
    }
}

void RankingEquipmentDetailPopup::RefreshChipDisplays() {
    for (size_t i = 0; i < _chipSlotDisplays.size(); ++i) {
        if (!_chipSlotDisplays[i]) continue;
        // The map's key is the socket's index in the display list. With chips under 0 and 2 and
        // three displays, the middle one is drawn empty; a key past the last display is not drawn.
        auto chip = _chips.find(static_cast<int32_t>(i));
        // The state for a filled socket offers no removal, as the item is only being looked at.
        if (chip != _chips.end())
            _chipSlotDisplays[i]->SetState(EChipSlotState::CantUnequip, chip->second);
        else
            _chipSlotDisplays[i]->SetState(EChipSlotState::Empty, nullptr);
    }
}

}  // namespace cb
