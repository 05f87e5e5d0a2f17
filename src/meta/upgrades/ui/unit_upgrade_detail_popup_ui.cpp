/*
 * Runs the detail popup of one unit and its two tabs. Opened takes the unit from its first
 * parameter, looks up the managers, binds the skin badge and starts on the upgrade tab. The two
 * Show methods switch the panel roots and hand the unit on to the matching panel, and
 * UpdateTabButtonStates then recolours both tabs. A successful upgrade goes through
 * ShowUpgradePanel again, so the panel is given the rows of the level just reached.
 */
#include "meta/upgrades/ui/unit_upgrade_detail_popup_ui.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/values/enum_names.h"
#include "meta/skins/ui/unit_skin_detail_panel.h"
#include "meta/skins/unit_skin_manager.h"
#include "meta/upgrades/ui/upgrade_screen_helpers.h"
#include "meta/upgrades/unit_upgrade_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/toast_manager.h"

namespace cb {

REGISTER_SCREEN(UnitUpgradeDetailPopupUI, "_root", "_skinPanel", "_skinTabRedDot");

namespace {
// ReportTutorialClick compares this with the tutorial's current block; in another block a press of
// the close button goes unreported.
constexpr int32_t kTutorialBlock = 3;
constexpr float kToastSeconds = 0.1f;
}  // namespace

void UnitUpgradeDetailPopupUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isActiveOnLoad = true;
    uiOptions.isDestroyOnHide = true;
    if (_upgradeTabButton) _upgradeTabButton->OnClick(this, &UnitUpgradeDetailPopupUI::ShowUpgradePanel);
    if (_skinTabButton) {
        _skinTabButton->OnClick(this, &UnitUpgradeDetailPopupUI::ShowSkinPanel);
        // A badge already set in the field is kept; GetOrAdd runs only when there is none.
        if (!_skinTabRedDot)
            _skinTabRedDot =
                engine::Ref<RedDotComponent>(RedDotComponent::GetOrAdd(_skinTabButton->GetNode()));
    }
    if (_closeButton) _closeButton->OnClick(this, &UnitUpgradeDetailPopupUI::OnCloseClicked);
}

void UnitUpgradeDetailPopupUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _unitUpgradeManager = Managers::Find<UnitUpgradeManager>();
    _uiManager = UIManager::Find();
    _unitSkinManager = Managers::Find<UnitSkinManager>();
    const EUnitType* unit = params.Get<EUnitType>(0);
    // Without a unit there is nothing to show, so the popup hides before the badge and the panels
    // are touched.
    if (!unit) {
        HideUnitDetail();
        return;
    }
    _unitType = *unit;
    // This is the slot's BadgeNode path with ".Skin" added, such as
    // "Lobby.Upgrade.Unit.Turret.Skin". The prefix is spelled out here, so a change of
    // UnitUpgradeSlot::kBadgeParent has to be repeated.
    if (_skinTabRedDot)
        _skinTabRedDot->SetNodeID("Lobby.Upgrade.Unit." + engine::EnumName(_unitType) + ".Skin");
    // Both panels learn their parent before ShowUpgradePanel displays the first of them.
    if (_upgradePanel) _upgradePanel->Initialize(this);
    if (_skinPanel) _skinPanel->_parent = this;
    ShowUpgradePanel();
}

void UnitUpgradeDetailPopupUI::HideUnitDetail() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

engine::Task<bool> UnitUpgradeDetailPopupUI::OnUpgradeRequestedAsync(EUnitType unitType) {
    if (!_unitUpgradeManager) co_return false;
    // The level is read again only after the upgrade has finished; a refused upgrade leaves the
    // panel as it is and returns false to the caller.
    const bool upgraded = co_await _unitUpgradeManager->UpgradeUnitAsync(unitType);
    if (upgraded) ShowUpgradePanel();
    co_return upgraded;
}

void UnitUpgradeDetailPopupUI::ShowUpgradePanel() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    if (_upgradePanelRoot) _upgradePanelRoot->SetActive(true);
    if (_skinPanelRoot) _skinPanelRoot->SetActive(false);
    if (_unitUpgradeManager && _upgradePanel) {
        const int32_t level = _unitUpgradeManager->GetUnitLevel(_unitType);
        // The panel gets two neighbouring rows to compare: at level 4 these are rows 4 and 5.
        _upgradePanel->Show(_unitType, _unitUpgradeManager->GetUpgradeData(_unitType, level),
                            _unitUpgradeManager->GetUpgradeData(_unitType, level + 1));
    }
    UpdateTabButtonStates(true);
}

void UnitUpgradeDetailPopupUI::ShowSkinPanel() {
    AudioUtils::RequestPlaySFXUnscaled("BottomTab");
    // The check comes before the panel roots change, so a unit with no skins leaves the upgrade
    // tab open and coloured as active. Without a skin manager the check is passed over and the tab
    // opens.
    if (_unitSkinManager && _unitSkinManager->GetAllSkinsData(_unitType).empty()) {
        ToastManager::ShowToast(UIText::Get("clear_list_not_available"), kToastSeconds, ToastType::Default);
        return;
    }
    if (_upgradePanelRoot) _upgradePanelRoot->SetActive(false);
    if (_skinPanelRoot) _skinPanelRoot->SetActive(true);
    if (_skinPanel) _skinPanel->Open(_unitType);
    UpdateTabButtonStates(false);
}

void UnitUpgradeDetailPopupUI::UpdateTabButtonStates(bool upgradeActive) {
    UpgradeScreens::ColorTab(_upgradeTabButton.Get(),
                             upgradeActive ? _activeButtonColor : _inactiveButtonColor,
                             upgradeActive ? _activeInnerImageColor : _inactiveInnerImageColor,
                             upgradeActive ? _activeTextColor : _inactiveTextColor);
    // The skin tab takes the opposite set of colours, so one of the two tabs is always the active
    // one.
    UpgradeScreens::ColorTab(_skinTabButton.Get(), upgradeActive ? _inactiveButtonColor : _activeButtonColor,
                             upgradeActive ? _inactiveInnerImageColor : _activeInnerImageColor,
                             upgradeActive ? _inactiveTextColor : _activeTextColor);
}

engine::Node* UnitUpgradeDetailPopupUI::GetCloseButtonTransform() const {
    return _closeButton ? _closeButton->GetNode() : nullptr;
}

void UnitUpgradeDetailPopupUI::OnCloseClicked() {
    // The press is reported before HideUnitDetail, while the button's node is still there:
    // isDestroyOnHide is set for this popup.
    if (_closeButton)
        UpgradeScreens::ReportTutorialClick(kTutorialBlock, ETutorialTarget::UnitUpgradeCloseButton,
                                            _closeButton->GetNode());
    AudioUtils::PlayButtonClick(1);
    HideUnitDetail();
}

}  // namespace cb
