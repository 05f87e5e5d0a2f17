// The short popup after a successful upgrade (a minion's or a relic's level-up or rank-up): it fades
// in, slides its panel up, and closes by itself about a second later; a tap finishes the intro or,
// after it, closes at once. A feature's popup derives from it and fills the content from its own
// payload.
#pragma once
#include <optional>
#include <string>

#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class UpgradeResultPopup : public UIBase {
public:
    float _autoCloseSeconds = 1, _fadeSeconds = 0.2f;
    float _panelSlideDistance = 40, _panelSlideSeconds = 0.25f;
    engine::Ease _panelSlideEase = engine::Ease::OutCubic;
    std::string _levelupKey = "congratulations", _rankupKey = "congratulations";
    engine::Ref<engine::UiText> _titleText;
    engine::Ref<engine::Node> _contentRoot;
    engine::Ref<engine::Button> _backgroundButton;
    engine::Ref<engine::RectTransform> _mainPanel;
    engine::Ref<engine::UiGroup> _mainPanelCanvasGroup;

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnBackgroundClicked();
    void CloseImmediately();
    void ClosePopup();
    bool AnimationFinished() const { return _animationFinished; }

protected:
    void OnCreate() override;
    void OnDestroy() override;
    // Takes the opening values into the content; false when they are not the popup's payload.
    virtual bool ApplyPayload(const UIParams& params) = 0;
    virtual void ClearContent() = 0;

private:
    engine::Task<> PlaySequence(engine::CancelToken token);
    void PlayPanelIntro();
    void FinishVisualsImmediately();
    void StartAutoCloseTimer();
    engine::Task<> AutoCloseAsync(engine::CancelToken token);
    engine::Task<> FadeOutAndClose(engine::CancelToken token);
    void KillTweens();
    void StopTimers();

    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Fresh<engine::CancelSource> _cts, _autoCloseCts;
    bool _animationFinished = false, _skipRequested = false;
    // Where the panel rests: taken once, so that a skipped intro never leaves a new resting place.
    std::optional<engine::Vec2> _panelRest;
};

}  // namespace cb
