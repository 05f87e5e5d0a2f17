/*
 * Shows one buff's card at a screen point and hides it on a later touch. Opening stores the buff
 * and the point, then a detached task waits one frame, places the card, starts the fade and scale,
 * and arms the closing touch. Hiding runs the reverse animation and finishes with it. Both
 * animations share the one _running reference, and each kills what it finds there before it
 * starts.
 */
#include "modes/dungeons/screens/horde_buff_tooltip_ui.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touches.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_space.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(HordeBuffTooltipUI, "_container", "_canvasGroup");

namespace {
constexpr float kShowStartScale = 0.95f;
constexpr float kHideEndScale = 0.98f;
constexpr float kAnchorTolerance = 0.001f;
const engine::Vec2 kCentre{0.5f, 0.5f};

// A finger or the mouse came down this frame: the mouse counts as a touch.
bool TouchBeganThisFrame() {
    // Just the first finger in the list is examined, and only in the frame it goes down, so a
    // finger held from the opening tap does not count again.
    const std::vector<engine::Touch> fingers = engine::Touches::Fingers();
    if (!fingers.empty() && fingers.front().phase == engine::TouchPhase::Began) return true;
    return engine::Touches::MouseDownThisFrame();
}
}  // namespace

void HordeBuffTooltipUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    uiOptions.isDestroyOnHide = true;
    if (_canvasGroup) _canvasGroup->alpha = 0;
    if (!_container)
        _container = engine::Ref<engine::RectTransform>(GetNode()->GetComponent<engine::RectTransform>());
    if (!_container) return;
    engine::RectSpec& spec = _container->spec;
    // Anchors that lie apart stretch the card with its parent; they are pulled together at the
    // centre because placement works out an offset from the parent's centre. Anchors that already
    // meet are left alone.
    if (std::abs(spec.anchorMin.x - spec.anchorMax.x) > kAnchorTolerance ||
        std::abs(spec.anchorMin.y - spec.anchorMax.y) > kAnchorTolerance)
        _container->SetAnchors(kCentre, kCentre);
    _container->SetPivot(kCentre);
}

void HordeBuffTooltipUI::Opened(const UIParams& params) {
    UIBase::Opened(params);
    // Both parameters are optional: slot 0 is the buff and slot 1 the point. Without a point the
    // card stays where its layout put it.
    if (const auto* buff = params.Get<HordeDailyBuff>(0)) {
        _buffData = *buff;
        FillTexts();
    }
    if (const auto* point = params.Get<engine::Vec2>(1)) {
        _lastScreenPoint = *point;
        _hasScreenPoint = true;
    }
    ShowAsync().Forget();
}

void HordeBuffTooltipUI::FillTexts() {
    if (!_buffData) return;
    if (_titleText) _titleText->SetText(_buffData->GetBuffNameWithLevel());
    if (_descText) _descText->SetText(_buffData->GetFormattedDescription());
}

void HordeBuffTooltipUI::SetContentAndScreenPosition(const HordeDailyBuff& buff, engine::Vec2 screenPoint) {
    _buffData = buff;
    FillTexts();
    _lastScreenPoint = screenPoint;
    // Keeping the point matters when ShowAsync is still waiting out its frame: it then places the
    // card at this newer point instead of the one it was opened with.
    _hasScreenPoint = true;
    SetPositionFromScreenPoint(screenPoint);
}

void HordeBuffTooltipUI::SetPositionFromScreenPoint(engine::Vec2 screenPoint) {
    if (!_container) return;
    engine::Node* parentNode = _container->GetNode()->Parent();
    auto* parent = parentNode ? parentNode->GetComponent<engine::RectTransform>() : nullptr;
    if (!parent) return;
    const engine::Rect area = parent->LocalRect();
    const engine::Vec2 target = engine::UiSpace::CanvasToLocal(*parent, screenPoint) + _offset;
    // The centred pivot puts half the card on each side of its position, so the limits shrink by
    // half its size. With a parent from -500 to 500 and a card 300 wide, x may run from -350 to
    // 350, and a target of 450 becomes 350.
    const engine::Vec2 half = _container->Size() * 0.5f;
    const engine::Vec2 low = area.Min() + half, high = area.Max() - half;
    // A card larger than its parent has its minimum above its maximum: the minimum wins.
    const auto clamp = [](float value, float min, float max) { return std::max(min, std::min(value, max)); };
    const engine::Vec2 placed{clamp(target.x, low.x, high.x), clamp(target.y, low.y, high.y)};
    const engine::Vec2 centre = area.Min() + area.Size() * 0.5f;
    // The target is in the parent's local space, whose origin is the parent's pivot, while the
    // anchored position counts from the centre. If the parent spans 0 to 1000, a placed x of 850
    // becomes 350.
    _container->SetAnchoredPosition(placed - centre);
}

void HordeBuffTooltipUI::StopAnimations() {
    if (_running) _running->Kill();
    _running = {};
}

engine::Task<> HordeBuffTooltipUI::ShowAsync() {
    engine::Ref<HordeBuffTooltipUI> self(this);
    co_await engine::NextFrame();
    if (!self) co_return;
    if (_hasScreenPoint) SetPositionFromScreenPoint(_lastScreenPoint);
    if (!_canvasGroup || !_container) co_return;
    StopAnimations();
    _canvasGroup->alpha = 0;
    engine::Node* card = _container->GetNode();
    card->SetLocalScale(kShowStartScale);
    engine::Sequence* show = engine::Tweens::MakeSequence(this);
    show->Join(UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _showDuration));
    show->Join(engine::Tweens::ScaleTo(card, {1, 1}, _showDuration)->SetEase(engine::Ease::OutQuad));
    show->SetUnscaled();
    _running = engine::Ref<engine::Sequence>(show);
    // Set as the animation starts and not when it ends, so a touch during the fade-in already
    // closes the card.
    _opened = true;
}

// The touch that opened the card began before it showed; the next one closes it.
void HordeBuffTooltipUI::Update() {
    if (!_opened || !TouchBeganThisFrame()) return;
    // Cleared before hiding, so further touches during the closing animation do not ask for
    // another hide.
    _opened = false;
    if (auto ui = UIManager::Find()) ui->Hide<HordeBuffTooltipUI>();
}

engine::Task<> HordeBuffTooltipUI::ClosedAsync(UIParams) {
    // A touch can arrive mid-show; without this the two sequences would both drive the same alpha
    // and scale.
    StopAnimations();
    if (!_canvasGroup || !_container) co_return;
    engine::Sequence* hide = engine::Tweens::MakeSequence(this);
    hide->Join(UiTweens::GroupAlpha(_canvasGroup.Get(), 0, _hideDuration));
    hide->Join(engine::Tweens::ScaleTo(_container->GetNode(), {kHideEndScale, kHideEndScale}, _hideDuration)
                   ->SetEase(engine::Ease::InQuad));
    hide->SetUnscaled();
    _running = engine::Ref<engine::Sequence>(hide);
    co_await hide->AsTask();
}

}  // namespace cb
