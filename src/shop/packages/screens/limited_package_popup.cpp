/*
 * Prepares the limited package popup each time it opens: refreshes the reforge tracks, binds the
 * close button, marks the new packages on display and selects the first of them. The tabs and the
 * item are left to LimitedPackageUI, which also answers the two static queries, so both can be
 * asked without an open popup.
 */
#include "shop/packages/screens/limited_package_popup.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "shop/packages/limited_package_manager.h"
#include "shop/packages/reforge_package_manager.h"
#include "shop/packages/screens/limited_package_ui.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(LimitedPackagePopup, "_limitedPackageUI");

bool LimitedPackagePopup::HasActivePackages() { return LimitedPackageUI::HasActivePackages(); }
bool LimitedPackagePopup::HasNewlyUnlockedPackage() { return LimitedPackageUI::HasNewlyUnlockedPackage(); }

void LimitedPackagePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void LimitedPackagePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Comes before the lists are read below, so that they are taken after the tracks have been
    // refreshed.
    if (auto reforge = Managers::Find<ReforgePackageManager>()) reforge->RefreshTracksForDisplay();
    if (_closeButton) {
        _closeButton->onClick.Clear();
        _closeButton->OnClick(this, &LimitedPackagePopup::OnClose);
    }
    if (!_limitedPackageUI) _limitedPackageUI = GetNode()->GetComponentInChildren<LimitedPackageUI>(true);
    auto packages = Managers::Find<LimitedPackageManager>();
    if (!packages) return;
    // Only what is shown is marked: offers hidden behind a promotion keep their windows unstarted.
    const std::vector<std::string> display = packages->GetDisplayProductIds();
    std::string first;
    // Each new package on display is marked, but only the first is selected. With A, B and C new
    // and only B and C on display, B and C are marked, B is selected and A stays unmarked.
    for (const std::string& id : packages->GetNewlyUnlockedProductIds()) {
        if (std::ranges::find(display, id) == display.end()) continue;
        packages->MarkUnlockPopupShown(id, true);
        if (first.empty()) first = id;
    }
    if (!first.empty() && _limitedPackageUI) _limitedPackageUI->SetInitialProductId(first);
}

void LimitedPackagePopup::OnClose() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

}  // namespace cb
