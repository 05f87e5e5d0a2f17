/*
 * Draws the title screen's steps on request: the loading bar, status line, splash, tap prompt and
 * final fade. The flow calls in and awaits the animations whose end matters, while taps go the
 * other way, kept in a flag until TakeTap collects them. Status texts pass through a queue that
 * Update empties one per frame. The prompt's endless blink is governed by _textCts together with
 * killing its tween, so both have to be handled when it stops.
 */
#include "boot/title/title_view.h"

#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/ui_text.h"

namespace cb {

using engine::Ease;
using engine::Tweens;

namespace {

constexpr float kHidden = 0;
constexpr float kShown = 1;

// The image is also the tween's target, which is how Tweens::Kill(bar) finds it. The lambdas hold
// the bare pointer, so the image must outlive the tween.
engine::Tween* FillTo(engine::UiImage* image, float to, float seconds) {
    return Tweens::To<float>(
        image, [image] { return image->fillAmount; }, [image](const float& f) { image->fillAmount = f; }, to,
        seconds);
}

engine::Node* NodeOf(engine::Component* component) { return component ? component->GetNode() : nullptr; }

}  // namespace

void TitleView::SetInitialAlpha() {
    _textCts.Cancel();
    // A fresh source is needed because StartTextAnimation returns at once on a cancelled one.
    _textCts = engine::CancelSource();
    if (auto* art = UiTweens::GroupOf(_titleImage.Get())) art->alpha = kHidden;
    if (auto* prompt = NodeOf(_tapToContinueText.Get())) {
        UiTweens::GroupOf(prompt)->alpha = kHidden;
        prompt->SetActive(false);
    }
    if (_loadingProgressBar) {
        _loadingProgressBar->fillAmount = 0;
        // The bar alone starts visible; the art, prompt, guide and splash start hidden.
        UiTweens::GroupOf(BarNode())->alpha = kShown;
    }
    if (auto* guide = NodeOf(_serverErrorGuideText.Get())) {
        UiTweens::GroupOf(guide)->alpha = kHidden;
        guide->SetActive(false);
    }
    if (auto* splash = UiTweens::GroupOf(_splashImage.Get())) splash->alpha = kHidden;
    if (_loadingStatusText) {
        _loadingStatusText->GetNode()->SetActive(true);
        _loadingStatusText->SetText("");
    }
}

engine::Task<> TitleView::PlayEntryAnimation() {
    if (!_titleImage) co_return;
    if (auto* art = _titleImage->GetComponent<engine::UiGroup>())
        co_await UiTweens::GroupAlpha(art, kShown, _fadeInDuration)->AsTask();
}

engine::Task<> TitleView::StartFakeLoadingProgressAsync() {
    if (!_loadingProgressBar) co_return;
    engine::UiImage* bar = _loadingProgressBar.Get();
    // Stops an earlier fill before the reset, or it would go on writing fillAmount against the new
    // one.
    Tweens::Kill(bar);
    bar->fillAmount = 0;
    co_await FillTo(bar, kFakeProgressTarget, kFakeProgressSeconds)->SetEase(Ease::OutCubic)->AsTask();
}

engine::Task<> TitleView::CompleteLoadingProgressAsync() {
    if (!_loadingProgressBar) co_return;
    engine::UiImage* bar = _loadingProgressBar.Get();
    // Ends the fake progress, which may still be running, and fills on from wherever the bar
    // stands.
    Tweens::Kill(bar);
    co_await FillTo(bar, 1.0f, kCompleteSeconds)->SetEase(Ease::OutQuad)->AsTask();
    co_await HideLoadingProgressBarAsync();
}

engine::Task<> TitleView::HideLoadingProgressBarAsync() {
    if (!_loadingProgressBar) co_return;
    if (auto* group = BarNode()->GetComponent<engine::UiGroup>())
        co_await UiTweens::GroupAlpha(group, kHidden, kCompleteSeconds)->SetEase(Ease::OutQuad)->AsTask();
    // Tested again because the bar may have gone during the awaited fade.
    if (_loadingProgressBar) _loadingProgressBar->fillAmount = 0;
}

// Gives each text at least one frame. With A, B and C sent in frame 10, A shows at once, B in
// frame 11 and C in frame 12. A text also queues while others wait, which keeps the order; an
// empty text clears the queue and takes effect immediately.
void TitleView::UpdateLoadingMessage(const std::string& text) {
    if (text.empty()) {
        _queuedMessages.clear();
    } else if (_messageShown && (_messageFrame == engine::Time::FrameCount() || !_queuedMessages.empty())) {
        _queuedMessages.push_back(text);
        return;
    }
    ShowLoadingMessage(text);
}

void TitleView::Update() {
    if (_queuedMessages.empty() || _messageFrame == engine::Time::FrameCount()) return;
    std::string next = std::move(_queuedMessages.front());
    _queuedMessages.pop_front();
    ShowLoadingMessage(next);
}

void TitleView::ShowLoadingMessage(const std::string& text) {
    _messageShown = true;
    // Recorded even when there is no text object, so the queue keeps draining.
    _messageFrame = engine::Time::FrameCount();
    if (!_loadingStatusText) return;
    engine::Node* line = _loadingStatusText->GetNode();
    if (!text.empty()) {
        if (!line->ActiveSelf()) line->SetActive(true);
        _loadingStatusText->SetText(text);
    } else {
        _loadingStatusText->SetText("");
        if (line->ActiveSelf()) line->SetActive(false);
    }
}

void TitleView::ShowSplashImage() {
    if (!_splashImage) return;
    auto* group = _splashImage->GetComponent<engine::UiGroup>();
    if (!group) return;
    group->alpha = kShown;
    // With an animator the trigger alone drives the splash, and the scale is left untouched.
    if (_splashAnimator) {
        _splashAnimator->SetTrigger(kSplashTrigger);
        return;
    }
    // Without an animation of its own the splash pops in.
    _splashImage->SetLocalScale({kSplashPopFrom, kSplashPopFrom});
    Tweens::ScaleTo(_splashImage.Get(), {1, 1}, kSplashPopSeconds)->SetEase(Ease::OutBack);
}

void TitleView::UpdateTapToContinueVisibility(bool visible) {
    if (!_tapToContinueText) return;
    // The screen was built before the stored language was chosen again: say it in that one.
    if (visible) _tapToContinueText->SetText(UIText::Get(kTapPromptKey));
    // Has to come before StartTextAnimation, which does nothing while the node is inactive.
    _tapToContinueText->GetNode()->SetActive(visible);
    if (visible) StartTextAnimation().Forget();
}

engine::Task<> TitleView::StartTextAnimation() {
    if (!_tapToContinueText || !_tapToContinueText->GetNode()->ActiveInHierarchy()) co_return;
    if (_textCts.IsCancelled()) co_return;
    engine::UiGroup* prompt = UiTweens::GroupOf(_tapToContinueText->GetNode());
    // Taken before the wait: SetInitialAlpha may replace _textCts meanwhile, and this token still
    // belongs to the source that was cancelled.
    engine::CancelToken token = _textCts.Token();
    co_await UiTweens::GroupAlpha(prompt, kShown, kPromptFadeInSeconds)->SetEase(Ease::OutCubic)->AsTask();
    // Without this test a prompt stopped during its fade-in would still begin to blink.
    if (token.IsCancelled() || !_tapToContinueText) co_return;
    // Loops without end between full and kPromptBlinkAlpha, so it lasts until StopPromptAnimations
    // kills it.
    UiTweens::GroupAlpha(prompt, kPromptBlinkAlpha, _textBlinkDuration)
        ->SetEase(Ease::InOutSine)
        ->SetLoops(-1, engine::LoopType::Yoyo);
}

void TitleView::StopPromptAnimations() {
    // Cancelled before the kill, so that a fade-in resumed by the kill finds its token cancelled
    // and does not start the blink.
    _textCts.Cancel();
    if (!_tapToContinueText) return;
    if (auto* prompt = _tapToContinueText->GetNode()->GetComponent<engine::UiGroup>()) Tweens::Kill(prompt);
}

// Both fades are started before either is awaited, so they run side by side. A missing part keeps
// its completed task and costs no time.
engine::Task<> TitleView::PlayFadeOutAnimation() {
    engine::Task<> art = engine::Task<>::Completed();
    engine::Task<> prompt = engine::Task<>::Completed();
    if (_titleImage)
        if (auto* group = _titleImage->GetComponent<engine::UiGroup>())
            art = UiTweens::GroupAlpha(group, kHidden, kFadeOutSeconds)->AsTask();
    if (_tapToContinueText)
        if (auto* group = _tapToContinueText->GetNode()->GetComponent<engine::UiGroup>())
            prompt = UiTweens::GroupAlpha(group, kHidden, kFadeOutSeconds)->AsTask();
    co_await art;
    co_await prompt;
}

// The fill sits in its track; the two fade as one bar.
engine::Node* TitleView::BarNode() const {
    // Callers must have checked _loadingProgressBar; it is used here without a test.
    engine::Node* fill = _loadingProgressBar->GetNode();
    return fill->Parent() ? fill->Parent() : fill;
}

float TitleView::ProgressFill() const { return _loadingProgressBar ? _loadingProgressBar->fillAmount : 0; }

// Reports any tween on the prompt's group, so the fade-in and the fade-out count as well as the
// blink.
bool TitleView::IsPromptBlinking() const {
    if (!_tapToContinueText) return false;
    auto* prompt = _tapToContinueText->GetNode()->GetComponent<engine::UiGroup>();
    return prompt && Tweens::IsTweening(prompt);
}

void TitleView::Awake() {
    if (_tapArea) _tapArea->OnClick(this, &TitleView::OnTapped);
}

// Reads and clears in one step, so a tap is reported once; several taps between two calls count as
// one.
bool TitleView::TakeTap() { return std::exchange(_tapped, false); }

// The blink has no end of its own and would otherwise outlive the view.
void TitleView::OnDestroy() { StopPromptAnimations(); }

REGISTER_COMPONENT(TitleView, "_splashAnimator", "_serverErrorGuideText");

}  // namespace cb
