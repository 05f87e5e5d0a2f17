// The short popup after a successful level-up or promotion: a title, the changed stats and, after a
// promotion into a new rarity, the skills with the new one's unlock burst. It fades and slides in,
// closes by itself about a second later, and a tap finishes the intro or, after it, closes at once.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"
#include "meta/minions/screens/minion_result_payload.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class UiGroup;
class UiText;
}  // namespace engine

namespace cb {

class MinionSkillBox;
class MinionStatBox;

class MinionResultPopup : public UIBase {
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
    std::string _statBoxPrefab = "MinionStatBox", _skillBoxPrefab = "MinionSkillBox";
    FIELDS(_autoCloseSeconds, _fadeSeconds, _panelSlideDistance, _panelSlideSeconds, _panelSlideEase,
           _levelupKey, _rankupKey, _titleText, _contentRoot, _backgroundButton, _mainPanel,
           _mainPanelCanvasGroup, _statBoxPrefab, _skillBoxPrefab)

    void Opened(const UIParams& params) override;
    void Closed(const UIParams& params) override;
    void OnBackgroundClicked();
    void CloseImmediately();
    void ClosePopup();
    bool AnimationFinished() const { return _animationFinished; }
    const std::vector<engine::Ref<MinionStatBox>>& StatBoxes() const { return _createdStatBoxes; }
    MinionSkillBox* SkillBox() const;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void ApplyPayload();
    void SetupStatBoxes();
    void SetupRankUpDisplay();
    engine::Task<> PlaySequence(engine::CancelToken token);
    void PlayPanelIntro();
    void FinishVisualsImmediately();
    void StartAutoCloseTimer();
    engine::Task<> AutoCloseAsync(engine::CancelToken token);
    engine::Task<> FadeOutAndClose(engine::CancelToken token);
    void KillTweens();
    void Cleanup();
    void ClearContent();

    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Fresh<engine::CancelSource> _cts, _autoCloseCts;
    bool _animationFinished = false, _skipRequested = false;
    std::optional<MinionResultPayload> _payload;
    std::vector<engine::Ref<MinionStatBox>> _createdStatBoxes;
    engine::Ref<MinionSkillBox> _createdSkillBox;
    // Where the panel rests: taken once, so that a skipped intro never leaves a new resting place.
    std::optional<engine::Vec2> _panelRest;
};

}  // namespace cb
