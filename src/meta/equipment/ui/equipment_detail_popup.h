// The worn item of one slot type, opened by a tap on a filled slot: a chip tab with the slot type's
// sockets (unlock one, take a chip out) and a stats tab, with the ways to the workshop's
// enhancement and refinement.
#pragma once
#include <memory>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/values/enum_names.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ChipSlotDisplay;
class Equipment;
class RarityLabelComponent;
class StarRatingComponent;
class StatRowView;

// The widget references and the two alpha values are named in the FIELDS list, while the shown
// tab, slot type and item at the bottom are run-time state kept out of it. A new widget reference
// therefore needs both a declaration and an entry in that list.
class EquipmentDetailPopup : public UIBase {
public:
    // The numbers are written out, so reordering the names does not change what a stored or cast
    // value means.
    CB_MEMBER_ENUM(PopupTabType, int32_t, Chip = 0, Equipment = 1)

    engine::Ref<engine::UiImage> _equipmentIcon, _equipmentBackground;
    engine::Ref<RarityLabelComponent> _rarityLabel;
    engine::Ref<engine::UiText> _equipmentNameText, _equipmentTierText, _enhancementLevelText;
    engine::Ref<StarRatingComponent> _starRating;
    engine::Ref<engine::Button> _chipStatTabButton, _equipmentStatTabButton;
    engine::Ref<engine::UiGroup> _chipTabCanvasGroup, _equipmentTabCanvasGroup;
    // Both alphas are opacities between 0 and 1; at 0.45 an element is a little under half opaque.
    float _selectedAlpha = 1;
    float _fadedAlpha = 0.45f;
    engine::Ref<engine::Node> _chipStatContent, _equipmentStatContent;
    std::vector<engine::Ref<ChipSlotDisplay>> _chipSlotDisplays;
    engine::Ref<engine::UiText> _baseAttackPowerText, _enhancementAttackPowerText;
    engine::Ref<engine::Node> _additionalStatsPanel;
    std::vector<engine::Ref<StatRowView>> _bonusStatRows;
    engine::Ref<engine::Node> _effectBoxRoot;
    engine::Ref<engine::UiText> _effectText;
    std::vector<engine::Ref<engine::Node>> _layoutRebuildOrder;
    engine::Ref<engine::Button> _enhanceButton, _refineButton, _closeButton;
    FIELDS(_equipmentIcon, _equipmentBackground, _rarityLabel, _equipmentNameText, _equipmentTierText,
           _enhancementLevelText, _starRating, _chipStatTabButton, _equipmentStatTabButton,
           _chipTabCanvasGroup, _equipmentTabCanvasGroup, _selectedAlpha, _fadedAlpha, _chipStatContent,
           _equipmentStatContent, _chipSlotDisplays, _baseAttackPowerText, _enhancementAttackPowerText,
           _additionalStatsPanel, _bonusStatRows, _effectBoxRoot, _effectText, _layoutRebuildOrder,
           _enhanceButton, _refineButton, _closeButton)

    void Opened(const UIParams& params) override;
    void SelectTab(PopupTabType tab);
    PopupTabType CurrentTab() const { return _currentTab; }
    // Hands out the member itself by reference, so it is null until an item has been set and
    // follows every later change. Copy the pointer to keep hold of one particular item.
    const std::shared_ptr<Equipment>& CurrentEquipment() const { return _currentEquipment; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    void UpdateTabLooks();
    void Refresh();
    // The item is a reference and cannot be null, so the case of an empty slot travels in the flag
    // instead.
    void ShowPictureAndName(const Equipment& item, bool nothingWorn);
    void RefreshSockets();
    void OnUnlockSocket(int32_t socket);
    void OnTakeOutChip(int32_t socket);
    // The body may suspend, so what it read from the popup before a wait may have changed after
    // it.
    engine::Task<> UnlockSocketAsync(int32_t socket);
    void OnEnhanceClicked();
    void OnRefineClicked();
    void Close();

    PopupTabType _currentTab = PopupTabType::Chip;
    // Kept apart from the item, so a slot type is still known while _currentEquipment is null.
    EquipmentType _currentEquipmentType = EquipmentType::Shield;
    std::shared_ptr<Equipment> _currentEquipment;
};

}  // namespace cb
