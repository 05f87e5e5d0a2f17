/*
 * Runs the tutorial's text box as a chain of coroutines steered by four flags. A show clears the
 * label, fades the box in, types the text and only then sets _canReceiveInput and _isVisible. Taps
 * arrive by two routes, polled in Update or clicked on the background button, and both end in
 * ProcessTouchInput, which finishes a running typing or passes the tap on. Both fades hold
 * _isAnimating, which turns away new shows and HideText. The fade-out completes the source that
 * ShowTextAsync made, and that ends WaitForHideAsync.
 */
#include "tutorial/screens/tutorial_text_ui.h"

#include <cmath>

#include "core/text/localization_manager.h"
#include "engine/scene/node.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/touches.h"
#include "engine/ui/ui_group.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "services/analytics/analytics_event_logger.h"
#include "services/analytics/analytics_event_params.h"
#include "services/audio/audio_utils.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(TutorialTextUI, "_canvasGroup", "_backgroundImage");

namespace {

constexpr std::string_view kContentName = "Content";
constexpr std::string_view kAttributionAction = "tutorial";

// Text row number to analytics number.
constexpr std::pair<int32_t, int32_t> kTutorialEventMapping[] = {{1, 1},  {2, 2},  {3, 3},
                                                                 {4, 23}, {5, 37}, {6, 61}};

// Characters as the label counts them: code points outside markup tags.
int VisibleCharacterCount(const std::string& text) {
    int count = 0;
    bool inTag = false;
    for (unsigned char c : text) {
        if (c == '<') inTag = true;
        // UTF-8 continuation bytes (10xxxxxx) are skipped, so the two bytes 0xC3 0xA9 count once.
        // The count stands between the two tag checks so that neither '<' nor '>' is included:
        // "<b>Hi</b>" gives 2.
        if (!inTag && (c & 0xC0) != 0x80) ++count;
        if (c == '>') inTag = false;
    }
    return count;
}

// Code points, for the typing's length.
int CodePointCount(const std::string& text) {
    // Markup counts here too, so "<b>Hi</b>" gives 9.
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

std::optional<int32_t> TutorialTextUI::AnalyticsNumberOf(int32_t textID) {
    for (auto [row, number] : kTutorialEventMapping)
        if (row == textID) return number;
    return std::nullopt;
}

// ---------------------------------------------------------------- set-up

// Over every screen of the game, kept for the next text.
void TutorialTextUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Tutorial;
    uiOptions.isDestroyOnHide = false;
    InitializeComponents();
}

void TutorialTextUI::InitializeComponents() {
    engine::Node* node = GetNode();
    // Each reference is searched for only while it is empty, so one that is set beforehand wins.
    if (!_canvasGroup) _canvasGroup = engine::Ref<engine::UiGroup>(node->GetComponent<engine::UiGroup>());
    if (!_contentPanel)
        if (engine::Node* content = node->FindDescendant(kContentName))
            _contentPanel =
                engine::Ref<engine::RectTransform>(content->GetComponent<engine::RectTransform>());
    if (!_backgroundImage)
        _backgroundImage = engine::Ref<engine::UiImage>(node->GetComponentInChildren<engine::UiImage>(true));
    if (!_tutorialText)
        _tutorialText = engine::Ref<engine::UiText>(node->GetComponentInChildren<engine::UiText>(true));
    if (!_backgroundButton)
        _backgroundButton = engine::Ref<engine::Button>(node->GetComponentInChildren<engine::Button>(true));
    if (_canvasGroup) {
        // Alpha 0 alone would leave the invisible group catching taps meant for the screens below.
        _canvasGroup->alpha = 0;
        _canvasGroup->interactable = false;
        _canvasGroup->blocksRaycasts = false;
    }
    // Zero holds until the first show, which sets the scale to one in a single step; only the
    // alpha is animated.
    if (_contentPanel) _contentPanel->GetNode()->SetLocalScale({0, 0});
    if (_backgroundButton) _backgroundButton->OnClick(this, &TutorialTextUI::OnBackgroundClicked);
    node->SetActive(false);
}

void TutorialTextUI::OnDestroy() {
    // The typing tween calls back through a captured this, so it must not outlive the box.
    KillTyping();
    if (_currentAnimation) _currentAnimation->Kill();
    _onTextCompleted = nullptr;
    _onTouchReceived = nullptr;
    // Lets go a caller still awaiting the hide, since no fade-out will come to do it.
    if (_hideCompletionSource->has_value()) (*_hideCompletionSource)->TrySetResult();
}

// ---------------------------------------------------------------- showing

engine::Task<> TutorialTextUI::ShowTextAsync(std::string text, Callback onCompleted) {
    // A refused show returns at once and drops its own callbacks uncalled; those of the running
    // text stay.
    if (_isAnimating) co_return;
    _onTextCompleted = std::move(onCompleted);
    _onTouchReceived = nullptr;
    _hideCompletionSource->emplace();
    co_await ShowAsync(std::move(text), true);
}

engine::Task<> TutorialTextUI::ShowTextWithTouchCallbackAsync(std::string text, Callback onTouchReceived,
                                                              Callback onCompleted) {
    if (_isAnimating) co_return;
    _onTextCompleted = std::move(onCompleted);
    _onTouchReceived = std::move(onTouchReceived);
    co_await ShowAsync(std::move(text), false);
}

// The common part of both shows. A text shown for a waitable hide is localized at once, so its
// typing lasts by the shown text; one shown by key types for as long as the key is.
engine::Task<> TutorialTextUI::ShowAsync(std::string text, bool localizeNow) {
    _fullText = localizeNow ? LocalizationManager::GetLocalizedText(text) : std::move(text);
    _fullTextIsLocalized = localizeNow;
    // Cleared before the box is switched on, so the previous text does not show during the fade.
    SetLabel({});
    GetNode()->SetActive(true);
    co_await PlayShowAnimationAsync();
    if (_enableTypingEffect)
        co_await PlayTypingEffectAsync();
    else
        SetLabel(ShownText());
    _canReceiveInput = true;
    _isVisible = true;
    LogTutorialTextEvent();
}

void TutorialTextUI::ChangeText(std::string text, Callback onTouchReceived) {
    // A box coming up from hidden is not visible until its text is typed, so a change asked for
    // earlier is ignored, callback included.
    if (!_isVisible) return;
    _onTouchReceived = std::move(onTouchReceived);
    _fullText = std::move(text);
    _fullTextIsLocalized = false;
    // Two typings at once would both set the visible count of the same label.
    KillTyping();
    TypeChangedTextAsync().Forget();
}

engine::Task<> TutorialTextUI::TypeChangedTextAsync() {
    if (_enableTypingEffect)
        co_await PlayTypingEffectAsync();
    else
        SetLabel(ShownText());
    // Reopens the input that the last tap closed. A changed text sends no analytics event; only
    // ShowAsync does.
    _canReceiveInput = true;
}

engine::Task<> TutorialTextUI::PlayShowAnimationAsync() {
    _isAnimating = true;
    if (_contentPanel) _contentPanel->GetNode()->SetLocalScale({1, 1});
    if (_canvasGroup) {
        // Raycasts are blocked from the start of the fade, so taps during it do not reach the
        // screens beneath.
        _canvasGroup->interactable = true;
        _canvasGroup->blocksRaycasts = true;
        engine::Tween* fade = UiTweens::GroupAlpha(_canvasGroup.Get(), 1, _fadeDuration);
        fade->SetEase(_fadeEase)->SetUnscaled();
        _currentAnimation = engine::Ref<engine::Tween>(fade);
        co_await fade->AsTask();
    }
    _isAnimating = false;
}

// A text localized at once is not looked up again: it is no key.
std::string TutorialTextUI::ShownText() const {
    return _fullTextIsLocalized ? _fullText : LocalizationManager::GetLocalizedText(_fullText);
}

engine::Task<> TutorialTextUI::PlayTypingEffectAsync() {
    if (!_tutorialText || _fullText.empty()) co_return;
    _isTyping = true;
    _typedText = ShownText();
    SetLabel(_typedText);
    ShowTypedPrefix(0);
    // With the default speed of 0.05, 20 code points take 1 second. For a key its own length
    // counts, so a 20-character key types an 80-character text in that same second.
    const float duration = _typingSpeed * static_cast<float>(CodePointCount(_fullText));
    auto* typing = engine::Tweens::To<float>(
        this, [] { return 0.0f; }, [this](const float& progress) { ShowTypedPrefix(progress); }, 1.0f,
        duration);
    typing->SetEase(engine::Ease::Linear)->SetUnscaled();
    _typingAnimation = engine::Ref<engine::Tween>(typing);
    co_await typing->AsTask();
    // True only while this typing is the current one. After a kill or a newer typing the reference
    // differs, and the flag is no longer this coroutine's to clear.
    if (_typingAnimation.Get() == typing) {
        _typingAnimation = {};
        _isTyping = false;
    }
}

void TutorialTextUI::ShowTypedPrefix(float progress) {
    if (!_tutorialText) return;
    const int total = VisibleCharacterCount(_typedText);
    // Rounds down: of 40 characters, progress 0.5 shows 20 and 0.99 shows 39. At 1 the value -1
    // lifts the limit.
    const int shown = progress >= 1 ? -1 : static_cast<int>(std::floor(progress * static_cast<float>(total)));
    _tutorialText->Label()->SetVisibleCharacters(shown);
}

void TutorialTextUI::SkipTyping() {
    if (!_isTyping) return;
    KillTyping();
    SetLabel(ShownText());
}

void TutorialTextUI::KillTyping() {
    // Emptied before the kill, so whatever the kill sets running already finds no current typing.
    engine::Ref<engine::Tween> typing = std::exchange(_typingAnimation, {});
    _isTyping = false;
    if (typing) typing->Kill();
}

void TutorialTextUI::SetLabel(const std::string& text) {
    if (!_tutorialText) return;
    _tutorialText->SetText(text);
    _tutorialText->Label()->SetVisibleCharacters(-1);
}

// ---------------------------------------------------------------- input

void TutorialTextUI::Update() {
    if (!_canReceiveInput || _isAnimating) return;
    const std::vector<engine::Touch> fingers = engine::Touches::Fingers();
    bool pressed = false;
    // The mouse is asked only when there are no fingers. A finger counts just in the frame it
    // lands, so holding it does not repeat the press.
    if (fingers.empty())
        pressed = engine::Touches::MouseDownThisFrame();
    else
        for (const engine::Touch& touch : fingers)
            if (touch.phase == engine::TouchPhase::Began) {
                pressed = true;
                break;
            }
    if (pressed) ProcessTouchInput();
}

void TutorialTextUI::OnBackgroundClicked() {
    bool fingerDown = false;
    for (const engine::Touch& touch : engine::Touches::Fingers())
        if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled)
            fingerDown = true;
    // Only a finger gets the tap sound; the mouse is handled silently. A click with neither behind
    // it is ignored.
    if (fingerDown) {
        AudioUtils::RequestPlaySFXUnscaled(std::string(kTapSound), 1, 1);
        ProcessTouchInput();
    } else if (engine::Touches::MouseHeld() || engine::Touches::MouseUpThisFrame()) {
        ProcessTouchInput();
    }
}

void TutorialTextUI::ProcessTouchInput() {
    // Tested before _canReceiveInput, which is still false while a box coming up from hidden types
    // its text; in the other order no tap could finish that typing.
    if (_isTyping) {
        SkipTyping();
        return;
    }
    if (!_canReceiveInput || _isAnimating) return;
    _canReceiveInput = false;
    // Emptying the member before the call makes each callback run once, and keeps a new one that
    // the callback installs through ChangeText.
    if (Callback touched = std::exchange(_onTouchReceived, nullptr)) {
        touched();
        if (Callback completed = std::exchange(_onTextCompleted, nullptr)) completed();
    } else if (Callback completed = std::exchange(_onTextCompleted, nullptr)) {
        completed();
    } else {
        HideText();
    }
}

// ---------------------------------------------------------------- hiding

void TutorialTextUI::HideText() {
    if (_isVisible && !_isAnimating) PlayHideAnimationAsync().Forget();
}

engine::Task<> TutorialTextUI::PlayHideAnimationAsync() {
    _canReceiveInput = false;
    _isAnimating = true;
    KillTyping();
    if (_canvasGroup) {
        engine::Tween* fade = UiTweens::GroupAlpha(_canvasGroup.Get(), 0, _fadeDuration);
        fade->SetEase(engine::Ease::InQuad)->SetUnscaled();
        _currentAnimation = engine::Ref<engine::Tween>(fade);
        co_await fade->AsTask();
        _canvasGroup->interactable = false;
        _canvasGroup->blocksRaycasts = false;
    }
    GetNode()->SetActive(false);
    _isVisible = false;
    _isAnimating = false;
    SetLabel({});
    // Done last, with the flags already down, so a waiter that goes on from here can show the next
    // text without being refused.
    if (_hideCompletionSource->has_value()) (*_hideCompletionSource)->TrySetResult();
}

engine::Task<> TutorialTextUI::WaitForHideAsync() {
    if (!_hideCompletionSource->has_value()) co_return;
    co_await (*_hideCompletionSource)->GetTask();
}

void TutorialTextUI::ForceHide() {
    // Works in any state, even mid-fade, so both tweens are stopped first; a live fade would go on
    // writing the alpha set below.
    KillTyping();
    if (_currentAnimation) _currentAnimation->Kill();
    _isVisible = _isAnimating = _isTyping = _canReceiveInput = false;
    if (_canvasGroup) {
        _canvasGroup->alpha = 0;
        _canvasGroup->interactable = false;
        _canvasGroup->blocksRaycasts = false;
    }
    if (_contentPanel) _contentPanel->GetNode()->SetLocalScale({1, 1});
    SetLabel({});
    GetNode()->SetActive(false);
}

void TutorialTextUI::LogTutorialTextEvent() const {
    // The default 0 means no row, and nothing is sent. Row 1 goes out as "tutorial_01" and row 4
    // as "tutorial_23"; a row outside the table, such as 7, is not reported.
    if (currentTextID <= 0) return;
    std::optional<int32_t> number = AnalyticsNumberOf(currentTextID);
    if (!number) return;
    AnalyticsEventLogger::LogEvent(AnalyticsEventParams(engine::Compose(kEventFormat, *number))
                                       .WithAttributionAction(std::string(kAttributionAction))
                                       .WithServerEnabled());
}

}  // namespace cb
