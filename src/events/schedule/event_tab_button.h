// One tab of the event hub: the event it stands for, its button, and the graphics that are tinted
// bright on the selected tab and dim on the others.
#pragma once
#include <optional>
#include <vector>

#include "engine/math/color.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "events/schedule/event_type.h"

namespace engine {
class Button;
class Graphic;
}  // namespace engine

namespace cb {

class EventTabButton : public engine::Component {
public:
    EEventType _eventType{};
    engine::Ref<engine::Button> _button;
    std::vector<engine::Ref<engine::Graphic>> _graphics;
    engine::Color _activeColor{1, 1, 1, 1};
    engine::Color _inactiveColor{0.5f, 0.5f, 0.5f, 1};
    // With no graphics listed, every graphic under the button is tinted.
    bool _autoCollectGraphics = true;
    FIELDS(_eventType, _button, _graphics, _activeColor, _inactiveColor, _autoCollectGraphics)

    EEventType EventType() const { return _eventType; }
    // The bound button, else its own node's: a tab laid out hidden has not woken yet when the hub
    // first asks for it.
    engine::Button* Button();
    void ApplyState(bool isSelected);
    // Built once, on first use.
    const std::vector<engine::Ref<engine::Graphic>>& GetGraphics();

private:
    void Awake() override;

    std::optional<std::vector<engine::Ref<engine::Graphic>>> _runtimeGraphics;
};

}  // namespace cb
