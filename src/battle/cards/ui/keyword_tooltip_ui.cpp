/*
 * Shows a keyword's name and explanation near a screen point and closes on the next press. Opened
 * stores the keyword and the point, then starts a delayed show that waits a frame, places the box
 * and fades it in. Update compares the global press count with the one recorded at the show and
 * asks the UI manager to hide the tooltip when they differ. ClosedAsync then fades and shrinks the
 * box, and finishes only when both tweens are done.
 */
#include "battle/cards/ui/keyword_tooltip_ui.h"

#include <algorithm>
#include <cmath>

#include "core/text/keyword_manager.h"
#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_space.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(KeywordTooltipUI, "_container", "_canvasGroup", "_titleText", "_descText");

namespace {
constexpr float kAnchorTolerance = 0.001f;
constexpr float kShowStartScale = 0.95f;
constexpr float kHideEndScale = 0.98f;
}  // namespace

void KeywordTooltipUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    // Stays invisible until DelayedShowAsync has placed it, so it is not seen at its template
    // position for a frame.
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (!_container)
        _container = engine::Ref<engine::RectTransform>(GetNode()->GetComponent<engine::RectTransform>());
    if (_container) {
        engine::RectSpec& spec = _container->spec;
        // Anchors that lie apart make a box stretch with its parent, so a spread of, say, 0 to 1
        // on either axis is collapsed to the centre point. The tolerance absorbs float rounding.
        if (std::fabs(spec.anchorMin.x - spec.anchorMax.x) > kAnchorTolerance ||
            std::fabs(spec.anchorMin.y - spec.anchorMax.y) > kAnchorTolerance)
            _container->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        // SetPositionFromScreenPoint keeps half the box size free on each side, which holds only
        // with the pivot in the middle.
        _container->SetPivot({0.5f, 0.5f});
    }
}

void KeywordTooltipUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Without parameters the show is never started, so the box keeps the zero alpha from OnCreate.
    if (params.Count() == 0) return;
    if (const KeywordDataSO* const* data = params.Get<const KeywordDataSO*>(0)) {
        _data = *data;
        FillTexts();
    }
    // The point is optional; without one the box fades in wherever it already stands.
    if (const engine::Vec2* point = params.Count() >= 2 ? params.Get<engine::Vec2>(1) : nullptr) {
        _hasScreenPoint = true;
        _lastScreenPoint = *point;
    }
    // Opened cannot wait for a task, so the show runs on by itself; its wait is tied to the
    // destroy token.
    DelayedShowAsync().Forget();
}

void KeywordTooltipUI::FillTexts() {
    if (!_data) return;
    if (_titleText) _titleText->SetText(LocalizationManager::GetLocalizedText(_data->displayName));
    if (_descText) _descText->SetText(LocalizationManager::GetLocalizedText(_data->description));
}

// Changes the text and place of a tooltip directly, without restarting the fade or the press
// count. The point is also stored, so a show still waiting for its frame uses this newer one.
void KeywordTooltipUI::SetContentAndScreenPosition(const KeywordDataSO* data, engine::Vec2 screenPoint) {
    _data = data;
    FillTexts();
    _lastScreenPoint = screenPoint;
    _hasScreenPoint = true;
    SetPositionFromScreenPoint(screenPoint);
}

void KeywordTooltipUI::SetPositionFromScreenPoint(engine::Vec2 screenPoint) {
    if (!_container) return;
    engine::Node* parent = _container->GetNode()->Parent();
    auto* parentRect = parent ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (!parentRect) return;
    // Screen points are canvas points here: the pointer reports canvas units.
    const engine::Vec2 p = engine::UiSpace::CanvasToLocal(*parentRect, screenPoint) + _offset;
    const engine::Rect bounds = parentRect->LocalRect();
    // The centre must stay half a box away from each edge. With a parent from -500 to 500 and a
    // box 300 wide, the centre may range from -350 to 350, so an x of 420 becomes 350.
    const engine::Vec2 half = _container->Size() * 0.5f;
    const engine::Vec2 low = bounds.Min() + half;
    const engine::Vec2 high = bounds.Max() - half;
    auto clamp = [](float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); };
    const engine::Vec2 placed{clamp(p.x, low.x, high.x), clamp(p.y, low.y, high.y)};
    // Anchored at the parent's centre.
    _container->SetAnchoredPosition(placed - bounds.Center());
}

engine::Vec2 KeywordTooltipUI::ClampToScreen(engine::Vec2 position,
                                             const engine::RectTransform& canvasRect) const {
    const engine::Vec2 size = canvasRect.Size();
    const engine::Vec2 box = _container ? _container->Size() : engine::Vec2{};
    const float m = _screenMargin;
    return {std::max(m - size.x / 2, std::min(position.x, size.x / 2 - box.x - m)),
            std::max(m - size.y / 2, std::min(position.y, size.y / 2 - box.y - m))};
}

engine::Task<> KeywordTooltipUI::DelayedShowAsync() {
    co_await engine::NextFrame(DestroyToken());
    // Placed after the wait from the stored point rather than from a parameter, so the latest
    // point wins.
    if (_hasScreenPoint) SetPositionFromScreenPoint(_lastScreenPoint);
    if (!_canvasGroup || !_container) co_return;
    // A fade or scale tween still running would fight the start values set below, so both are
    // stopped first.
    engine::Tweens::Kill(_canvasGroup.Get());
    engine::Tweens::Kill(_container->GetNode());
    _canvasGroup->alpha = 0;
    _container->GetNode()->SetLocalScale(kShowStartScale);
    UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _showDuration)->SetUnscaled();
    engine::Tweens::ScaleTo(_container->GetNode(), {1, 1}, _showDuration)
        ->SetEase(engine::Ease::OutQuad)
        ->SetUnscaled();
    // The press that opened the tooltip is behind us; the next one closes it.
    _pressCountAtShow = engine::EventSystem::Get().PressCount();
    // Set last, after the press count is recorded; until then Update ignores presses, including
    // the one that opened the tooltip.
    _opened = true;
}

void KeywordTooltipUI::Update() {
    if (!_opened || engine::EventSystem::Get().PressCount() == _pressCountAtShow) return;
    // Cleared before the hide request so that later frames do not ask for it again while the
    // closing tweens run.
    _opened = false;
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

engine::Task<> KeywordTooltipUI::ClosedAsync(UIParams params) {
    co_await UIBase::ClosedAsync(params);
    if (!_canvasGroup || !_container) co_return;
    engine::Tweens::Kill(_canvasGroup.Get());
    engine::Tweens::Kill(_container->GetNode());
    // Both tweens are started before the wait, so fade and shrink run side by side and take 0.12 s
    // by default, not twice that.
    engine::Task<> fade = UiTweens::GroupAlpha(_canvasGroup.Get(), 0, _hideDuration)->SetUnscaled()->AsTask();
    engine::Task<> shrink =
        engine::Tweens::ScaleTo(_container->GetNode(), {kHideEndScale, kHideEndScale}, _hideDuration)
            ->SetEase(engine::Ease::InQuad)
            ->SetUnscaled()
            ->AsTask();
    co_await engine::WhenAll(std::move(fade), std::move(shrink));
}

}  // namespace cb
