// A menu button of the mode shops that shows whether its menu is the chosen one: every listed
// image and text takes the selected colour, or the dimmed normal colour.
#pragma once
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/ui/button.h"

namespace engine {
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class ToggleMenuButton : public engine::Button {
public:
    std::vector<engine::Ref<engine::UiImage>> _imageList;
    std::vector<engine::Ref<engine::UiText>> _textList;
    engine::Color _selectedButtonColor{1, 1, 1, 1};
    engine::Color _normalButtonColor{0.4f, 0.4f, 0.4f, 1};

    void SetSelect(bool selected);

    template <typename V>
    void VisitFields(V&& visit) {
        VisitSelectableFields(visit);
        visit("_imageList", _imageList);
        visit("_textList", _textList);
        visit("_selectedButtonColor", _selectedButtonColor);
        visit("_normalButtonColor", _normalButtonColor);
    }
};

}  // namespace cb
