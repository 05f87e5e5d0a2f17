/*
 * Draws one row of an item's acquisition list and starts its route on a click. SetupPath stores
 * the text and route type and redraws through Refresh, and OnPathClicked later uses the stored
 * type.
 */
#include "ui/popups/detail/acquisition_path_display_component.h"

#include "core/features/acquisition_routes.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/detail/item_detail_popup_ui.h"

namespace cb {

REGISTER_COMPONENT(AcquisitionPathDisplayComponent, "_pathButton", "_backgroundImage");

void AcquisitionPathDisplayComponent::Awake() {
    if (_pathButton) _pathButton->OnClick(this, &AcquisitionPathDisplayComponent::OnPathClicked);
}

void AcquisitionPathDisplayComponent::SetupPath(const std::string& pathDescription,
                                                EAcquisitionRouteType type) {
    _pathDescription = pathDescription;
    _routeType = type;
    Refresh();
}

void AcquisitionPathDisplayComponent::Refresh() {
    if (!_pathText) return;
    // A description without a translation is shown as its own key.
    _pathText->SetText(ItemDetailPopupUI::LookUpOrKey(_pathDescription));
    // Default stands for a row without a route: it gets the plain sprite and its button is
    // switched off.
    const bool hasRoute = _routeType != EAcquisitionRouteType::Default;
    if (_backgroundImage) _backgroundImage->SetSprite(hasRoute ? _pathBackground : _noramlBackground);
    if (_pathButton) _pathButton->GetNode()->SetActive(hasRoute);
}

void AcquisitionPathDisplayComponent::OnPathClicked() {
    // The route is started without waiting for its result, and the popup is hidden whether or not
    // a route handler was found.
    if (AcquisitionRoutes* routes = Managers::FindAs<AcquisitionRoutes>())
        routes->ExecuteAcquisitionRoute(_routeType).Forget();
    if (auto ui = UIManager::Find()) ui->Hide<ItemDetailPopupUI>();
}

}  // namespace cb
