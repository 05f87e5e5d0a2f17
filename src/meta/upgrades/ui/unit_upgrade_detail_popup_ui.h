// The popup that a unit's slot opens: an upgrade tab (the detail panel) and a skin tab.
#pragma once
#include "core/data/shared_enums.h"
#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "meta/upgrades/ui/unit_upgrade_detail_panel.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class RedDotComponent;
class UIManager;
class UnitSkinDetailPanel;
class UnitSkinManager;
class UnitUpgradeManager;

// Acts as the IUnitDetailParent of the upgrade panel, which receives this object in Initialize and
// can reach hiding and upgrading through that interface.
class UnitUpgradeDetailPopupUI : public UIBase, public IUnitDetailParent {
public:
    engine::Ref<engine::Node> _root, _upgradePanelRoot, _skinPanelRoot;
    engine::Ref<engine::Button> _closeButton, _upgradeTabButton, _skinTabButton;
    engine::Ref<UnitUpgradeDetailPanel> _upgradePanel;
    engine::Ref<UnitSkinDetailPanel> _skinPanel;
    // May be left empty: OnCreate then gets or adds a badge on the skin tab button's node.
    engine::Ref<RedDotComponent> _skinTabRedDot;
    // The active and inactive colours come in pairs for the button's own image, its label and its
    // inner images; with these defaults an inactive tab turns grey.
    engine::Color _activeButtonColor{1, 1, 1, 1};
    engine::Color _inactiveButtonColor{0.6f, 0.6f, 0.6f, 1};
    engine::Color _activeTextColor{1, 1, 1, 1};
    engine::Color _inactiveTextColor{0.7f, 0.7f, 0.7f, 1};
    engine::Color _activeInnerImageColor{1, 1, 1, 1};
    engine::Color _inactiveInnerImageColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_root, _upgradePanelRoot, _skinPanelRoot, _closeButton, _upgradeTabButton, _skinTabButton,
           _upgradePanel, _skinPanel, _skinTabRedDot, _activeButtonColor, _inactiveButtonColor,
           _activeTextColor, _inactiveTextColor, _activeInnerImageColor, _inactiveInnerImageColor)

    void Opened(const UIParams& params) override;
    void HideUnitDetail() override;
    // Yields true only when the manager reports the upgrade as done; without a manager it yields
    // false.
    engine::Task<bool> OnUpgradeRequestedAsync(EUnitType unitType) override;
    void ShowUpgradePanel();
    void ShowSkinPanel();
    // True marks the upgrade tab as active, false the skin tab.
    void UpdateTabButtonStates(bool upgradeActive);
    // Null when the popup has no close button.
    engine::Node* GetCloseButtonTransform() const;
    UnitUpgradeDetailPanel* GetUpgradePanel() const { return _upgradePanel.Get(); }
    EUnitType UnitType() const { return _unitType; }

private:
    void OnCreate() override;
    void OnCloseClicked();

    // Turret is only the starting value; Opened replaces it with the unit it was given.
    EUnitType _unitType = EUnitType::Turret;
    engine::Ref<UnitUpgradeManager> _unitUpgradeManager;
    engine::Ref<UIManager> _uiManager;
    engine::Ref<UnitSkinManager> _unitSkinManager;
};

}  // namespace cb
