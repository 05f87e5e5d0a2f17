// What the title screen shows while the game starts: the art fading in, a loading bar that only
// covers the wait, one status line, the splash after login and the blinking tap prompt. The title
// sequence decides when each step happens; this component only draws them.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
class Button;
class Node;
class UiGroup;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

class TitleView : public engine::Component {
public:
    // Seconds: the art's fade-in, and one half-cycle of the prompt's blink.
    float _fadeInDuration = 1.0f;
    float _textBlinkDuration = 1.0f;

    engine::Ref<engine::Node> _titleImage;
    engine::Ref<engine::UiText> _tapToContinueText;
    engine::Ref<engine::UiText> _loadingStatusText;
    engine::Ref<engine::UiImage> _loadingProgressBar;  // a filled image; its node's group fades it
    engine::Ref<engine::Node> _splashImage;
    engine::Ref<engine::Animator> _splashAnimator;
    engine::Ref<engine::UiText> _serverErrorGuideText;
    engine::Ref<engine::Button> _tapArea;  // the whole screen, under everything else
    FIELDS(_fadeInDuration, _textBlinkDuration, _titleImage, _tapToContinueText, _loadingStatusText,
           _loadingProgressBar, _splashImage, _splashAnimator, _serverErrorGuideText, _tapArea)

    static constexpr float kFakeProgressTarget = 0.8f;
    static constexpr float kFakeProgressSeconds = 3.5f;
    static constexpr float kCompleteSeconds = 0.1f;
    static constexpr float kPromptFadeInSeconds = 0.5f;
    static constexpr float kPromptBlinkAlpha = 0.05f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr std::string_view kSplashTrigger = "Start";
    static constexpr std::string_view kTapPromptKey = "title_tap_to_start";
    static constexpr float kSplashPopFrom = 0.85f;
    static constexpr float kSplashPopSeconds = 0.45f;

    // Every element in its starting state; a fresh prompt cancel source.
    void SetInitialAlpha();
    engine::Task<> PlayEntryAnimation();
    // The bar's timed fill toward 0.8 while the managers start; it never shows real progress.
    engine::Task<> StartFakeLoadingProgressAsync();
    engine::Task<> CompleteLoadingProgressAsync();
    // Already localized; the empty text clears and hides the line at once. Each other text stands
    // for at least one frame: start-up steps that end in the same frame would otherwise skip one.
    void UpdateLoadingMessage(const std::string& text);
    void ShowSplashImage();
    void UpdateTapToContinueVisibility(bool visible);
    // Stops the prompt's fade and blink for good: the tap has been taken.
    void StopPromptAnimations();
    engine::Task<> PlayFadeOutAnimation();

    // A tap on the screen since the last call; each tap is taken once.
    bool TakeTap();

    float ProgressFill() const;
    bool IsPromptBlinking() const;

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTapped() { _tapped = true; }
    void ShowLoadingMessage(const std::string& text);
    engine::Task<> StartTextAnimation();
    engine::Task<> HideLoadingProgressBarAsync();
    engine::Node* BarNode() const;

    engine::CancelSource _textCts;
    bool _tapped = false;
    std::deque<std::string> _queuedMessages;
    uint64_t _messageFrame = 0;
    bool _messageShown = false;
};

}  // namespace cb
