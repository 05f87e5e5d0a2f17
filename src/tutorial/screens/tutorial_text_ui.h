// The tutorial's speech box: one localized text at a time. It fades in, types the text out, lets a
// tap finish the typing, and hands the next tap to its caller's callbacks; without callbacks that
// tap fades it out. It reports the display of a numbered tutorial text to analytics.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/completion_source.h"
#include "engine/tween/ease.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Tween;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class TutorialTextUI : public UIBase {
public:
    using Callback = std::function<void()>;

    static constexpr std::string_view kTapSound = "ButtonClick";
    static constexpr std::string_view kEventFormat = "tutorial_{0:D2}";

    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _contentPanel;
    engine::Ref<engine::UiImage> _backgroundImage;
    engine::Ref<engine::UiText> _tutorialText;
    engine::Ref<engine::Button> _backgroundButton;
    float _fadeDuration = 0.3f;
    engine::Ease _fadeEase = engine::Ease::OutQuad;
    float _typingSpeed = 0.05f;
    bool _enableTypingEffect = true;
    // The number of the tutorial text row shown; set by the tutorial, read when a show finishes.
    int32_t currentTextID = 0;
    FIELDS(_canvasGroup, _contentPanel, _backgroundImage, _tutorialText, _backgroundButton, _fadeDuration,
           _fadeEase, _typingSpeed, _enableTypingEffect)

    // One text (a key, localized here) whose hide can be awaited. Ignored while a fade runs.
    engine::Task<> ShowTextAsync(std::string text, Callback onCompleted);
    // One text whose next tap calls onTouchReceived, then onCompleted. Ignored while a fade runs.
    engine::Task<> ShowTextWithTouchCallbackAsync(std::string text, Callback onTouchReceived,
                                                  Callback onCompleted);
    // Another text in a box that is showing one, typed out again.
    void ChangeText(std::string text, Callback onTouchReceived);
    void HideText();
    // Ends when the fade-out after the last ShowTextAsync has ended.
    engine::Task<> WaitForHideAsync();
    void ForceHide();

    bool IsVisible() const { return _isVisible; }
    bool IsAnimating() const { return _isAnimating; }
    bool IsTyping() const { return _isTyping; }
    bool CanReceiveInput() const { return _canReceiveInput; }
    // The analytics number of a text row, when it has one.
    static std::optional<int32_t> AnalyticsNumberOf(int32_t textID);

private:
    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;

    void InitializeComponents();
    engine::Task<> ShowAsync(std::string text, bool localizeNow);
    engine::Task<> PlayShowAnimationAsync();
    engine::Task<> PlayTypingEffectAsync();
    std::string ShownText() const;
    engine::Task<> TypeChangedTextAsync();
    void ShowTypedPrefix(float progress);
    void SkipTyping();
    engine::Task<> PlayHideAnimationAsync();
    void OnBackgroundClicked();
    void ProcessTouchInput();
    void LogTutorialTextEvent() const;
    void SetLabel(const std::string& text);
    void KillTyping();

    engine::Ref<engine::Tween> _currentAnimation;
    engine::Ref<engine::Tween> _typingAnimation;
    bool _isVisible = false;
    bool _isAnimating = false;
    bool _isTyping = false;
    bool _canReceiveInput = false;
    Callback _onTextCompleted;
    Callback _onTouchReceived;
    // The text to show: a key, or a text localized already (then _fullTextIsLocalized).
    std::string _fullText;
    bool _fullTextIsLocalized = false;
    std::string _typedText;  // the localized text being typed out
    engine::Fresh<std::optional<engine::CompletionSource<>>> _hideCompletionSource;
};

}  // namespace cb
