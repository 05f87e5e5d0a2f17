// The details of one item about to be received or just received, opened from reward lists, result
// screens and offers: slot name, tier, picture, rarity, attack and the first two bonus lines, with a
// mark over a package's item.
#pragma once
#include <memory>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class Equipment;
class RarityLabelComponent;

class EquipmentResultDetailPopup : public UIBase {
public:
    engine::Ref<engine::UiText> _equipmentNameText, _equipmentTierText, _baseStatsValueText,
        _firstBonusStatsNameText, _firstBonusStatsValueText, _secondaryBonusStatsNameText,
        _secondaryBonusStatsValueText;
    engine::Ref<engine::UiImage> _equipmentIcon, _equipmentBackground, _forPackageOverlay;
    engine::Ref<RarityLabelComponent> _rarityLabel;
    engine::Ref<engine::Node> _bonusStatsPanel, _bonusFirstStatSlot, _bonusSecondStatSlot;
    engine::Ref<engine::Button> _closeButton;
    FIELDS(_equipmentNameText, _equipmentTierText, _baseStatsValueText, _firstBonusStatsNameText,
           _firstBonusStatsValueText, _secondaryBonusStatsNameText, _secondaryBonusStatsValueText,
           _equipmentIcon, _equipmentBackground, _forPackageOverlay, _rarityLabel, _bonusStatsPanel,
           _bonusFirstStatSlot, _bonusSecondStatSlot, _closeButton)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void ShowEquipmentDetail(std::shared_ptr<Equipment> equipment, bool isRandom);
    void ClosePopup();
    const std::shared_ptr<Equipment>& CurrentEquipment() const { return _currentEquipment; }

private:
    void OnCreate() override;
    void UpdateEquipmentInfo();
    void UpdateBaseStats();
    void UpdateBonusStats();

    std::shared_ptr<Equipment> _currentEquipment;
};

}  // namespace cb
