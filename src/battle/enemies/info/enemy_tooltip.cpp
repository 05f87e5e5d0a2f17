/*
 * Places a text panel inside the canvas, scales and fades it in, and on closing runs the stored
 * close callback at most once. ShowTooltip takes its text from an enemy row and ShowText from its
 * arguments; both then go through Place and OpenAsync. _isVisible turns true only when the opening
 * animation has finished, and HideTooltip, UpdateText and OnPointerDown do nothing before that.
 * _animationSequence holds the current animation, which is killed before another starts.
 */
#include "battle/enemies/info/enemy_tooltip.h"

#include <algorithm>

#include "battle/enemies/info/enemy_display_component.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"

namespace cb {

REGISTER_COMPONENT(EnemyTooltip, "_tooltipCanvasGroup", "_tooltipRectTransform", "_outsideCatcher");

namespace {
// The extent that ClampedPosition keeps the panel within, in the units of its anchored position.
constexpr engine::Vec2 kCanvasSize{1440, 3040};
const engine::Color kEliteName{1, 0.92156863f, 0.015686275f, 1};
const engine::Color kBossName{1, 0, 0, 1};
}  // namespace

void EnemyTooltip::SetOpen(bool open) {
    if (_tooltipContainer) _tooltipContainer->SetActive(open);
    if (_outsideCatcher) _outsideCatcher->SetActive(open);
}

void EnemyTooltip::Awake() {
    SetOpen(false);
    if (_tooltipCanvasGroup) _tooltipCanvasGroup->alpha = 0;
    // References left unset are filled from the container's own components.
    if (!_tooltipRectTransform && _tooltipContainer)
        _tooltipRectTransform = _tooltipContainer->GetComponent<engine::RectTransform>();
    if (!_tooltipCanvasGroup && _tooltipContainer)
        _tooltipCanvasGroup = _tooltipContainer->GetComponent<engine::UiGroup>();
    GetNode()->SetActive(true);
}

// The closing sequence's callback captures this, so a running animation is stopped with the
// component.
void EnemyTooltip::OnDestroy() { KillAnimation(); }

void EnemyTooltip::KillAnimation() {
    if (auto* running = _animationSequence.Get()) running->Kill();
    _animationSequence.Reset();
}

void EnemyTooltip::ShowTooltip(int32_t enemyID, engine::Vec2 worldPosition, std::function<void()> onClose) {
    // This must come before the new callback is stored: hiding runs the stored one, which still
    // belongs to the previous tooltip.
    if (_isVisible) HideTooltipImmediate();
    _onCloseCallback = std::move(onClose);
    _currentEnemyID = enemyID;
    _currentEnemyData = EnemyDisplayComponent::LoadEnemyRow(enemyID);
    if (!_currentEnemyData) return;
    _lastWorldPosition = worldPosition;
    Place();
    if (_enemyNameText) {
        _enemyNameText->SetText(EnemyDisplayComponent::LocalizedOrKey(_currentEnemyData->enemyName));
        EEnemyType type = _currentEnemyData->enemyType;
        _enemyNameText->color = type == EEnemyType::Boss    ? kBossName
                                : type == EEnemyType::Elite ? kEliteName
                                                            : engine::Color::White();
    }
    if (_enemyDescriptionText)
        _enemyDescriptionText->SetText(
            EnemyDisplayComponent::LocalizedOrKey(_currentEnemyData->enemyDescription));
    OpenAsync().Forget();
}

void EnemyTooltip::ShowText(std::string title, std::string body, engine::Vec2 worldPosition,
                            std::function<void()> onClose) {
    if (_isVisible) HideTooltipImmediate();
    _onCloseCallback = std::move(onClose);
    if (_enemyNameText) {
        _enemyNameText->SetText(std::move(title));
        _enemyNameText->color = engine::Color::White();
    }
    if (_enemyDescriptionText) _enemyDescriptionText->SetText(std::move(body));
    _lastWorldPosition = worldPosition;
    Place();
    OpenAsync().Forget();
}

void EnemyTooltip::UpdateText(std::string title, std::string body) {
    if (!_isVisible) return;
    if (_enemyNameText) _enemyNameText->SetText(std::move(title));
    if (_enemyDescriptionText) _enemyDescriptionText->SetText(std::move(body));
}

// The whole panel stays inside the canvas, the margin away from every edge.
engine::Vec2 EnemyTooltip::ClampedPosition(engine::Vec2 canvasPoint) const {
    // A closed panel has not been laid out yet: its size is the one its anchors give it.
    engine::Vec2 size = _tooltipRectTransform ? _tooltipRectTransform->spec.sizeDelta : engine::Vec2{};
    // The halves treat the position as the panel's centre. For a 600 by 300 panel with margin 20
    // and offset (0, 250), x may run from 320 to 1120 and y from 170 to 2870, so the point (100,
    // 2800) becomes (100, 3050) and ends at (320, 2870).
    engine::Vec2 p = canvasPoint + _offset;
    float halfW = size.x / 2;
    float halfH = size.y / 2;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. A panel 1500 wide would have bounds 770 and 670; both become 770, and the panel
    // keeps its margin on the low side.
    p.x = std::clamp(p.x, _screenMargin + halfW,
                     std::max(_screenMargin + halfW, kCanvasSize.x - _screenMargin - halfW));
    p.y = std::clamp(p.y, _screenMargin + halfH,
                     std::max(_screenMargin + halfH, kCanvasSize.y - _screenMargin - halfH));
    return p;
}

// The panel hangs from the canvas's lower left corner, so its anchored position is a canvas point.
void EnemyTooltip::Place() {
    if (_tooltipRectTransform)
        _tooltipRectTransform->SetAnchoredPosition(ClampedPosition(_lastWorldPosition));
}

engine::Task<> EnemyTooltip::OpenAsync() {
    KillAnimation();
    if (!_tooltipContainer) co_return;
    // The waits below can outlast the component, so after each one self is tested before a member
    // is read.
    engine::Ref<EnemyTooltip> self(this);
    SetOpen(true);
    co_await engine::NextFrame();
    if (!self || !_tooltipContainer) co_return;
    // Placed a second time, because the panel's size may have changed now that it has been active
    // for a frame.
    Place();
    engine::Node* panel = _tooltipContainer.Get();
    panel->SetLocalScale(0);
    engine::Sequence* open = engine::Tweens::MakeSequence(panel);
    open->Append(engine::Tweens::ScaleTo(panel, {1, 1}, _showDuration)->SetEase(engine::Ease::OutBack));
    if (auto* group = _tooltipCanvasGroup.Get()) {
        group->alpha = 0;
        open->Join(UiTweens::GroupAlpha(group, 1, _showDuration));
    }
    open->SetUnscaled(true);
    _animationSequence = open;
    co_await open->AsTask();
    // If a newer show or an immediate hide has replaced or reset the stored sequence, a late
    // resume here must not mark the panel visible.
    if (self && _animationSequence.Get() == open) _isVisible = true;
}

void EnemyTooltip::HideTooltip() {
    // _isVisible stays true until the closing callback below, so another call while the panel
    // closes kills that sequence and starts a new one.
    if (!_isVisible || !_tooltipContainer) return;
    KillAnimation();
    engine::Node* panel = _tooltipContainer.Get();
    engine::Sequence* close = engine::Tweens::MakeSequence(panel);
    close->Append(engine::Tweens::ScaleTo(panel, {0, 0}, _hideDuration)->SetEase(engine::Ease::InBack));
    if (auto* group = _tooltipCanvasGroup.Get()) close->Join(UiTweens::GroupAlpha(group, 0, _hideDuration));
    // Appended after the tweens, so the container stays active until the shrinking and fading have
    // played out.
    close->AppendCallback(this, [this] {
        SetOpen(false);
        _isVisible = false;
        CallCloseOnce();
    });
    close->SetUnscaled(true);
    _animationSequence = close;
}

void EnemyTooltip::HideTooltipImmediate() {
    KillAnimation();
    SetOpen(false);
    if (_tooltipCanvasGroup) _tooltipCanvasGroup->alpha = 0;
    // Cleared before the callback runs, so a callback that shows another tooltip does not hide the
    // panel again from within.
    _isVisible = false;
    CallCloseOnce();
}

// The callback leaves the member before it is called, so one that opens the tooltip again can
// store a new callback without losing it, and a nested hide cannot call the old one twice.
void EnemyTooltip::CallCloseOnce() {
    std::function<void()> callback = std::move(_onCloseCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    _onCloseCallback = nullptr;
    if (callback) callback();
}

// The catcher covers the canvas behind the panel: a press anywhere but on the panel closes it.
void EnemyTooltip::OnPointerDown(engine::PointerEvent& event) {
    if (!_isVisible || !_tooltipRectTransform) return;
    if (!_tooltipRectTransform->ContainsWorldPoint(event.position)) HideTooltip();
}

}  // namespace cb
