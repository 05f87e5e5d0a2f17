/*
 * Tints the graphics of one tab according to whether it is selected. The button is resolved on
 * demand, by `Button` or by `Awake`, whichever runs first. `ApplyState` colours the list that
 * `GetGraphics` builds once and then keeps.
 */
#include "events/schedule/event_tab_button.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"

namespace cb {

// A tab laid out on its own button leaves `_button` unbound: the button is then its own node's.
REGISTER_COMPONENT(EventTabButton, "_graphics", "_button");

engine::Button* EventTabButton::Button() {
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
    return _button.Get();
}

void EventTabButton::Awake() {
    if (!_button) _button = engine::Ref<engine::Button>(GetNode()->GetComponent<engine::Button>());
}

void EventTabButton::ApplyState(bool isSelected) {
    for (const auto& graphic : GetGraphics())
        if (graphic) graphic->color = isSelected ? _activeColor : _inactiveColor;
}

const std::vector<engine::Ref<engine::Graphic>>& EventTabButton::GetGraphics() {
    // The optional tells "not built yet" from "built and empty", so an empty list is kept as well.
    // Collecting needs `_button`, which therefore has to be bound before the first call.
    if (_runtimeGraphics) return *_runtimeGraphics;
    _runtimeGraphics.emplace();
    if (!_graphics.empty()) {
        *_runtimeGraphics = _graphics;
    } else if (_autoCollectGraphics && _button) {
        std::vector<engine::Graphic*> found;
        _button->GetNode()->GetComponentsInChildren<engine::Graphic>(found, true);
        for (engine::Graphic* graphic : found) _runtimeGraphics->emplace_back(graphic);
    }
    return *_runtimeGraphics;
}

}  // namespace cb
