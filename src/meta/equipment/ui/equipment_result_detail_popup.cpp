/*
 * Shows one item in a popup and lets go of it on closing. Opened unpacks the parameters, the item
 * first and an optional flag second, and passes them to ShowEquipmentDetail, which can also be
 * called directly. That method stores the item before it runs the three update steps, because they
 * read it from the member and do not test it for null. Widgets are tested before use, so a layout
 * may leave some of them out.
 */
#include "meta/equipment/ui/equipment_result_detail_popup.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "meta/equipment/equipment.h"
#include "meta/equipment/ui/equipment_screens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/rarity_label_component.h"

namespace cb {

// Both strings spell member names of the popup. The compiler does not check them, so renaming
// either member means changing it here too.
REGISTER_SCREEN(EquipmentResultDetailPopup, "_rarityLabel", "_forPackageOverlay");

void EquipmentResultDetailPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    if (_closeButton) _closeButton->OnClick(this, &EquipmentResultDetailPopup::ClosePopup);
}

void EquipmentResultDetailPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Two kinds of missing item are told apart. Without a usable parameter the method returns and
    // leaves the content alone, while a parameter that holds a null item goes on to
    // ShowEquipmentDetail, which closes the popup.
    const auto* equipment = params.Count() > 0 ? params.Get<std::shared_ptr<Equipment>>(0) : nullptr;
    if (!equipment) return;
    // The flag may be left out; a missing one counts as false and hides the overlay.
    const auto* isRandom = params.Count() >= 2 ? params.Get<bool>(1) : nullptr;
    ShowEquipmentDetail(*equipment, isRandom && *isRandom);
}

void EquipmentResultDetailPopup::ShowEquipmentDetail(std::shared_ptr<Equipment> equipment, bool isRandom) {
    _currentEquipment = std::move(equipment);
    if (!_currentEquipment) {
        ClosePopup();
        return;
    }
    UpdateEquipmentInfo();
    UpdateBaseStats();
    UpdateBonusStats();
    if (_forPackageOverlay) _forPackageOverlay->GetNode()->SetActive(isRandom);
    // Comes last because the texts and the panels switched on or off above can change the size of
    // the content.
    engine::UiLayout::RebuildNow(GetNode());
}

void EquipmentResultDetailPopup::UpdateEquipmentInfo() {
    const Equipment& item = *_currentEquipment;
    if (_equipmentNameText) _equipmentNameText->SetText(EquipmentScreens::TypeName(item.equipmentType));
    // Tier0 gets an empty label, which also clears the text left by an item shown earlier.
    if (_equipmentTierText)
        _equipmentTierText->SetText(item.tier == EquipmentTier::Tier0
                                        ? std::string()
                                        : EquipmentScreens::TierText("equipment_tier_suffix", item));
    EquipmentScreens::ShowSpriteIfAny(_equipmentIcon.Get(), item.iconPath);
    EquipmentScreens::ShowSpriteIfAny(_equipmentBackground.Get(), item.rarityFramePath);
    if (_rarityLabel) _rarityLabel->Initialize(item.rarity);
}

// Shows the item's own attack without any enhancement, rounded to a whole number: 16.8 reads 17.
void EquipmentResultDetailPopup::UpdateBaseStats() {
    if (_baseStatsValueText)
        _baseStatsValueText->SetText(engine::Compose("{0:F0}", _currentEquipment->attackPower));
}

// Only the first two lines, and only from Epic up; the panel follows the first line alone.
void EquipmentResultDetailPopup::UpdateBonusStats() {
    const Equipment& item = *_currentEquipment;
    // The comparison relies on the order of the rarity enum, so a value inserted there can change
    // which items show their lines.
    const bool lines = item.rarity > EquipmentRarity::Rare;
    const bool first = lines && item.bonusType() != EquipmentBonusType::None;
    const bool second = lines && item.secondaryBonusType() != EquipmentBonusType::None;
    if (_bonusStatsPanel) _bonusStatsPanel->SetActive(first);
    if (_bonusFirstStatSlot) _bonusFirstStatSlot->SetActive(first);
    // Texts are written only for a visible line. A hidden slot keeps its old text, which is
    // replaced before the slot is shown again.
    if (first) {
        if (_firstBonusStatsNameText) _firstBonusStatsNameText->SetText(item.GetBonusTypeDisplayName());
        if (_firstBonusStatsValueText)
            _firstBonusStatsValueText->SetText(engine::Compose("{0:F0}", item.GetTotalBonusValue()));
    }
    if (_bonusSecondStatSlot) _bonusSecondStatSlot->SetActive(second);
    if (second) {
        if (_secondaryBonusStatsNameText)
            _secondaryBonusStatsNameText->SetText(item.GetSecondaryBonusTypeDisplayName());
        if (_secondaryBonusStatsValueText)
            _secondaryBonusStatsValueText->SetText(
                engine::Compose("{0:F0}", item.GetTotalSecondaryBonusValue()));
    }
}

void EquipmentResultDetailPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide<EquipmentResultDetailPopup>();
}

void EquipmentResultDetailPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    // Releases the popup's share of the item, so a closed popup does not keep it alive and
    // CurrentEquipment returns null.
    _currentEquipment.reset();
}

}  // namespace cb
