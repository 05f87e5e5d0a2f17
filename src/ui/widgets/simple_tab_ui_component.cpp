/*
 * Runs one tab: a tap goes to the callback that Setup stored, and selection is shown by colour
 * alone.
 */
#include "ui/widgets/simple_tab_ui_component.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(SimpleTabUiComponent, "_label", "_icon", "_selectedFx");

void SimpleTabUiComponent::Awake() {
    // The listener reads the stored callback at the moment of the tap, so Setup may run before or
    // after Awake, and a repeated Setup replaces the callback without connecting again.
    if (_button)
        _button->onClick.Connect(this, [this] {
            if (_onClick) _onClick();
        });
}

void SimpleTabUiComponent::OnDestroy() {
    if (_button) _button->onClick.Clear();
}

void SimpleTabUiComponent::Setup(const std::string& title, std::function<void()> onClick,
                                 const std::string& /*iconSprite*/) {
    _onClick = std::move(onClick);
    if (_label) _label->SetText(title);
}

void SimpleTabUiComponent::SetSelected(bool selected) {
    const engine::Color colour = selected ? engine::Color::White() : _dimmedColor;
    if (_label) _label->color = colour;
    if (_icon) _icon->color = colour;
}

}  // namespace cb
