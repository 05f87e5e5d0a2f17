// The panel of the battle HUD that slides in from the left at the start of a stage whose enemies
// resist, or are weak against, some unit races: one line per race, then it slides out by itself
// after a while (game time) or when tapped. Its slides follow the battle's speed.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace engine {
class Button;
class Node;
class RectTransform;
class Tween;
class UiImage;
class UiText;
}  // namespace engine

namespace cb {

struct StageDataSO;

class EnemyInfoUI : public engine::Component {
public:
    engine::Ref<engine::RectTransform> _containerRect;
    engine::Ref<engine::UiImage> _enemySprite;
    engine::Ref<engine::UiText> _enemyNameText;
    engine::Ref<engine::UiText> _enemyDescriptionText;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Node> _resistContainer;
    float _slideInDuration = 0.5f;
    float _slideOutDuration = 0.3f;
    float _autoHideDuration = 25;
    FIELDS(_containerRect, _enemySprite, _enemyNameText, _enemyDescriptionText, _closeButton,
           _resistContainer, _slideInDuration, _slideOutDuration, _autoHideDuration)

    engine::Task<> ShowStageResistInfoAsync(StageDataSO stage);
    engine::Task<> HideAsync();
    bool IsVisible() const { return _isVisible; }

private:
    void Awake() override;
    void OnDestroy() override;
    void OnCloseClicked();
    void FillResistLines(const StageDataSO& stage);
    void FitHeightToLines();
    engine::Task<> SlideToAsync(engine::Vec2 target, float duration);
    void StartAutoHide();
    engine::Task<> AutoHideAsync(engine::CancelToken token);
    void CancelAutoHide();
    void KillSlide();

    engine::Vec2 _hiddenPosition{};
    engine::Vec2 _shownPosition{};
    bool _isVisible = false;
    engine::Fresh<std::optional<engine::CancelSource>> _autoHideCts;
    engine::Ref<engine::Tween> _slideTween;
    std::vector<engine::Ref<engine::UiText>> _resistTextPool;
};

}  // namespace cb
