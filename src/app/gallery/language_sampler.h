// Shows one text key in every language the game speaks at once, one label each, whatever the
// current language is: for checking glyphs, fallback fonts and line breaks side by side.
#pragma once
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class UiText;
}

namespace coilbreak {

class GalleryLanguages : public engine::Component {
public:
    std::string key;
    std::vector<engine::Ref<engine::UiText>> _labels;  // in the order of the languages
    FIELDS(key, _labels)

private:
    void Awake() override;
};

}  // namespace coilbreak
