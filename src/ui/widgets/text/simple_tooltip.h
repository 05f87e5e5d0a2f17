// A text bubble with a close button that pops up from the bottom and back down.
#pragma once
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class UiText;
}  // namespace engine

namespace cb {

class PopupAnimationBTTComponent;

class SimpleTooltip : public engine::Component {
public:
    engine::Ref<engine::Node> _root;  // this node when left empty
    engine::Ref<engine::UiText> _tooltipText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<PopupAnimationBTTComponent> _popupAnimationBTTComponent;
    FIELDS(_root, _tooltipText, _closeButton, _popupAnimationBTTComponent)

    void Initialize(const std::string& text);
    engine::Task<> Show();
    void Hide() { HideAsnc().Forget(); }
    engine::Task<> HideAsnc();

private:
    void Awake() override;
    engine::Node* Root();
};

}  // namespace cb
