// Sits on the description of an offered card: a tap on a keyword opens its tooltip, a tap anywhere
// else on the text presses the card, as if the card itself had been tapped.
#pragma once
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class CardChoiceTextLinkHandler : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiText> _text;
    engine::Ref<engine::Button> _targetButton;
    FIELDS(_text, _targetButton)

    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(engine::PointerEvent& e) override;
    void HandleLinkClick(const std::string& keyword, engine::Vec2 position);
    void HandleTextClick();

private:
    void Awake() override;
};

}  // namespace cb
