// The tutorial's pointer: for one target it dims the whole screen but a hole over the target's
// button, shows a tapping finger there and lays an invisible touch area over the hole; everything
// else swallows touches. A tap on the area lets the target's handler press the real button,
// reports the step on the event bus and ends the waits of the caller. While it is shown it follows
// the button when it moves, and completes by itself when the button is gone. Its waits end with
// it: a pointer whose overlay went with the game must not complete a step in the next one.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "core/events/tutorial_step.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/completion_source.h"
#include "ui/framework/ui_base.h"

namespace engine {
class Animator;
class Button;
class Canvas;
class Node;
class RectTransform;
class Tween;
class UiImage;
}  // namespace engine

namespace cb {

class TutorialTargetHandler;

// Where a target button is, in the local coordinates of the canvas that holds it (origin at the
// canvas's centre, y up).
struct TutorialNavigationArea {
    static constexpr float kFingerRotationZ = 330;
    static constexpr float kFingerStartShare = 0.3f;

    engine::Vec2 position;
    engine::Vec2 size;
    engine::Vec2 fingerIconStartPosition;
    engine::Vec2 fingerIconTargetPosition;
    float fingerIconRotationZ = kFingerRotationZ;
    float fingerAnimationDistance = 30;

    static TutorialNavigationArea CreateFromButton(const engine::RectTransform& button,
                                                   float animationDistance);
    // The same from the button's four world corners (bottom left, top left, top right, bottom right)
    // and the world rectangle of its canvas.
    static TutorialNavigationArea FromCorners(const std::array<engine::Vec2, 4>& corners,
                                              engine::Vec2 canvasCentre, float animationDistance);
    bool DiffersFrom(const TutorialNavigationArea& other) const;
};

class TutorialNavigationUI : public UIBase {
public:
    static constexpr float kPanelAlphaAtRest = 0.7f;
    static constexpr float kPanelAlphaFrom = 0.3f, kPanelAlphaTo = 0.8f;
    static constexpr float kPanelExtent = 10000;
    static constexpr float kFrameWiden = 100;
    static constexpr float kFrameSeconds = 0.3f;
    static constexpr int kCanvasTries = 10, kCanvasTryMs = 100, kFallbackCanvasTry = 6;
    static constexpr int kFindTries = 3, kFindTryMs = 200;
    static constexpr int kFollowMs = 500;
    static constexpr int kHideDelayMs = 100;
    static constexpr int kPopInSettleMs = 100;

    engine::Ref<engine::UiImage> _topPanel, _bottomPanel, _leftPanel, _rightPanel;
    engine::Ref<engine::UiImage> _topLeftPanel, _topRightPanel, _bottomLeftPanel, _bottomRightPanel;
    engine::Ref<engine::RectTransform> _fingerIcon;
    engine::Ref<engine::Animator> _fingerAnimator;
    engine::Ref<engine::Button> _invisibleButton;
    float _showAnimDuration = 0.3f;
    std::string _fingerAnimTrigger = "StartTap";
    float _touchAreaScale = 1.2f;
    FIELDS(_topPanel, _bottomPanel, _leftPanel, _rightPanel, _topLeftPanel, _topRightPanel, _bottomLeftPanel,
           _bottomRightPanel, _fingerIcon, _fingerAnimator, _invisibleButton, _showAnimDuration,
           _fingerAnimTrigger, _touchAreaScale)

    TutorialNavigationUI();
    ~TutorialNavigationUI() override;

    // Ends when the pointer is up and following its button, or when the navigation was completed
    // because something was missing.
    engine::Task<> ShowNavigationAsync(ETutorialTarget target);
    // Ends when the navigation shown last completes; at once when it already has.
    engine::Task<> WaitForCompleteAsync();
    // Hides everything at once and resets; reports nothing.
    void HideNavigation();

    bool IsNavigationActive() const { return _isNavigationActive; }
    // The pointer shown last is up, popped in and following its button: a tap on it leads on.
    bool IsPointing() const { return _isNavigationActive && _followed == _navigation; }
    ETutorialTarget CurrentTarget() const { return _currentTarget; }
    engine::RectTransform* TouchArea() const;

private:
    void OnCreate() override;
    void OnDestroy() override;

    engine::Task<> DelayedSetupAsync();
    engine::Task<engine::Canvas*> FindCanvasAsync(std::string namedCanvas);
    void SetupPanels();
    std::array<engine::UiImage*, 8> Panels() const;
    void SetElementsActive(bool active);
    engine::Task<> RunShowAsync(ETutorialTarget target, uint64_t navigation);
    engine::Task<std::optional<TutorialNavigationArea>> LoadAreaAsync(uint64_t navigation,
                                                                      bool completeWhenMissing);
    void LayOutFrame(const TutorialNavigationArea& area);
    void PlaceFinger(const TutorialNavigationArea& area);
    void StartFingerAnimation();
    void ResetFingerAnimation();
    engine::Task<> PlayPopInAsync();
    void LayOutTouchArea(const TutorialNavigationArea& area);
    void StartFollowing();
    engine::Task<> FollowButtonAsync(engine::CancelToken token, uint64_t navigation);
    void OnTargetTouched();
    void CompleteNavigation();
    void ReportTouched(ETutorialTarget target);
    void CompleteAndHide();
    void AutoComplete();
    engine::Task<> DelayedHideAsync(uint64_t navigation);
    void StopShowAnimation();
    // Canvas-local coordinates of a world point.
    engine::Vec2 ToCanvas(engine::Vec2 world) const;
    engine::Vec2 CanvasCentre() const;

    ETutorialTarget _currentTarget = ETutorialTarget::None;
    bool _isNavigationActive = false;
    std::shared_ptr<TutorialTargetHandler> _currentHandler;
    engine::Ref<engine::Tween> _showAnimation;
    engine::Ref<engine::Canvas> _canvas;
    engine::Fresh<std::optional<engine::CancelSource>> _updateCancellation;
    std::optional<TutorialNavigationArea> _currentArea;
    // Each navigation has its number and its one completion; every wait for it ends with it.
    uint64_t _navigation = 0;
    uint64_t _followed = 0;  // the navigation whose button the pointer follows
    uint64_t _completedNavigation = 0;
    engine::Fresh<std::shared_ptr<engine::CompletionSource<>>> _completionSource;
};

}  // namespace cb
