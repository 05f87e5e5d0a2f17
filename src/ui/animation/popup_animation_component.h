// The standard popup entrance: each time the popup's object becomes active it fades in while its
// panel grows from 80 % with a slight overshoot, and the dimmed background fades in beside it.
// Nobody waits for it; it decorates the opening. Real time, so it plays while the game is paused.
#pragma once
#include <map>
#include <string>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/tween/ease.h"

namespace engine {
class RectTransform;
class Sequence;
class UiGroup;
}  // namespace engine

namespace cb {

class PopupAnimationComponent : public engine::Component {
public:
    static constexpr float INITIAL_SCALE = 0.8f;
    static constexpr float ANIMATION_FADE_DURATION = 0.2f;
    static constexpr float ANIMATION_SCALE_DURATION = 0.25f;

    engine::Ref<engine::UiGroup> _canvasGroup;  // the group on this node when left empty
    engine::Ref<engine::RectTransform> _contentTransform;
    engine::Ref<engine::UiGroup> _backgroundGroup;
    float _bgTargetAlpha = 1;
    float _bgFadeDuration = 0.35f;
    float _bgFadeDelay = 0;
    engine::Ease _bgEase = engine::Ease::OutCubic;
    bool _bgBlocksRaycastsWhenShown = true;
    FIELDS(_canvasGroup, _contentTransform, _backgroundGroup, _bgTargetAlpha, _bgFadeDuration, _bgFadeDelay,
           _bgBlocksRaycastsWhenShown)

    void SetBackground(engine::Ref<engine::UiGroup> background) { _backgroundGroup = std::move(background); }
    bool IsPlaying() const { return !_activeSequences.empty(); }

private:
    void OnEnable() override;
    void OnDisable() override;
    engine::Task<> PlayEntranceAsync();
    void KillSequence(const std::string& key);

    std::map<std::string, engine::Ref<engine::Sequence>> _activeSequences;
};

}  // namespace cb
