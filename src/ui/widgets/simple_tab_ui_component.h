// One tab of a screen's own tab row (the event exchange shop builds one per event): a titled
// button that calls its owner back and shows whether it is the chosen tab by dimming the others.
#pragma once
#include <functional>
#include <string>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class SimpleTabUiComponent : public engine::Component {
public:
    engine::Ref<engine::Button> _button;
    engine::Ref<engine::UiText> _label;
    engine::Ref<engine::UiImage> _icon;
    engine::Ref<engine::Node> _selectedFx;  // placed by the template; the code leaves it alone
    engine::Color _dimmedColor{0.7f, 0.7f, 0.7f, 1};
    FIELDS(_button, _label, _icon, _selectedFx, _dimmedColor)

    // The icon is the template's: the sprite given here is not applied.
    void Setup(const std::string& title, std::function<void()> onClick, const std::string& iconSprite = {});
    void SetSelected(bool selected);

private:
    void Awake() override;
    void OnDestroy() override;

    std::function<void()> _onClick;
};

}  // namespace cb
