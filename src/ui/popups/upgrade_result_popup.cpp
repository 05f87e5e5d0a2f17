/*
 * Runs the popup's life as two cancellable tasks: an intro that fades and slides the panel in,
 * then a countdown that fades it out and hides it. Opened starts the intro once the derived class
 * accepts the payload, and the countdown begins when the intro ends or a tap skips it. Each task
 * has its own cancel source, so a skip can stop the intro alone, while closing stops both. The two
 * flags tell a tap whether to skip or to close.
 */
#include "ui/popups/upgrade_result_popup.h"

#include "engine/scene/node.h"
#include "engine/tasks/combinators.h"
#include "engine/tasks/waits.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {
constexpr float kIntroSeconds = 0.3f;
}  // namespace

void UpgradeResultPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
    _canvasGroup = engine::Ref<engine::UiGroup>(GetNode()->GetOrAddComponent<engine::UiGroup>());
    _canvasGroup->alpha = 0;
    if (_mainPanel && !_mainPanelCanvasGroup) {
        auto* group = _mainPanel->GetNode()->GetOrAddComponent<engine::UiGroup>();
        _mainPanelCanvasGroup = engine::Ref<engine::UiGroup>(group);
    }
    if (_backgroundButton) _backgroundButton->OnClick(this, &UpgradeResultPopup::OnBackgroundClicked);
}

void UpgradeResultPopup::OnDestroy() {
    StopTimers();
    if (_backgroundButton) _backgroundButton->onClick.DisconnectOwner(this);
    // This may run after Closed has already cleared the content, so a derived ClearContent must
    // cope with content that is gone.
    ClearContent();
}

void UpgradeResultPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    if (!ApplyPayload(params)) {
        CloseImmediately();
        return;
    }
    // Stops an intro still running from an earlier opening before the new one gets its own token.
    _cts->Cancel();
    _cts.Renew();
    PlaySequence(_cts->Token()).Forget();
}

void UpgradeResultPopup::Closed(const UIParams& params) {
    UIBase::Closed(params);
    StopTimers();
    ClearContent();
}

void UpgradeResultPopup::KillTweens() {
    if (_canvasGroup) engine::Tweens::Kill(_canvasGroup.Get());
    if (_mainPanel) engine::Tweens::Kill(_mainPanel.Get());
    if (_mainPanelCanvasGroup) engine::Tweens::Kill(_mainPanelCanvasGroup.Get());
}

engine::Task<> UpgradeResultPopup::PlaySequence(engine::CancelToken token) {
    _animationFinished = false;
    _skipRequested = false;
    KillTweens();
    _canvasGroup->alpha = 0;
    UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _fadeSeconds);
    PlayPanelIntro();
    try {
        // With the default timings the fade (0.2 s) and the slide (0.25 s) both end within this
        // 0.3 s wait; longer ones would still be moving when the intro counts as finished.
        co_await engine::Delay(kIntroSeconds, token);
    } catch (const engine::TaskCanceled&) {
        // Only a skip jumps to the end state; a close or a reopening cancels too, and must not
        // force the popup visible.
        if (_skipRequested) FinishVisualsImmediately();
        _animationFinished = true;
        co_return;
    }
    _animationFinished = true;
    StartAutoCloseTimer();
}

void UpgradeResultPopup::PlayPanelIntro() {
    if (!_mainPanel || !_mainPanelCanvasGroup) return;
    engine::Tweens::Kill(_mainPanel.Get());
    engine::Tweens::Kill(_mainPanelCanvasGroup.Get());
    // With a rest of y = 100 and the default distance of 40, the slide starts at 60; reading the
    // position again in mid-slide would take a point between them as the rest.
    if (!_panelRest) _panelRest = _mainPanel->AnchoredPosition();
    const engine::Vec2 rest = *_panelRest;
    _mainPanel->SetAnchoredPosition(rest - engine::Vec2{0, _panelSlideDistance});
    _mainPanelCanvasGroup->alpha = 0;
    UiTweens::AnchoredPosition(_mainPanel.Get(), rest, _panelSlideSeconds)->SetEase(_panelSlideEase);
    UiTweens::GroupAlpha(_mainPanelCanvasGroup.Get(), 1, _panelSlideSeconds)->SetEase(_panelSlideEase);
}

// A skip lands the whole intro where it ends: the panel at rest and fully shown, not wherever its
// slide and fade stood.
void UpgradeResultPopup::FinishVisualsImmediately() {
    KillTweens();
    if (_canvasGroup) _canvasGroup->alpha = 1;
    if (_mainPanel && _panelRest) _mainPanel->SetAnchoredPosition(*_panelRest);
    if (_mainPanelCanvasGroup) _mainPanelCanvasGroup->alpha = 1;
}

void UpgradeResultPopup::OnBackgroundClicked() {
    if (_animationFinished) {
        CloseImmediately();
        return;
    }
    // Set before the cancel, because the catch in PlaySequence reads it to tell a skip from a
    // close.
    _skipRequested = true;
    _cts->Cancel();
    FinishVisualsImmediately();
    _animationFinished = true;
    StartAutoCloseTimer();
}

void UpgradeResultPopup::StartAutoCloseTimer() {
    _autoCloseCts->Cancel();
    _autoCloseCts.Renew();
    AutoCloseAsync(_autoCloseCts->Token()).Forget();
}

engine::Task<> UpgradeResultPopup::AutoCloseAsync(engine::CancelToken token) {
    try {
        // By default the popup is hidden about 1.5 s after opening: 0.3 s of intro, 1 s here and
        // 0.2 s of fade.
        co_await engine::Delay(_autoCloseSeconds, token);
    } catch (const engine::TaskCanceled&) {
        co_return;
    }
    // The same token covers the wait and the fade, so one cancel stops the closing at either
    // stage.
    co_await FadeOutAndClose(token);
}

engine::Task<> UpgradeResultPopup::FadeOutAndClose(engine::CancelToken token) {
    KillTweens();
    std::vector<engine::Task<>> fades;
    if (_canvasGroup) fades.push_back(UiTweens::GroupAlpha(_canvasGroup.Get(), 0, _fadeSeconds)->AsTask());
    if (_mainPanelCanvasGroup)
        fades.push_back(UiTweens::GroupAlpha(_mainPanelCanvasGroup.Get(), 0, _fadeSeconds)->AsTask());
    try {
        if (!fades.empty()) co_await engine::WhenAll(std::move(fades)).WithCancel(token);
    } catch (const engine::TaskCanceled&) {
        KillTweens();
        co_return;  // closed or reopened meanwhile: this timer no longer owns the popup
    }
    ClosePopup();
}

void UpgradeResultPopup::CloseImmediately() {
    _cts->Cancel();
    _autoCloseCts->Cancel();
    ClosePopup();
}

void UpgradeResultPopup::ClosePopup() {
    if (auto ui = UIManager::Find()) ui->Hide(this);
}

void UpgradeResultPopup::StopTimers() {
    KillTweens();
    _cts->Cancel();
    _autoCloseCts->Cancel();
    _animationFinished = false;
    _skipRequested = false;
}

}  // namespace cb
