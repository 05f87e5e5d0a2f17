// Makes the links in a rich text tappable: a link whose id is a game keyword opens the keyword's
// tooltip at the tap. Texts without links stay no touch target, so they never swallow a tap.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace cb {

class RichTextLinkHandler : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiText> _text;  // the text on this node when left empty
    FIELDS(_text)

    unsigned HandledEvents() const override { return kDown | kClick; }
    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerClick(engine::PointerEvent& e) override;

private:
    void OnEnable() override { EnableTouchesNextFrameAsync().Forget(); }
    engine::Task<> EnableTouchesNextFrameAsync();
    engine::UiText* Text();

    bool _linkClickedThisFrame = false;
};

// Lets a tap on the plain part of a linked text press the button that holds the text.
class TmpNonLinkClickToParentButton : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::UiText> _text;
    engine::Ref<engine::Button> _targetButton;
    FIELDS(_text, _targetButton)

    unsigned HandledEvents() const override { return kClick; }
    void OnPointerClick(engine::PointerEvent& e) override;
};

}  // namespace cb
