// The workshop: four tabs over the worn items (enhancement, refinement, dismantling, promotion),
// one shown at a time, with their tab buttons and a close button. The popup picks the opening tab
// and the item it starts on, paints the buttons, lets the refinement tab finish its preview before
// another tab or the close takes over, and shows the reforge offer once the result popups are gone.
#pragma once
#include <memory>
#include <vector>

#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/equipment/work_shop_mode.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class CostUIComponent;
class Equipment;
class EquipmentDismantleUIComponent;
class EquipmentEnhancementUIComponent;
class EquipmentPromotionUIComponent;
class EquipmentRefinementUIComponent;

class EquipmentWorkShopPopup : public UIBase {
public:
    engine::Ref<engine::Button> _enhanceButton, _refineButton, _dismantleButton, _promoteButton, _closeButton;
    engine::Color _activeButtonColor = engine::Color::White();
    engine::Color _inactiveButtonColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _activeTextColor = engine::Color::White();
    engine::Color _inactiveTextColor{0.7f, 0.7f, 0.7f, 1};
    engine::Color _activeInnerImageColor = engine::Color::White();
    engine::Color _inactiveInnerImageColor{0.7f, 0.7f, 0.7f, 1};
    engine::Ref<EquipmentEnhancementUIComponent> _enhancementUI;
    engine::Ref<EquipmentRefinementUIComponent> _refinementUI;
    engine::Ref<EquipmentDismantleUIComponent> _dismantleUI;
    engine::Ref<EquipmentPromotionUIComponent> _promotionUI;
    std::vector<engine::Ref<CostUIComponent>> _costUIComponents;
    FIELDS(_enhanceButton, _refineButton, _dismantleButton, _promoteButton, _closeButton, _activeButtonColor,
           _inactiveButtonColor, _activeTextColor, _inactiveTextColor, _activeInnerImageColor,
           _inactiveInnerImageColor, _enhancementUI, _refinementUI, _dismantleUI, _promotionUI,
           _costUIComponents)

    std::optional<std::type_index> ParentUIType() const override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;

    void SelectTab(EWorkshopTab target);
    void SetCurrentEquipmentType(EquipmentType type) { _currentEquipmentType = type; }
    engine::Node* GetRefinementTabButtonTransform() const;
    bool IsResultPopupOpen() const;
    void OnCloseClicked();

    EWorkshopTab CurrentTab() const { return _currentTab; }
    EquipmentType CurrentEquipmentType() const { return _currentEquipmentType; }
    // The tutorial writes the starting slot type directly.
    EquipmentType _currentEquipmentType = EquipmentType::Shield;

private:
    void OnCreate() override;
    void PerformSwitch(EWorkshopTab target);
    void InitializeTab(EWorkshopTab target);
    void ShowOnly(EWorkshopTab target);
    void PaintTabButtons();
    std::shared_ptr<Equipment> StartingItem();
    void OnReforgePromotionPopupReady();
    engine::Task<> ShowReforgeOfferWhenFreeAsync();

    std::shared_ptr<Equipment> _equipment;
    EWorkshopTab _currentTab = EWorkshopTab::None;
    bool _isSwitching = false;
    bool _promotionPopupPending = false;
};

}  // namespace cb
