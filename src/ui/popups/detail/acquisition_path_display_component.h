// One row of the item detail popup's list of places where an item is obtained. A row with a route
// carries a button that goes there and closes the popup; a text-only row has none.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "player/tables/currency_tables.h"

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class AcquisitionPathDisplayComponent : public engine::Component {
public:
    engine::Ref<engine::UiText> _pathText;
    engine::Ref<engine::Button> _pathButton;
    std::string _noramlBackground;  // the sprite of a text-only row
    std::string _pathBackground;    // the sprite of a row with a route
    engine::Ref<engine::UiImage> _backgroundImage;
    FIELDS(_pathText, _pathButton, _noramlBackground, _pathBackground, _backgroundImage)

    void SetupPath(const std::string& pathDescription, EAcquisitionRouteType type);
    void OnPathClicked();

private:
    void Awake() override;
    void Refresh();

    std::string _pathDescription;
    EAcquisitionRouteType _routeType = EAcquisitionRouteType::Default;
};

}  // namespace cb
