/*
 * Runs one pointer at a time, from finding a target's button to the tap that completes the step. A
 * show looks for the canvas and the button, lays out the frame, finger and touch area, then polls
 * the button's place until the navigation ends. A tap, a missing button or a failure leads to
 * CompleteAndHide, which reports the step, releases the waits and schedules the hiding. The show,
 * follow and delayed-hide coroutines share the members, so they carry the number of their
 * navigation and give up after a wait once _navigation has moved on.
 */
#include "tutorial/screens/tutorial_navigation_ui.h"

#include <algorithm>
#include <cmath>

#include "core/events/event_manager.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/tasks/waits.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "tutorial/targets/tutorial_target_handler.h"
#include "ui/animation/ui_tweens.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

REGISTER_SCREEN(TutorialNavigationUI, "_topPanel", "_bottomPanel", "_leftPanel", "_rightPanel",
                "_topLeftPanel", "_topRightPanel", "_bottomLeftPanel", "_bottomRightPanel", "_fingerIcon",
                "_fingerAnimator", "_invisibleButton");

namespace {

constexpr std::string_view kTutorialCanvas = "@Tutorial";
constexpr std::string_view kUICanvas = "UICanvas";
constexpr std::string_view kIdleState = "Idle";
// In canvas units. Smaller changes count as standing still, so rounding does not restart the frame
// animation.
constexpr float kMoveThreshold = 1;

// A hole in canvas coordinates.
struct Hole {
    float left = 0, right = 0, bottom = 0, top = 0;
    float CentreX() const { return (left + right) / 2; }
    float CentreY() const { return (bottom + top) / 2; }
    float Width() const { return right - left; }
    float Height() const { return top - bottom; }
    Hole Widened(float by) const { return {left - by, right + by, bottom - by, top + by}; }
};

// One panel of the dim frame: where it stands and its size along the hole.
struct PanelPlace {
    engine::Vec2 position;
    std::optional<float> along;  // the size component that follows the hole, for the side panels
};

// The eight panels in the order of Panels(): top, bottom, left, right, then the corners.
std::array<PanelPlace, 8> PlacesOf(const Hole& h) {
    // A hole from x 100 to 300 and y 50 to 110 puts the top panel at (200, 110) with a length of
    // 200 and the left one at (100, 80) with a length of 60. The corners keep their set-up size,
    // so they carry no length.
    return {{{{h.CentreX(), h.top}, h.Width()},
             {{h.CentreX(), h.bottom}, h.Width()},
             {{h.left, h.CentreY()}, h.Height()},
             {{h.right, h.CentreY()}, h.Height()},
             {{h.left, h.top}, std::nullopt},
             {{h.right, h.top}, std::nullopt},
             {{h.left, h.bottom}, std::nullopt},
             {{h.right, h.bottom}, std::nullopt}}};
}

engine::Vec2 Lerp(engine::Vec2 a, engine::Vec2 b, float t) { return a + (b - a) * t; }

// The hole that holds the four corners of a button, in canvas coordinates.
Hole HoleAround(const std::array<engine::Vec2, 4>& corners) {
    // The bounds start inside out, so the first corner replaces all four of them. Taking minima
    // and maxima makes the order of the corners irrelevant and gives an upright box around a
    // turned button.
    Hole hole{1e9f, -1e9f, 1e9f, -1e9f};
    for (engine::Vec2 corner : corners) {
        hole.left = std::min(hole.left, corner.x);
        hole.right = std::max(hole.right, corner.x);
        hole.bottom = std::min(hole.bottom, corner.y);
        hole.top = std::max(hole.top, corner.y);
    }
    return hole;
}

// The dim frame's panels a share of the way in from where they start: their places, the side
// panels' lengths along the hole, and their shade.
void PlaceFramePanels(const std::array<engine::UiImage*, 8>& panels, const std::array<PanelPlace, 8>& finals,
                      const std::array<PanelPlace, 8>& starts, float eased) {
    for (size_t i = 0; i < panels.size(); ++i) {
        engine::UiImage* panel = panels[i];
        if (!panel) continue;
        auto* rect = panel->GetNode()->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition(Lerp(starts[i].position, finals[i].position, eased));
        if (finals[i].along) {
            // The widened hole is kFrameWiden larger on both sides, so a final length of 200
            // starts at 400 and is 300 at an eased value of 0.5. Only x changes, because the turn
            // of each side panel lays its x axis along the edge of the hole.
            const float from = *finals[i].along + 2 * TutorialNavigationUI::kFrameWiden;
            rect->SetSizeDelta({from + (*finals[i].along - from) * eased, rect->spec.sizeDelta.y});
        }
        constexpr float alphaFrom = TutorialNavigationUI::kPanelAlphaFrom;
        constexpr float alphaTo = TutorialNavigationUI::kPanelAlphaTo;
        panel->color = engine::Color{0, 0, 0, alphaFrom + (alphaTo - alphaFrom) * eased};
    }
}

// The pivots and turns that make each panel reach outwards from the hole.
struct PanelShape {
    engine::Vec2 pivot;
    float degrees;
};
// In the order of Panels(). The side panels have their pivot in the middle of the bottom edge and
// are turned until their body points away from the hole: 180 degrees for the bottom one, 90 for
// the left. The corners need no turn, since their pivot is the corner that touches the hole: (1,
// 0) makes the top left one grow left and up.
constexpr PanelShape kPanelShapes[8] = {{{0.5f, 0}, 0}, {{0.5f, 0}, 180}, {{0.5f, 0}, 90}, {{0.5f, 0}, -90},
                                        {{1, 0}, 0},    {{0, 0}, 0},      {{1, 1}, 0},     {{0, 1}, 0}};

}  // namespace

// ---------------------------------------------------------------- the area

TutorialNavigationArea TutorialNavigationArea::FromCorners(const std::array<engine::Vec2, 4>& corners,
                                                           engine::Vec2 canvasCentre,
                                                           float animationDistance) {
    TutorialNavigationArea area;
    // Opposite corners average to the centre, also for a turned button. Corners (100, 50), (100,
    // 110), (300, 110), (300, 50) with the canvas centre at (50, 30) give the position (150, 50).
    area.position = (corners[0] + corners[2]) / 2 - canvasCentre;
    // Distances along the edges, not differences of coordinates, so a turned button keeps its own
    // width and height. The corners above give 200 by 60.
    area.size = {engine::Vec2::Distance(corners[0], corners[3]),
                 engine::Vec2::Distance(corners[0], corners[1])};
    // The start lies to the lower right of the centre by 0.3 of the size: for 200 by 60 around
    // (150, 50) it is (210, 32).
    area.fingerIconStartPosition =
        area.position + engine::Vec2{kFingerStartShare * area.size.x, -kFingerStartShare * area.size.y};
    area.fingerIconTargetPosition = area.position;
    area.fingerAnimationDistance = animationDistance;
    return area;
}

// Canvas units are the world units of the interface, whatever the window's size; only the
// canvas's centre moves the origin.
TutorialNavigationArea TutorialNavigationArea::CreateFromButton(const engine::RectTransform& button,
                                                                float animationDistance) {
    // Stays zero when the button has no canvas above it or the canvas has no rectangle; the area
    // is then in plain world coordinates.
    engine::Vec2 centre{};
    if (auto* canvas = button.GetNode()->GetComponentInParent<engine::Canvas>(true))
        if (auto* rect = canvas->GetNode()->GetComponent<engine::RectTransform>())
            centre = rect->WorldRect().Center();
    return FromCorners(button.WorldCorners(), centre, animationDistance);
}

bool TutorialNavigationArea::DiffersFrom(const TutorialNavigationArea& other) const {
    // Distances are taken over both axes together, so a move of 0.8 in x and 0.8 in y (about 1.13)
    // counts as a change.
    return engine::Vec2::Distance(position, other.position) >= kMoveThreshold ||
           engine::Vec2::Distance(size, other.size) >= kMoveThreshold;
}

// ---------------------------------------------------------------- set-up

TutorialNavigationUI::TutorialNavigationUI() = default;
TutorialNavigationUI::~TutorialNavigationUI() = default;

void TutorialNavigationUI::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Tutorial;
    uiOptions.isDestroyOnHide = false;
    // Creation does not wait for the set-up, which goes on from the next frame. RunShowAsync
    // therefore has its own look for a canvas when _canvas is empty.
    DelayedSetupAsync().Forget();
}

engine::Task<> TutorialNavigationUI::DelayedSetupAsync() {
    co_await engine::NextFrame(DestroyToken());
    engine::Canvas* canvas = co_await FindCanvasAsync(std::string(kTutorialCanvas));
    if (canvas) _canvas = engine::Ref<engine::Canvas>(canvas);
    SetupPanels();
    if (_invisibleButton) _invisibleButton->OnClick(this, &TutorialNavigationUI::OnTargetTouched);
    SetElementsActive(false);
    if (_invisibleButton) _invisibleButton->GetNode()->SetActive(false);
}

// Prefers the canvas above this node, then the one with the given name once a UIManager exists.
// From the seventh try, after about 600 ms, the first canvas in the list will do. Null comes back
// after ten tries, about a second.
engine::Task<engine::Canvas*> TutorialNavigationUI::FindCanvasAsync(std::string namedCanvas) {
    for (int attempt = 0; attempt < kCanvasTries; ++attempt) {
        if (auto* parent = GetNode()->GetComponentInParent<engine::Canvas>(true)) co_return parent;
        if (UIManager::Find())
            for (engine::Canvas* canvas : engine::Canvas::All())
                if (canvas->GetNode()->Name() == namedCanvas) co_return canvas;
        if (attempt >= kFallbackCanvasTry) {
            std::vector<engine::Canvas*> all = engine::Canvas::All();
            if (!all.empty()) co_return all.front();
        }
        co_await engine::RealDelayMs(kCanvasTryMs, DestroyToken());
    }
    co_return nullptr;
}

// PlacesOf and kPanelShapes are matched to this array by index, so the three orders must change
// together. An entry can be null, and the loops over it skip those.
std::array<engine::UiImage*, 8> TutorialNavigationUI::Panels() const {
    return {_topPanel.Get(),     _bottomPanel.Get(),   _leftPanel.Get(),       _rightPanel.Get(),
            _topLeftPanel.Get(), _topRightPanel.Get(), _bottomLeftPanel.Get(), _bottomRightPanel.Get()};
}

void TutorialNavigationUI::SetupPanels() {
    std::array<engine::UiImage*, 8> panels = Panels();
    for (size_t i = 0; i < panels.size(); ++i) {
        engine::UiImage* panel = panels[i];
        if (!panel) continue;
        panel->color = engine::Color{0, 0, 0, kPanelAlphaAtRest};
        panel->raycastTarget = true;
        auto* rect = panel->GetNode()->GetComponent<engine::RectTransform>();
        // Centre anchors make the anchored position an offset from the parent's centre, in keeping
        // with the centre origin of the hole's coordinates.
        rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect->SetPivot(kPanelShapes[i].pivot);
        // Large enough to reach far past the screen's edges. PlaceFramePanels later replaces x on
        // the side panels and keeps y as the outward reach.
        rect->SetSizeDelta({kPanelExtent, kPanelExtent});
        panel->GetNode()->SetLocalRotation(kPanelShapes[i].degrees * engine::kRadiansPerDegree);
    }
}

// The touch area is not included: a show switches it on later than the panels, once it has been
// laid out over the button.
void TutorialNavigationUI::SetElementsActive(bool active) {
    for (engine::UiImage* panel : Panels())
        if (panel && panel->GetNode()->ActiveSelf() != active) panel->GetNode()->SetActive(active);
    if (_fingerIcon && _fingerIcon->GetNode()->ActiveSelf() != active)
        _fingerIcon->GetNode()->SetActive(active);
}

engine::RectTransform* TutorialNavigationUI::TouchArea() const {
    return _invisibleButton ? _invisibleButton->GetNode()->GetComponent<engine::RectTransform>() : nullptr;
}

void TutorialNavigationUI::OnDestroy() {
    ResetFingerAnimation();
    StopShowAnimation();
    if (_updateCancellation->has_value()) (*_updateCancellation)->Cancel();
    // Releases a caller still in WaitForCompleteAsync; nothing is reported on the event bus from
    // here.
    if (*_completionSource) (*_completionSource)->TrySetResult();
}

// ---------------------------------------------------------------- showing

engine::Task<> TutorialNavigationUI::ShowNavigationAsync(ETutorialTarget target) {
    // Raised before the first wait, so coroutines of the earlier navigation see a different number
    // at their next check and stop.
    const uint64_t navigation = ++_navigation;
    _isNavigationActive = true;
    _currentTarget = target;
    // A pointer put up over one that has not completed takes its place; the waits for the earlier
    // one end here, or they would wait for a pointer that is gone (and hold their flows for ever).
    if (*_completionSource) (*_completionSource)->TrySetResult();
    *_completionSource = std::make_shared<engine::CompletionSource<>>();
    try {
        co_await RunShowAsync(target, navigation);
    } catch (const engine::TaskCanceled&) {
        // A cancellation goes on to the caller and does not complete the step. Other standard
        // exceptions are logged and complete it, so that a pointer that failed does not hold up
        // the flow waiting for it.
        throw;
    } catch (const std::exception& error) {
        engine::Log::Warn("the tutorial pointer at {} failed: {}", engine::EnumName(target), error.what());
        if (navigation == _navigation) CompleteAndHide();
    }
}

engine::Task<> TutorialNavigationUI::RunShowAsync(ETutorialTarget target, uint64_t navigation) {
    _currentHandler =
        std::shared_ptr<TutorialTargetHandler>(TutorialTargetHandlerFactory::CreateHandler(target));
    if (!_currentHandler) {
        // Completing releases the waits, which would otherwise hang on a pointer that cannot be
        // shown.
        CompleteAndHide();
        co_return;
    }
    if (!_canvas) {
        if (engine::Canvas* canvas = co_await FindCanvasAsync(std::string(kUICanvas)))
            _canvas = engine::Ref<engine::Canvas>(canvas);
        // The search can take about a second, in which a newer show may have taken over the
        // members; this one must then leave them alone.
        if (navigation != _navigation) co_return;
        if (!_canvas) {
            CompleteAndHide();
            co_return;
        }
    }
    SetElementsActive(true);
    std::optional<TutorialNavigationArea> area = co_await LoadAreaAsync(navigation, true);
    if (navigation != _navigation) co_return;
    if (!area) {
        CompleteAndHide();
        co_return;
    }
    _currentArea = area;
    LayOutFrame(*area);
    PlaceFinger(*area);
    StartFingerAnimation();
    LayOutTouchArea(*area);
    // Switched on after the layout, so a tap cannot land where an earlier button was.
    if (_invisibleButton) _invisibleButton->GetNode()->SetActive(true);
    co_await PlayPopInAsync();
    // The touch area already works during the pop-in, so a tap may have completed this navigation
    // by now and left nothing to follow.
    if (navigation != _navigation || !_isNavigationActive) co_return;
    StartFollowing();
}

// Up to three looks for the button, 200 ms apart; when all miss, the step is completed as done,
// since the button it waits for is not there.
engine::Task<std::optional<TutorialNavigationArea>> TutorialNavigationUI::LoadAreaAsync(
    uint64_t navigation, bool completeWhenMissing) {
    for (int attempt = 0; attempt < kFindTries; ++attempt) {
        if (navigation != _navigation) co_return std::nullopt;
        if (!_currentHandler) _currentHandler = TutorialTargetHandlerFactory::CreateHandler(_currentTarget);
        // An exception from the handler counts as a miss, so the remaining tries still run.
        try {
            if (engine::RectTransform* button =
                    _currentHandler ? _currentHandler->FindTargetButton() : nullptr)
                co_return TutorialNavigationArea::CreateFromButton(*button,
                                                                   _currentHandler->GetAnimationDistance());
        } catch (const std::exception& error) {
            engine::Log::Warn("looking for the tutorial target failed: {}", error.what());
        }
        // There is no wait after the last try: three misses take about 400 ms.
        if (attempt + 1 < kFindTries) co_await engine::RealDelayMs(kFindTryMs, DestroyToken());
    }
    if (completeWhenMissing && navigation == _navigation) AutoComplete();
    co_return std::nullopt;
}

// Falls back to zero without a canvas or its rectangle, which makes ToCanvas return the world
// point unchanged.
engine::Vec2 TutorialNavigationUI::CanvasCentre() const {
    if (!_canvas) return {};
    auto* rect = _canvas->GetNode()->GetComponent<engine::RectTransform>();
    return rect ? rect->WorldRect().Center() : engine::Vec2{};
}

engine::Vec2 TutorialNavigationUI::ToCanvas(engine::Vec2 world) const { return world - CanvasCentre(); }

void TutorialNavigationUI::LayOutFrame(const TutorialNavigationArea& area) {
    // The measured area is the fallback; a button that can be found now overrides it with its
    // present corners. Position (150, 50) and size 200 by 60 give a hole from x 50 to 250 and y 20
    // to 80.
    Hole hole{area.position.x - area.size.x / 2, area.position.x + area.size.x / 2,
              area.position.y - area.size.y / 2, area.position.y + area.size.y / 2};
    if (engine::RectTransform* button = _currentHandler ? _currentHandler->FindTargetButton() : nullptr) {
        std::array<engine::Vec2, 4> corners = button->WorldCorners();
        for (engine::Vec2& corner : corners) corner = ToCanvas(corner);
        hole = HoleAround(corners);
    }
    const std::array<PanelPlace, 8> finals = PlacesOf(hole);
    const std::array<PanelPlace, 8> starts = PlacesOf(hole.Widened(kFrameWiden));
    std::array<engine::UiImage*, 8> panels = Panels();
    // Captured by copy, because the tween calls it after this method and its locals are gone.
    auto apply = [panels, finals, starts](float eased) { PlaceFramePanels(panels, finals, starts, eased); };
    apply(0);
    for (engine::UiImage* panel : panels)
        if (panel) panel->GetNode()->SetActive(true);
    // An earlier frame tween would write to the same panels, so it has to stop before the new one
    // starts.
    StopShowAnimation();
    auto* frame = engine::Tweens::To<float>(
        this, [] { return 0.0f; },
        [apply](const float& t) {
            // The ease is applied to the tween's value here: 0.5 becomes 1 - 0.5^5, about 0.97, so
            // the panels do most of their way early and then settle.
            apply(std::clamp(engine::EvaluateEase(engine::Ease::OutQuint, t), 0.0f, 1.0f));
        },
        1.0f, kFrameSeconds);
    // Unscaled time keeps the frame moving while game time is slowed or paused. The last call sets
    // the exact final places and shade.
    frame->SetUnscaled()->OnComplete(this, [apply] { apply(1); });
    _showAnimation = engine::Ref<engine::Tween>(frame);
}

void TutorialNavigationUI::StopShowAnimation() {
    // The member is emptied before the kill, so a repeated call finds nothing left to stop.
    if (engine::Ref<engine::Tween> running = std::exchange(_showAnimation, {})) running->Kill();
}

void TutorialNavigationUI::PlaceFinger(const TutorialNavigationArea& area) {
    if (_fingerIcon) _fingerIcon->SetAnchoredPosition(area.position);
}

void TutorialNavigationUI::StartFingerAnimation() {
    if (!_fingerAnimator || !_fingerIcon) return;
    // Clears a trigger still pending and returns to idle, so the tap starts from its beginning for
    // this target too.
    ResetFingerAnimation();
    _fingerAnimator->SetTrigger(_fingerAnimTrigger);
}

void TutorialNavigationUI::ResetFingerAnimation() {
    if (!_fingerAnimator || !_fingerAnimator->HasController()) return;
    _fingerAnimator->ResetTrigger(_fingerAnimTrigger);
    _fingerAnimator->Play(kIdleState);
}

engine::Task<> TutorialNavigationUI::PlayPopInAsync() {
    if (!_fingerIcon) co_return;
    engine::Node* finger = _fingerIcon->GetNode();
    finger->SetActive(true);
    // Under an inactive parent the growing is left out, and the show does not wait for it; the
    // settling delay follows in both cases.
    if (finger->ActiveInHierarchy()) {
        co_await UiTweens::GrowIn(finger, 0, _showAnimDuration)->AsTask().WithCancel(DestroyToken());
    }
    co_await engine::RealDelayMs(kPopInSettleMs, DestroyToken());
}

void TutorialNavigationUI::LayOutTouchArea(const TutorialNavigationArea& area) {
    engine::RectTransform* touch = TouchArea();
    if (!touch) return;
    // A scale below 1 is raised to 1, so the area is not shrunk below the button. At 1.2 a button
    // of 200 by 60 gets an area of 240 by 72.
    const float scale = std::max(_touchAreaScale, 1.0f);
    touch->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    touch->SetPivot({0.5f, 0.5f});
    engine::RectTransform* button = _currentHandler ? _currentHandler->FindTargetButton() : nullptr;
    if (button && _canvas) {
        std::array<engine::Vec2, 4> corners = button->WorldCorners();
        engine::Vec2 a = ToCanvas(corners[0]), b = ToCanvas(corners[2]);
        touch->SetAnchoredPosition((a + b) / 2);
        // The absolute values keep the size positive when a mirrored or turned button swaps its
        // corners.
        touch->SetSizeDelta({std::abs(b.x - a.x) * scale, std::abs(b.y - a.y) * scale});
    } else {
        touch->SetAnchoredPosition(area.position);
        touch->SetSizeDelta(area.size * scale);
    }
    if (auto* image = _invisibleButton->GetNode()->GetComponent<engine::UiImage>()) {
        // Invisible through zero alpha, while the raycast flag below lets the image take the tap.
        image->color = engine::Color{1, 1, 1, 0};
        image->raycastTarget = true;
    }
    // The last sibling lies on top within its parent, so the tap reaches this button before its
    // siblings.
    _invisibleButton->GetNode()->SetAsLastSibling();
}

// ---------------------------------------------------------------- following the button

void TutorialNavigationUI::StartFollowing() {
    // Stops the loop of an earlier navigation before its cancel source is replaced, so two loops
    // do not lay out the same pointer.
    if (_updateCancellation->has_value()) (*_updateCancellation)->Cancel();
    _updateCancellation->emplace();
    // From here IsPointing is true, until the navigation ends or a newer one starts.
    _followed = _navigation;
    FollowButtonAsync((*_updateCancellation)->Token(), _navigation).Forget();
}

// Every half second: where the button is now. It waits without holding up the frame, and lays the
// pointer out again only when the button moved or resized by a unit or more.
engine::Task<> TutorialNavigationUI::FollowButtonAsync(engine::CancelToken token, uint64_t navigation) {
    try {
        while (!token.IsCancelled() && _isNavigationActive && navigation == _navigation) {
            co_await engine::RealDelayMs(kFollowMs, DestroyToken());
            // Checked again after the wait, since a tap, a hide or a newer show may have come in
            // the half second.
            if (token.IsCancelled() || !_isNavigationActive || navigation != _navigation) co_return;
            std::optional<TutorialNavigationArea> area = co_await LoadAreaAsync(navigation, true);
            // Going on leads back to the loop's condition, which ends the loop if the search
            // completed this navigation or another one replaced it.
            if (!area || !_currentArea || navigation != _navigation || !_isNavigationActive) continue;
            // The comparison is with the place last laid out, not the last one polled, so a slow
            // drift adds up: at 0.4 units a poll the pointer follows at the third poll.
            if (!area->DiffersFrom(*_currentArea)) continue;
            _currentArea = area;
            LayOutFrame(*area);
            LayOutTouchArea(*area);
            PlaceFinger(*area);
        }
    } catch (const std::exception&) {
        // The pointer stays as it is.
    }
}

// ---------------------------------------------------------------- completing

void TutorialNavigationUI::OnTargetTouched() {
    // The area stays up for a short delay after completion; a second tap in that time ends here.
    if (!_isNavigationActive) return;
    const uint64_t navigation = _navigation;
    const ETutorialTarget target = _currentTarget;
    // The handler's action can start the next navigation, which overwrites these members. The
    // number and target are therefore copied first, and the local shared pointer keeps the handler
    // alive through its own call.
    if (std::shared_ptr<TutorialTargetHandler> handler = _currentHandler) {
        try {
            handler->ExecuteLogic();
        } catch (const std::exception& error) {
            // A failed action is logged and the step still completes, so the player is not stuck
            // on it.
            engine::Log::Warn("the tutorial target's action failed: {}", error.what());
        }
    }
    // The press itself put up the next pointer (its screen's report reached a step that shows it
    // at once): the touched one is reported, and the next one stays.
    if (navigation != _navigation) {
        ReportTouched(target);
        return;
    }
    CompleteAndHide();
}

void TutorialNavigationUI::ReportTouched(ETutorialTarget target) {
    // The node reported is the overlay's own touch area, not the target's real button; it is null
    // without one.
    engine::Node* touched = _invisibleButton ? _invisibleButton->GetNode() : nullptr;
    TutorialNavigationCompleteEvent done(target, engine::RefBase(touched),
                                         std::string(TutorialReports::kTouched), true,
                                         std::string(TutorialReports::kSuccess));
    done.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, done);
}

void TutorialNavigationUI::CompleteNavigation() {
    // The members are settled before the report goes out. A listener may start the next navigation
    // from inside the dispatch, and later writes here would overwrite its state.
    const ETutorialTarget target = _currentTarget;
    _currentTarget = ETutorialTarget::None;
    _isNavigationActive = false;
    // Lets a WaitForCompleteAsync that is called after this point return at once.
    _completedNavigation = _navigation;
    // The source of this navigation: a show that follows from inside a listener makes its own.
    std::shared_ptr<engine::CompletionSource<>> source = *_completionSource;
    ReportTouched(target);
    // Released after the report, so the listeners have been told before the waits are ended.
    if (source) source->TrySetResult();
}

void TutorialNavigationUI::CompleteAndHide() {
    // Copied before completing, because the report can raise _navigation; the delayed hide would
    // then carry the next pointer's number and could hide that one.
    const uint64_t navigation = _navigation;
    CompleteNavigation();
    DelayedHideAsync(navigation).Forget();
}

void TutorialNavigationUI::AutoComplete() {
    // The reference is left empty, as no button was found to report.
    TutorialNavigationCompleteEvent done(_currentTarget, engine::RefBase(),
                                         std::string(TutorialReports::kTargetMissing), true,
                                         std::string(TutorialReports::kAutoCompleted));
    done.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, done);
    CompleteAndHide();
}

// Only the navigation that scheduled it is hidden: the tutorial may already point at the next.
engine::Task<> TutorialNavigationUI::DelayedHideAsync(uint64_t navigation) {
    try {
        co_await engine::RealDelayMs(kHideDelayMs, DestroyToken());
        // A pointer that is active again must keep its panels and its touch area.
        if (navigation != _navigation || _isNavigationActive) co_return;
        SetElementsActive(false);
        if (_invisibleButton) _invisibleButton->GetNode()->SetActive(false);
    } catch (const std::exception&) {
    }
}

engine::Task<> TutorialNavigationUI::WaitForCompleteAsync() {
    // The local copy ties this wait to the navigation shown last at the time of the call, even if
    // a later show puts a new source in the member. Before a first show there is no source, and
    // the wait ends at once.
    std::shared_ptr<engine::CompletionSource<>> source = *_completionSource;
    if (!source || _completedNavigation == _navigation) co_return;
    co_await source->GetTask();
}

// The completion source and the navigation number stay as they are: a wait under way is not
// released here but, for example, by the next show or by OnDestroy.
void TutorialNavigationUI::HideNavigation() {
    _isNavigationActive = false;
    ResetFingerAnimation();
    StopShowAnimation();
    _currentHandler.reset();
    // The follow loop is told to stop before its cancel source is dropped.
    if (_updateCancellation->has_value()) (*_updateCancellation)->Cancel();
    _updateCancellation->reset();
    SetElementsActive(false);
    if (_invisibleButton) _invisibleButton->GetNode()->SetActive(false);
}

}  // namespace cb
