/*
 * Paints one colour over the listed images and texts, alpha included. SetSelect stores no state,
 * so the caller must call it at every change of selection.
 */
#include "ui/widgets/toggle_menu_button.h"

#include "engine/templates/component_registry.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(ToggleMenuButton);

void ToggleMenuButton::SetSelect(bool selected) {
    const engine::Color colour = selected ? _selectedButtonColor : _normalButtonColor;
    for (const auto& image : _imageList)
        if (image) image->color = colour;
    for (const auto& text : _textList)
        if (text) text->color = colour;
}

}  // namespace cb
