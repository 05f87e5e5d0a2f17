#include "ui/widgets/text/input_dismiss_tooltip.h"

#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(InputDismissTooltip, "_background");

void InputDismissTooltip::Place(const std::string& message, engine::Node* target) {
    _text->SetText(message);
    engine::UiLayout::RebuildNow(_text->GetNode());
    if (_background) engine::UiLayout::RebuildNow(_background->GetNode());
    engine::Node* parent = _root->GetNode()->Parent();
    auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!target || !parentRect) return;
    // Canvases draw in canvas units, so the target's point needs no camera to land on the parent.
    engine::Vec2 local = parent->InverseTransformPoint(target->Position());
    engine::Vec2 anchor = parentRect->LocalRect().Size().Scaled(_root->spec.anchorMin) +
                          engine::Vec2{parentRect->LocalRect().x, parentRect->LocalRect().y};
    _root->SetAnchoredPosition(local - anchor);
}

bool InputDismissTooltip::Toggle(const std::string& message, engine::Node* target) {
    if (IsVisible()) {
        Hide();
        return false;
    }
    GetNode()->SetActive(true);
    Show(message, target);
    return true;
}

bool InputDismissTooltip::RefreshIfShown(const std::string& message, engine::Node* target) {
    if (!GetNode()->ActiveInHierarchy() || !IsVisible()) return false;
    UpdateMessage(message, target);
    return true;
}

void InputDismissTooltip::Show(const std::string& message, engine::Node* target) {
    if (!_text || !_root) return;
    Place(message, target);
    if (_canvasGroup) {
        _canvasGroup->alpha = 1;
        _canvasGroup->blocksRaycasts = true;
        _canvasGroup->interactable = true;
    }
    GetNode()->SetActive(true);
    _visible = true;
    _ignoreInputThisFrame = true;
    _pressesSeen = engine::EventSystem::Get().PressCount();
}

void InputDismissTooltip::UpdateMessage(const std::string& message, engine::Node* target) {
    if (_visible && _text && _root) Place(message, target);
}

void InputDismissTooltip::HideImmediate() {
    if (_canvasGroup) {
        _canvasGroup->alpha = 0;
        _canvasGroup->blocksRaycasts = false;
        _canvasGroup->interactable = false;
    }
    _visible = false;
    _ignoreInputThisFrame = false;
    GetNode()->SetActive(false);
}

void InputDismissTooltip::Update() {
    if (!_visible) return;
    const uint64_t presses = engine::EventSystem::Get().PressCount();
    if (_ignoreInputThisFrame) {
        // The touch that opened the bubble is still this frame's.
        _ignoreInputThisFrame = false;
        _pressesSeen = presses;
        return;
    }
    if (presses != _pressesSeen) HideImmediate();
}

}  // namespace cb
