// A panel's show and hide: a fade with an optional scale, played each time the panel becomes
// active; callers may also start and await either (the tooltips do). Real time by default.
#pragma once
#include "engine/math/vec2.h"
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

class PopupAnimationBTTComponent : public engine::Component {
public:
    engine::Ref<engine::UiGroup> _canvasGroup;
    engine::Ref<engine::RectTransform> _rectTransform;
    float showDuration = 0.2f;
    engine::Ease showEase = engine::Ease::OutBack;
    bool animateScaleOnShow = true;
    engine::Vec2 showFromScale{0, 0};
    engine::Vec2 showToScale{1, 1};
    float hideDuration = 0.15f;
    engine::Ease hideEase = engine::Ease::InBack;
    bool animateScaleOnHide = true;
    engine::Vec2 hideToScale{0, 0};
    bool setActiveOnShow = true;
    bool setInactiveOnHide = true;
    bool useUnscaledTime = true;
    FIELDS(_canvasGroup, _rectTransform, showDuration, showEase, animateScaleOnShow, showFromScale,
           showToScale, hideDuration, hideEase, animateScaleOnHide, hideToScale, setActiveOnShow,
           setInactiveOnHide, useUnscaledTime)

    engine::Task<> ShowAsync();
    engine::Task<> HideAsync();
    void ShowImmediate();
    void HideImmediate();
    void KillAnimation();
    bool IsAnimating() const;

private:
    void Awake() override;
    void OnEnable() override { ShowAsync().Forget(); }
    void OnDestroy() override;
    bool IsHidden() const;
    engine::Sequence* NewSequence();

    engine::Ref<engine::Sequence> _sequence;
};

}  // namespace cb
