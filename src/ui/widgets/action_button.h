// A label and a callback on a button, which the gear and chip panels fill with whatever can be
// done now (enhance, dismantle, promote ...). The payload is the feature's own record.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/object/ref.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

// What an action works on; features derive their records from it.
class IActionPayload {
public:
    virtual ~IActionPayload() = default;
};

using ActionCallback = std::function<void(std::shared_ptr<IActionPayload>)>;

struct ButtonAction {
    std::string Label;
    ActionCallback Callback;
    std::shared_ptr<IActionPayload> Payload;
    ButtonAction(std::string label, ActionCallback callback, std::shared_ptr<IActionPayload> payload)
        : Label(std::move(label)), Callback(std::move(callback)), Payload(std::move(payload)) {}
};

class ActionButton {
public:
    static constexpr float kDisabledGrey = 0.5176f;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::UiText> text;

    ActionButton(engine::Ref<engine::Button> button, engine::Ref<engine::UiText> text)
        : button(std::move(button)), text(std::move(text)) {}

    void Initialize(const std::string& label, ActionCallback callback,
                    std::shared_ptr<IActionPayload> payload);
    void Initialize(const ButtonAction& action) { Initialize(action.Label, action.Callback, action.Payload); }
    void Clear();
    void SetInteractable(bool interactable);

private:
    ActionCallback _callback;
    std::shared_ptr<IActionPayload> _payload;
};

}  // namespace cb
