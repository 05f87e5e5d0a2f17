/*
 * Places the popup on its layer and hides it through the manager found at creation; the button's
 * click reaches an overriding ClosePopup, since the call is virtual.
 */
#include "modes/vanguard/screens/vanguard_popup_base.h"

#include "engine/ui/button.h"
#include "ui/framework/ui_manager.h"

namespace cb {

void VanguardPopupBase::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _uiManager = UIManager::Find();
    if (_closeButton) _closeButton->OnClick(this, &VanguardPopupBase::ClosePopup);
}

void VanguardPopupBase::ClosePopup() {
    if (_uiManager) _uiManager->Hide(this, UIParams{});
}

}  // namespace cb
