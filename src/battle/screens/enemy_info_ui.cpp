/*
 * Slides a panel with a stage's resistance lines in and out. Showing hides a panel still in view,
 * fills and fits the lines, slides in and then starts a countdown; the countdown or a tap leads to
 * HideAsync. _isVisible says which way the panel is meant to go, and it changes before each slide
 * so that overlapping calls can tell. One tween and one cancel source are held at a time, and each
 * is stopped before its successor starts.
 */
#include "battle/screens/enemy_info_ui.h"

#include "battle/flow/tables/stage_rows.h"
#include "battle/screens/stage_effect_lines.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/curve.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace cb {

REGISTER_COMPONENT(EnemyInfoUI, "_containerRect", "_enemySprite", "_enemyNameText", "_enemyDescriptionText",
                   "_closeButton", "_resistContainer");

namespace {
// The hidden x is minus this margin minus the panel's width: a width of 600 gives -650.
constexpr float kHiddenMargin = 50;
constexpr float kShownX = 10;
}  // namespace

void EnemyInfoUI::Awake() {
    if (!_containerRect) _containerRect = GetNode()->GetComponent<engine::RectTransform>();
    if (_containerRect) {
        // Both positions keep the height the layout gave the panel; the slide changes x alone.
        const float y = _containerRect->AnchoredPosition().y;
        _hiddenPosition = {-kHiddenMargin - _containerRect->Size().x, y};
        _shownPosition = {kShownX, y};
        _containerRect->SetAnchoredPosition(_hiddenPosition);
        _containerRect->GetNode()->SetActive(false);
    }
    if (_closeButton) _closeButton->OnClick(this, &EnemyInfoUI::OnCloseClicked);
    if (_containerRect) {
        engine::Node* panel = _containerRect->GetNode();
        auto* own = panel->GetOrAddComponent<engine::Button>();
        // The whole panel closes on a tap. When the close button is the panel's own button it is
        // already connected, and a second connection would be redundant.
        if (own != _closeButton.Get()) own->OnClick(this, &EnemyInfoUI::OnCloseClicked);
    }
}

void EnemyInfoUI::OnDestroy() {
    KillSlide();
    CancelAutoHide();
    _resistTextPool.clear();
}

void EnemyInfoUI::OnCloseClicked() { HideAsync().Forget(); }

engine::Task<> EnemyInfoUI::ShowStageResistInfoAsync(StageDataSO stage) {
    // The old panel leaves first, so its lines do not change while it is in view.
    if (_isVisible) co_await HideAsync();
    if (_enemyNameText) _enemyNameText->SetText("");
    if (_enemyDescriptionText) _enemyDescriptionText->SetText("");
    if (_enemySprite) _enemySprite->GetNode()->SetActive(false);
    FillResistLines(stage);
    if (!_containerRect) co_return;
    _containerRect->GetNode()->SetActive(true);
    // Set before the slide, so a tap during the slide-in already counts as a hide.
    _isVisible = true;
    KillSlide();
    co_await SlideToAsync(_shownPosition, _slideInDuration);
    // The countdown begins after the slide, so the slide-in does not use up any of it.
    StartAutoHide();
}

void EnemyInfoUI::FillResistLines(const StageDataSO& stage) {
    if (!_resistContainer) {
        StageEffectLines::DeactivateAll(_resistTextPool);
        return;
    }
    StageEffectLines::Fill(_resistContainer.Get(), stage.enemyResist, stage.enemyResistRate, _resistTextPool);
    FitHeightToLines();
}

// The panel is as tall as the lines it shows, with the room its layout keeps around them: a stage
// has one to three effects, and a panel made for three left a wide empty band under one or two.
void EnemyInfoUI::FitHeightToLines() {
    // The height outside the column is kept and the column's own is replaced by the lines' sum.
    // With a panel of 300, anchors from 0 to 1 and a size delta of -60, the column is 240; two
    // lines of 70 with a gap of 10 need 150, so the panel becomes 300 - 240 + 150 = 210. This
    // takes the column as anchored directly to the panel.
    auto* column = _resistContainer->GetComponent<engine::RectTransform>();
    if (!_containerRect || !column) return;
    const engine::RectSpec& spec = column->spec;
    const float panelHeight = _containerRect->spec.sizeDelta.y;
    const float columnHeight = panelHeight * (spec.anchorMax.y - spec.anchorMin.y) + spec.sizeDelta.y;
    auto* layout = _resistContainer->GetComponent<engine::LinearLayout>();
    const float gap = layout ? layout->gap : 0;
    float lines = 0;
    int shown = 0;
    for (const auto& line : _resistTextPool) {
        // The pool also keeps inactive lines, which must not add height.
        if (!line || !line->GetNode()->ActiveSelf()) continue;
        auto* rect = line->GetNode()->GetComponent<engine::RectTransform>();
        lines += rect ? rect->spec.sizeDelta.y : 0;
        ++shown;
    }
    // With no line the panel keeps its height; the gap count below would be -1.
    if (shown == 0) return;
    lines += gap * static_cast<float>(shown - 1);
    _containerRect->SetSizeDelta({_containerRect->spec.sizeDelta.x, panelHeight - columnHeight + lines});
}

engine::Task<> EnemyInfoUI::SlideToAsync(engine::Vec2 target, float duration) {
    // The tween's callbacks hold this reference instead of the component, and check it on each
    // use.
    engine::Ref<engine::RectTransform> rect = _containerRect;
    if (!rect) co_return;
    engine::Tween* slide = engine::Tweens::To<engine::Vec2>(
        rect.Get(), [rect] { return rect ? rect->AnchoredPosition() : engine::Vec2{}; },
        [rect](const engine::Vec2& p) {
            if (rect) rect->SetAnchoredPosition(p);
        },
        target, duration);
    // A smooth start and stop; not unscaled, so the slide follows the battle's speed.
    slide->SetEase(engine::Curve::EaseInOut(0, 0, 1, 1));
    // Kept so that KillSlide can stop the slide while it is being awaited.
    _slideTween = slide;
    co_await slide->AsTask();
}

void EnemyInfoUI::StartAutoHide() {
    CancelAutoHide();
    _autoHideCts.Get().emplace();
    AutoHideAsync(_autoHideCts.Get()->Token()).Forget();
}

engine::Task<> EnemyInfoUI::AutoHideAsync(engine::CancelToken token) {
    try {
        co_await engine::Delay(_autoHideDuration, token);
    } catch (const engine::TaskCanceled&) {
        // A cancelled countdown ends quietly and hides nothing.
        co_return;
    }
    // The component may have been destroyed during the delay.
    if (IsDestroyPending()) co_return;
    co_await HideAsync();
}

void EnemyInfoUI::CancelAutoHide() {
    // Cancel comes before the reset, so a waiting countdown is told before its source goes.
    if (_autoHideCts.Get()) _autoHideCts.Get()->Cancel();
    _autoHideCts.Get().reset();
}

void EnemyInfoUI::KillSlide() {
    if (_slideTween) _slideTween->Kill();
    _slideTween = {};
}

engine::Task<> EnemyInfoUI::HideAsync() {
    // A tap and the countdown may both ask to hide; the later call finds the flag cleared and does
    // nothing.
    if (IsDestroyPending() || !_isVisible) co_return;
    CancelAutoHide();
    KillSlide();
    // Cleared before the slide and read again after it: if a new show sets it meanwhile, this hide
    // leaves the panel active.
    _isVisible = false;
    if (!_containerRect) co_return;
    co_await SlideToAsync(_hiddenPosition, _slideOutDuration);
    // A slide killed on the way still ends hidden.
    if (_containerRect && !_isVisible) _containerRect->GetNode()->SetActive(false);
}

}  // namespace cb
