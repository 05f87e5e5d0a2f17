// The one guild flag widget: an icon index shown as its flag, a selection mark, and an optional
// click that hands the index back.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Node;
class UiImage;
}  // namespace engine

namespace cb {

class GuildIcon : public engine::Component {
public:
    engine::Ref<engine::UiImage> _iconImage;
    engine::Ref<engine::Node> _selectOverlay;
    engine::Ref<engine::Button> _button;
    FIELDS(_iconImage, _selectOverlay, _button)

    void Bind(int32_t iconIndex, bool isSelected, std::function<void(int32_t)> onClick);
    void Bind(int32_t iconIndex) { Bind(iconIndex, false, {}); }
    void SetSelected(bool selected);
    void InvokeClick();
    int32_t IconIndex() const { return _iconIndex; }

private:
    void Awake() override;
    void OnDestroy() override;

    std::function<void(int32_t)> _onClick;
    int32_t _iconIndex = -1;
};

}  // namespace cb
