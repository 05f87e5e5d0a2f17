#include "events/showcase/event_showcase_popup.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/template_library.h"
#include "engine/ui/button.h"
#include "events/showcase/event_showcase_provider.h"
#include "lobby/routes/acquisition_route_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/widgets/destroy_all.h"

namespace cb {

REGISTER_SCREEN(EventShowcasePopup);

void EventShowcasePopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

// Opened by the lobby's popup queue with the provider's route; without one it closes at once.
void EventShowcasePopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    _uiManager = UIManager::Find();
    Unbind();
    if (_goButton) _goButton->OnClick(this, &EventShowcasePopup::OnGoButtonClicked);
    for (auto& button : {_closeButton, _backgroundButton})
        if (button) button->OnClick(this, &EventShowcasePopup::OnCloseButtonClicked);
    const auto* route = params.Get<EAcquisitionRouteType>(0);
    _hasRoute = route != nullptr;
    if (!route) {
        if (_uiManager) _uiManager->Hide(this);
        return;
    }
    _currentRouteType = *route;
    SetupContent();
}

// Every way out, the go button's included, records the showcase as seen.
void EventShowcasePopup::Closed(const UIParams& params) {
    if (_hasRoute) MarkShowcaseSeenByRouteType(_currentRouteType);
    ClearContent();
    Unbind();
    UIBase::Closed(params);
}

void EventShowcasePopup::Unbind() {
    for (auto& button : {_goButton, _closeButton, _backgroundButton})
        if (button) button->onClick.DisconnectOwner(this);
}

void EventShowcasePopup::ClearContent() {
    DestroyChildrenNow(_contentRoot.Get(), [](engine::Node*) { return true; });
}

// A route without content shows the buttons over an empty area.
void EventShowcasePopup::SetupContent() {
    ClearContent();
    if (!_contentRoot) return;
    for (const ShowcaseConfig& config : _showcaseConfigs) {
        if (config.routeType != _currentRouteType) continue;
        if (!config.content.empty() && engine::TemplateLibrary::Main().Has(config.content))
            engine::TemplateLibrary::Main().Instantiate(config.content, _contentRoot.Get());
        return;
    }
}

void EventShowcasePopup::OnGoButtonClicked() {
    const EAcquisitionRouteType route = _currentRouteType;
    if (_uiManager) _uiManager->Hide(this);
    if (auto routes = Managers::Find<AcquisitionRouteManager>())
        routes->ExecuteAcquisitionRoute(route).Forget();
}

void EventShowcasePopup::OnCloseButtonClicked() {
    if (_uiManager) _uiManager->Hide(this);
}

// The first provider of the route in the registry's order; the others are left alone.
void EventShowcasePopup::MarkShowcaseSeenByRouteType(EAcquisitionRouteType route) {
    Managers* root = Managers::Instance();
    if (!root) return;
    for (IEventShowcaseProvider* provider : root->GetManagers<IEventShowcaseProvider>()) {
        if (provider->ShowcaseRouteType() != route) continue;
        provider->MarkShowcaseSeen();
        return;
    }
}

}  // namespace cb
