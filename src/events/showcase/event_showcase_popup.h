// The lobby's one-time announcement of a live event's season: the content laid out for the event's
// route, and a button that leads to the event. Closing it by any button records it as seen.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "player/tables/currency_tables.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

class UIManager;

// What the popup shows for one route: a template copied into its content.
struct ShowcaseConfig {
    EAcquisitionRouteType routeType = EAcquisitionRouteType::Default;
    std::string content;  // a template's name
    FIELDS(routeType, content)
};

class EventShowcasePopup : public UIBase {
public:
    std::vector<ShowcaseConfig> _showcaseConfigs;
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::Button> _goButton, _closeButton, _backgroundButton;
    FIELDS(_showcaseConfigs, _contentRoot, _goButton, _closeButton, _backgroundButton)

    EAcquisitionRouteType CurrentRouteType() const { return _currentRouteType; }

private:
    void OnCreate() override;
    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void SetupContent();
    void ClearContent();
    void OnGoButtonClicked();
    void OnCloseButtonClicked();
    void MarkShowcaseSeenByRouteType(EAcquisitionRouteType route);
    void Unbind();

    EAcquisitionRouteType _currentRouteType = EAcquisitionRouteType::Default;
    bool _hasRoute = false;
    engine::Ref<UIManager> _uiManager;
};

}  // namespace cb
