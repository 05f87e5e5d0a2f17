/*
 * Binds a label, a callback and its payload to an existing button: Initialize fills and shows it,
 * Clear empties and hides it so that it can be filled again.
 */
#include "ui/widgets/action_button.h"

#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"

namespace cb {

void ActionButton::Initialize(const std::string& label, ActionCallback callback,
                              std::shared_ptr<IActionPayload> payload) {
    if (text) text->SetText(label);
    _callback = std::move(callback);
    _payload = std::move(payload);
    if (!button) return;
    button->onClick.Clear();
    // The handler holds its own copies, so it needs nothing from this ActionButton and keeps the
    // payload alive until the connection is cleared. With an empty callback the button is shown
    // without a handler.
    if (_callback)
        button->onClick.Connect(button.Get(),
                                [callback = _callback, payload = _payload] { callback(payload); });
    button->GetNode()->SetActive(true);
}

void ActionButton::Clear() {
    if (text) text->color = engine::Color::White();
    _callback = {};
    _payload.reset();
    if (!button) return;
    button->onClick.Clear();
    button->GetNode()->SetActive(false);
}

void ActionButton::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
    if (text)
        text->color = interactable ? engine::Color::White()
                                   : engine::Color{kDisabledGrey, kDisabledGrey, kDisabledGrey, 1};
}

}  // namespace cb
