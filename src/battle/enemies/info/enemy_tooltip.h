// A small panel with an enemy's name and description that opens near the tapped cell and closes at
// a touch anywhere outside it. Its open and close animations run on real time, so it also works
// while the game is paused.
#pragma once
#include <functional>
#include <string>

#include "battle/enemies/enemy_data_so.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"
#include "engine/ui/pointer_event.h"

namespace engine {
class Node;
class UiGroup;
class UiText;
class RectTransform;
class Sequence;
class Camera;
}  // namespace engine

namespace cb {

class EnemyTooltip : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::Node> _tooltipContainer;
    engine::Ref<engine::UiGroup> _tooltipCanvasGroup;
    engine::Ref<engine::RectTransform> _tooltipRectTransform;
    engine::Ref<engine::UiText> _enemyNameText;
    engine::Ref<engine::UiText> _enemyDescriptionText;
    float _showDuration = 0.2f;
    float _hideDuration = 0.15f;
    engine::Vec2 _offset{0, 250};
    float _screenMargin = 20;
    // Covers the canvas behind the panel while it is open, so a touch anywhere reaches the tooltip.
    engine::Ref<engine::Node> _outsideCatcher;
    FIELDS(_tooltipContainer, _tooltipCanvasGroup, _tooltipRectTransform, _enemyNameText,
           _enemyDescriptionText, _showDuration, _hideDuration, _offset, _screenMargin, _outsideCatcher)

    void ShowTooltip(int32_t enemyID, engine::Vec2 worldPosition, std::function<void()> onClose);
    void ShowText(std::string title, std::string body, engine::Vec2 worldPosition,
                  std::function<void()> onClose);
    void UpdateText(std::string title, std::string body);
    void HideTooltip();
    void HideTooltipImmediate();
    bool IsVisible() const { return _isVisible; }
    // The panel's place for an anchor point of the canvas, kept inside the canvas by the margin.
    engine::Vec2 ClampedPosition(engine::Vec2 canvasPoint) const;

    // A touch outside the panel: every pointer, the mouse too, counts as one.
    unsigned HandledEvents() const override { return kDown; }
    void OnPointerDown(engine::PointerEvent& event) override;

private:
    void Awake() override;
    void OnDestroy() override;
    void Place();
    engine::Task<> OpenAsync();
    void CallCloseOnce();
    void KillAnimation();
    void SetOpen(bool open);

    EnemyRow _currentEnemyData;
    int32_t _currentEnemyID = 0;
    bool _isVisible = false;
    engine::Ref<engine::Sequence> _animationSequence;
    std::function<void()> _onCloseCallback;
    engine::Vec2 _lastWorldPosition;
};

}  // namespace cb
