/*
 * Hosts the stage-clear pager as a popup. Opening binds the close button and then picks the
 * pager's mode, and that choice is what builds the cells. Which packages appear is decided by the
 * pager, not here.
 */
#include "shop/packages/screens/clear_package_popup.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "shop/packages/screens/clear_package_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(ClearPackagePopup, "_clearPackageUI");

void ClearPackagePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void ClearPackagePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (_closeButton) {
        // Cleared first, so that repeated openings leave one handler on the button and not one per
        // opening.
        _closeButton->onClick.Clear();
        _closeButton->OnClick(this, &ClearPackagePopup::OnCloseButtonClicked);
    }
    if (!_clearPackageUI) _clearPackageUI = GetNode()->GetComponentInChildren<ClearPackageUI>(true);
    if (!_clearPackageUI) return;
    const std::string* forced = params.Get<std::string>(0);
    if (forced && !forced->empty())
        _clearPackageUI->SetForcedSingleProduct(*forced);
    else
        _clearPackageUI->SetPopupOnlyHighestPurchasable(true);
}

void ClearPackagePopup::OnCloseButtonClicked() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void ClearPackagePopup::OnDestroy() {
    if (_closeButton) _closeButton->onClick.Clear();
}

}  // namespace cb
