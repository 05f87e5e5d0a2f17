#include "ui/widgets/text/input_dismiss_tooltip.h"

#include <algorithm>

#include "engine/platform/letterbox.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(InputDismissTooltip, "_background");

namespace {

constexpr float kScreenMargin = 48;  // kept between the bubble and the screen's edges
constexpr float kAnchorGap = 24;     // between the bubble and what it explains

// The box around a world rectangle, in the coordinates of `space`.
engine::Rect RectIn(engine::Node* space, const engine::Rect& world) {
    engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (engine::Vec2 corner : {world.Min(), world.Max(), engine::Vec2{world.x, world.Top()},
                                engine::Vec2{world.Right(), world.y}}) {
        const engine::Vec2 p = space->InverseTransformPoint(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return engine::Rect::FromMinMax(lo, hi);
}

// The screen that the node is drawn on, in world (canvas) units.
engine::Rect ScreenOf(engine::Node* node) {
    if (auto* canvas = node->GetComponentInParent<engine::Canvas>(true))
        if (auto* rect = canvas->GetNode()->GetComponent<engine::RectTransform>()) return rect->WorldRect();
    return {0, 0, engine::Letterbox::kCanvasSize.x, engine::Letterbox::kCanvasSize.y};
}

// Where a span of `size` starts so that it lies in [lo, hi], as near `wanted` as it can; a span
// wider than the room starts at lo.
float Within(float wanted, float size, float lo, float hi) {
    return std::max(lo, std::min(wanted, hi - size));
}

}  // namespace

// The text's own width with the padding, up to the template's width and the screen's, then the
// height its lines take at that width.
void InputDismissTooltip::FitToText() {
    if (_widest < 0) _widest = _root->Size().x;
    auto* column = _background ? _background->GetNode()->GetComponent<engine::LayoutGroup>() : nullptr;
    const engine::Padding padding = column ? column->padding : engine::Padding{};
    const float screenWidth = RectIn(_root->GetNode()->Parent(), ScreenOf(GetNode())).w - 2 * kScreenMargin;
    const float width =
        std::min({_text->MeasureLayout(0).preferred + padding.Along(0), _widest, screenWidth});
    _root->SetSizeWithCurrentAnchors(0, width);
    engine::UiLayout::RebuildNow(_root->GetNode());
    _root->SetSizeWithCurrentAnchors(1, _text->MeasureLayout(1).preferred + padding.Along(1));
    engine::UiLayout::RebuildNow(_root->GetNode());
}

void InputDismissTooltip::Place(const std::string& message, engine::Node* target) {
    _text->SetText(message);
    engine::Node* parent = _root->GetNode()->Parent();
    auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!parentRect) return;
    engine::UiLayout::RebuildNow(GetNode());
    FitToText();
    if (!target) return;
    // Canvases draw in canvas units, so the target's rectangle needs no camera to land on the parent.
    auto* targetRect = target->GetComponent<engine::RectTransform>();
    const engine::Rect mark = targetRect ? RectIn(parent, targetRect->WorldRect())
                                         : RectIn(parent, {target->Position().x, target->Position().y, 0, 0});
    const engine::Rect screen = RectIn(parent, ScreenOf(GetNode())).Expanded(-kScreenMargin);
    const engine::Vec2 size = _root->Size();
    const float above = mark.Top() + kAnchorGap;
    const float below = mark.Bottom() - kAnchorGap - size.y;
    float bottom = above;
    if (above + size.y > screen.Top())
        bottom = below >= screen.Bottom() ? below : Within(above, size.y, screen.Bottom(), screen.Top());
    const float left = Within(mark.Center().x - size.x * 0.5f, size.x, screen.Left(), screen.Right());
    const engine::Vec2 pivotAt{left + size.x * _root->spec.pivot.x, bottom + size.y * _root->spec.pivot.y};
    const engine::Rect area = parentRect->LocalRect();
    const engine::Vec2 anchor = area.Size().Scaled(_root->spec.anchorMin) + engine::Vec2{area.x, area.y};
    _root->SetAnchoredPosition(pivotAt - anchor);
    _root->Apply();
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
    GetNode()->SetActive(true);
    Place(message, target);
    if (_canvasGroup) {
        _canvasGroup->alpha = 1;
        _canvasGroup->blocksRaycasts = true;
        _canvasGroup->interactable = true;
    }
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
