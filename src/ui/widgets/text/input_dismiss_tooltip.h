// A text bubble placed at something on screen that goes away at the next touch or key anywhere;
// the touch that opened it does not close it. The bubble takes its text's size, no wider than its
// template made it, and stands above what it explains (below it when the screen has no room
// above), moved sideways to stay inside the screen.
#pragma once
#include <cstdint>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"

namespace engine {
class Node;
class RectTransform;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class InputDismissTooltip : public engine::Component {
public:
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::UiText> _text;
    engine::Ref<engine::RectTransform> _background;
    engine::Ref<engine::RectTransform> _root;
    FIELDS(_canvasGroup, _text, _background, _root)

    void Show(const std::string& message, engine::Node* target);
    // Only while shown: new text and place, nothing else.
    void UpdateMessage(const std::string& message, engine::Node* target);
    void Hide() { HideImmediate(); }
    void HideImmediate();
    bool IsVisible() const { return _visible; }
    // A tap on what it explains: shows it there, or hides it when it is up; true when it is shown.
    bool Toggle(const std::string& message, engine::Node* target);
    // Rewrites an open tooltip each frame; false once it has gone (or its screen hides it).
    bool RefreshIfShown(const std::string& message, engine::Node* target);

private:
    void Awake() override { HideImmediate(); }
    void Update() override;
    void Place(const std::string& message, engine::Node* target);
    void FitToText();

    float _widest = -1;  // the template's width: the most the bubble grows to

    bool _visible = false;
    bool _ignoreInputThisFrame = false;
    uint64_t _pressesSeen = 0;
};

}  // namespace cb
