// The hero's movement and aiming: the sideways drag of normal play, the pointing of the 360-degree
// mode with its aim indicator, the automatic following of the automatic modes and of the duel
// opponent's hero, the drawn gun, and the first-drag guide.
#include <cmath>
#include <numbers>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/field/direction.h"
#include "battle/flow/pools/object_pool.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/marine/marine_aim_indicator.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/screens/marine_guide_ui.h"
#include "battle/units/screens/rules_notice_ui.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/device/device.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/ui/touches.h"
#include "services/camera/camera_resolution_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

namespace {

// Keeps the sideways range from turning inside out: in a field narrower than its margins the half
// width would fall below zero, and std::clamp needs its lower limit at or below the upper one.
constexpr float kMinDuelHalfWidth = 0.5f;
constexpr float kMoveTolerance = 0.000001f;
constexpr float kGunRestDegrees = 10;

// Turns a towards b along the shorter arc, by the share t of the angle between them.
engine::Vec2 Slerp(engine::Vec2 a, engine::Vec2 b, float t) {
    // The share is speed times frame time and can pass 1 on a long frame; without the limit the
    // gun would swing beyond its aim.
    t = std::clamp(t, 0.0f, 1.0f);
    const float from = std::atan2(a.y, a.x);
    // Two atan2 results can differ by more than half a turn. From 170 to -170 degrees the raw
    // difference is -340; the loops below add 360 and leave a turn of 20.
    float delta = std::atan2(b.y, b.x) - from;
    while (delta > std::numbers::pi_v<float>) delta -= 2 * std::numbers::pi_v<float>;
    while (delta < -std::numbers::pi_v<float>) delta += 2 * std::numbers::pi_v<float>;
    const float angle = from + delta * t;
    const float length = a.Length() + (b.Length() - a.Length()) * t;
    return {std::cos(angle) * length, std::sin(angle) * length};
}

}  // namespace

void MarineController::OnEnable() {
    // The mode may have no such signal, hence the null test. OnDisable drops the connection again,
    // so that a disabled hero no longer hears of changed bounds.
    if (engine::Signal<>* bounds = BattleModes::Of(GameModeType::Vanguard).FieldBoundsChanged())
        bounds->Connect(this, &MarineController::RefreshMovementBounds);
}

void MarineController::OnDisable() {
    if (engine::Signal<>* bounds = BattleModes::Of(GameModeType::Vanguard).FieldBoundsChanged())
        bounds->DisconnectOwner(this);
}

// A finger lifted while the app is away may never report its end here. Coming back therefore drops
// the drag and the remembered pointer, and a new press has to start over.
void MarineController::OnApplicationPause(bool paused) {
    if (paused) return;
    EndDrag();
    _takenDragPointer.reset();
}

void MarineController::OnApplicationFocus(bool focused) {
    if (!focused) return;
    EndDrag();
    _takenDragPointer.reset();
}

void MarineController::Update() {
    UnitController::Update();
    UpdateMovementAndAim();
    // The drag flag is held true by the chip message hook from the hero's first frame: the tracked
    // touch alone decides, and every end of a drag runs its full steps.
    _isDragging = true;
}

void MarineController::SetIs360AttackMode(bool value) {
    // The early return limits the hint, the notice and the event below to real changes, so callers
    // may set the mode as often as they like.
    if (_is360AttackMode == value) return;
    _is360AttackMode = value;
    // The hint opened before the stage set the mode: in the fight from the middle a drag aims.
    if (auto ui = UIManager::Find(); ui && !IsOpponent) {
        if (MarineGuideUI* guide = ui->IsOpened<MarineGuideUI>()) guide->ShowAimHint(value);
        // The battle changes the rules of the ones before it: it says how.
        if (value) RulesNoticeUI::Show(RulesNoticeUI::kCenterTitle, RulesNoticeUI::kCenterText);
    }
    // The event goes out for both sides' heroes, unlike the hint and the notice above, and after
    // the field has changed, so listeners that read the hero find the new mode.
    UnitEventData data;
    data.UnitController = engine::Ref<UnitController>(this);
    data.UnitType = EUnitType::Marine;
    data.SlotIndex = SlotIndex;
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::MarineAttackModeChanged, data);
}

void MarineController::UpdateMovementAndAim() {
    // The Vanguard mode has no free aiming. Switching off here, before the branch, lets the same
    // frame already run as normal sideways play.
    if (_is360AttackMode && VanguardStagePlayService::IsVanguardMode()) SetIs360AttackMode(false);
    if (_is360AttackMode) {
        UpdateAiming();
        CurrentMarineGunDirection = _currentTargetDirection;
    } else {
        UpdateDragAndFollow();
        CurrentMarineGunDirection = {0, 1};
    }
    // Repeated in every frame with a held pointer, in both modes, so the automatic modes keep
    // hearing of the player's hand and not just at the press.
    if (_dragFingerId != -1 || _isMouseDragging) NotifyManualInput();
}

void MarineController::NotifyManualInput() {
    BattleModes::Of(GameModeType::Ark).NotifyManualInput();
    BattleModes::Of(GameModeType::Vanguard).NotifyManualInput();
}

engine::Vec2 MarineController::ScreenToWorld(engine::Vec2 canvas) const {
    // Without any camera the canvas point is returned unchanged, so callers always get a position
    // and need no failure path.
    engine::Camera* camera = _camera ? _camera.Get() : CameraResolutionManager::FittedOrSceneCamera();
    return camera ? camera->ScreenToWorld(canvas) : canvas;
}

// The 360-degree mode: the hero stands still and aims where the player points.
void MarineController::UpdateAiming() {
    // The indicator is taken on the first aiming frame and then kept. While there is no pool, or
    // it hands out nothing, the next frame tries again.
    if (!_currentAimIndicator && _aimIndicatorPool)
        _currentAimIndicator = engine::Ref<MarineAimIndicator>(_aimIndicatorPool->Get());
    engine::Vec2 input;
    const bool hasInput = TryGetValidInputPosition(input);
    const engine::Vec2 position = GetNode()->Position();
    if (hasInput) {
        ReleaseAutomaticModes();
        SetTargetDirection(input - position);
    } else {
        // Choosing a target walks through the enemies, so it runs once per interval; between two
        // choices the hero keeps aiming at the chosen one, whose position is read anew each frame.
        if (engine::Time::GameTime() >= _autoRefreshNextTime) {
            _autoRefreshNextTime = engine::Time::GameTime() + AUTO_REFRESH_INTERVAL;
            RefreshFollowTarget();
        }
        // Enemies are pooled, so a valid handle may by now stand for another enemy. The spawn
        // version saved with the target tells the two apart. Once the target is gone, the last
        // direction stays until the next choice.
        if (BaseEnemyController* target = _followTarget.Get();
            target && target->SpawnVersion() == _followTargetVersion && target->IsAlive() &&
            !target->IsInPool() && !target->IsBeingDestroyed())
            SetTargetDirection(target->Position() - position);
    }
    ApplyGunVisualRotation();
    if (MarineAimIndicator* indicator = _currentAimIndicator.Get()) {
        // Under the player's hand the indicator shows the aim itself; otherwise it turns with the
        // drawn gun, whose angle was refreshed just above.
        const float angle = hasInput ? LookDegrees(_currentTargetDirection) - 90 : _cachedGunAngle;
        indicator->UpdateState(MuzzlePosition(), angle, hasInput);
    }
}

void MarineController::UpdateDragAndFollow() {
    if (!CanMove()) return;
    // The opponent's hero never reads this device's input. For the player's own hero touches come
    // first, and the mouse is asked only in frames without a finger.
    if (!IsOpponent) {
        if (!engine::Touches::Fingers().empty())
            HandleTouches();
        else if (engine::Touches::HasMouse())
            HandleMouse();
        if (_dragFingerId != -1 || _isMouseDragging) {
            // A hand on the hero suspends the following. Since this returns before the refresh, it
            // resumes only after the release, at the next due refresh that finds an automatic mode
            // running and a target.
            _autoActive = false;
            return;
        }
    }
    if (engine::Time::GameTime() >= _autoRefreshNextTime) {
        _autoRefreshNextTime = engine::Time::GameTime() + AUTO_REFRESH_INTERVAL;
        RefreshFollowTarget();
    }
    if (_autoActive) MoveTowardsFollowTarget();
}

void MarineController::HandleTouches() {
    for (const engine::Touch& touch : engine::Touches::Fingers()) {
        const engine::Vec2 world = ScreenToWorld(touch.canvas);
        // Only the finger that started the drag moves the hero. Update raises the drag flag anew
        // each frame, so in practice the pointer id decides.
        const bool tracked = _isDragging && touch.pointer == _dragFingerId;
        switch (touch.phase) {
            case engine::TouchPhase::Began:
                // One pointer drags at a time: a second finger is ignored while the first holds
                // the hero, and a press that begins on the interface starts nothing.
                if (_dragFingerId == -1 && !_isMouseDragging && !touch.overUi)
                    StartDrag(world, touch.pointer);
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                // Sliding onto the interface ends the drag but remembers the finger. When the same
                // finger leaves the interface without lifting, a fresh drag starts from there, so
                // the hero does not jump by the distance covered meanwhile.
                if (tracked && touch.overUi)
                    EndDragUnderInterface(touch.pointer);
                else if (tracked)
                    FollowDrag(world);
                else if (_takenDragPointer == touch.pointer && !touch.overUi && _dragFingerId == -1 &&
                         !_isMouseDragging)
                    StartDrag(world, touch.pointer);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                // Forgotten on release even when no drag runs, or a later touch with the same id
                // would be taken for the remembered one.
                if (_takenDragPointer == touch.pointer) _takenDragPointer.reset();
                if (tracked) EndDrag();
                break;
        }
    }
}

void MarineController::HandleMouse() {
    const engine::Vec2 world = ScreenToWorld(engine::Touches::MousePosition());
    // The mouse uses pointer id -1, the same value that means "no finger" in _dragFingerId;
    // _isMouseDragging tells the two apart. Letting the button go also forgets a drag that the
    // interface had interrupted.
    if (!engine::Touches::MouseHeld() && _takenDragPointer == -1) _takenDragPointer.reset();
    // Besides a new click, a button still held from an interrupted drag counts as a press, which
    // resumes the drag once the cursor has left the interface.
    const bool pressed = engine::Touches::MouseDownThisFrame() ||
                         (engine::Touches::MouseHeld() && _takenDragPointer == -1 && !_isMouseDragging);
    if (pressed && _dragFingerId == -1 && !engine::Touches::MouseOverUi()) {
        StartDrag(world, -1);
        return;
    }
    if (!_isDragging || !_isMouseDragging) return;
    if (engine::Touches::MouseHeld()) {
        if (engine::Touches::MouseOverUi())
            EndDragUnderInterface(-1);
        else
            FollowDrag(world);
    } else if (engine::Touches::MouseUpThisFrame() || !engine::Touches::MouseHeld()) {
        EndDrag();
    }
}

// Stores where the pointer and the hero stood at the start; FollowDrag works with the difference,
// so a drag may begin anywhere on the screen without pulling the hero under the finger.
void MarineController::StartDrag(engine::Vec2 world, int fingerId) {
    ReleaseAutomaticModes();
    _isDragging = true;
    CurrentState = EUnitState::Moving;
    _dragStartPosition = world;
    _originalPosition = GetNode()->Position();
    _dragFingerId = fingerId;
    _isMouseDragging = fingerId == -1;
    _takenDragPointer.reset();
    SetMovingAnimation(true);
    CompleteFirstDrag();
}

// The hero jumps to where the finger leads: no speed limit, only the bounds.
void MarineController::FollowDrag(engine::Vec2 world) {
    // With the hero at 1 and the drag begun at 3, a pointer at 4.5 puts the hero at 2.5. The sum
    // starts from the stored positions each time, so rounding does not build up.
    const float x = std::clamp(_originalPosition.x + (world.x - _dragStartPosition.x), _minX, _maxX);
    GetNode()->SetPosition({x, _fixedY});
}

void MarineController::EndDragUnderInterface(int fingerId) {
    EndDrag();
    _takenDragPointer = fingerId;
}

void MarineController::EndDrag() {
    // A second call in the same frame does nothing, so the callers need not check whether a drag
    // has already ended.
    if (!_isDragging) return;
    _isDragging = false;
    CurrentState = EUnitState::Idle;
    _dragFingerId = -1;
    _isMouseDragging = false;
    _originalPosition = GetNode()->Position();
    SetMovingAnimation(false);
}

// Picks the range by case: the duel field around its own centre, the opponent's hero around where
// it stands, the player's hero around the world's zero.
void MarineController::SetupMovementBounds() {
    const engine::Vec2 position = GetNode()->Position();
    engine::Vec2 centre, halfExtents;
    if (BattleModes::Of(GameModeType::Vanguard).TryGetFieldBounds(position, centre, halfExtents)) {
        const float halfWidth = std::max(kMinDuelHalfWidth, halfExtents.x - VANGUARD_MOVE_EDGE_MARGIN);
        _minX = centre.x - halfWidth;
        _maxX = centre.x + halfWidth;
    } else if (IsOpponent) {
        _minX = position.x - kPlayerMoveHalfWidth;
        _maxX = position.x + kPlayerMoveHalfWidth;
    } else {
        _minX = -kPlayerMoveHalfWidth;
        _maxX = kPlayerMoveHalfWidth;
    }
    // Each later move writes this height back, so the hero must already stand at its row when the
    // bounds are set.
    _fixedY = position.y;
}

bool MarineController::IsAutoModeActive() const {
    // The opponent's hero has no hand to steer it, so it follows on its own in any mode.
    if (IsOpponent) return true;
    if (BattleModes::Of(GameModeType::RaceTower).DrivesTheHero()) return true;
    if (BattleModes::Of(GameModeType::Ark).DrivesTheHero()) return true;
    return BattleModes::Of(GameModeType::Vanguard).DrivesTheHero();
}

void MarineController::RefreshFollowTarget() {
    if (!IsAutoModeActive()) {
        _autoActive = false;
        _followTarget = {};
        return;
    }
    BaseEnemyController* target = ChooseFollowTarget();
    if (!target) {
        // Nothing left to follow: the hero stops where it is, and its walking animation has to be
        // ended here because MoveTowardsFollowTarget no longer runs.
        _autoActive = false;
        _followTarget = {};
        SetMovingAnimation(false);
        return;
    }
    _followTarget = engine::Ref<BaseEnemyController>(target);
    _followTargetVersion = target->SpawnVersion();
    _autoActive = true;
}

// The enemy nearest to the bunker (by height for the opponent's hero and in the duel mode); a snake
// body stands for its snake's first living body.
BaseEnemyController* MarineController::ChooseFollowTarget() {
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return nullptr;
    const bool byHeight = IsOpponent || VanguardStagePlayService::IsVanguardMode();
    BaseEnemyController* best = nullptr;
    float bestScore = 0;
    for (const EnemyRef& ref : GetEnemiesInRangeFieldAware(DetectionManager::kFarAway, true)) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy) continue;
        if (auto* body = dynamic_cast<SnakeBody*>(enemy)) {
            BaseSnakeController* snake = body->Controller();
            SnakeBody* first = nullptr;
            // Only the first valid handle is looked at; if that body is dead, pooled or being
            // destroyed, the test below passes over the snake.
            if (snake)
                for (const auto& alive : snake->AliveBodies())
                    if (alive) {
                        first = alive.Get();
                        break;
                    }
            if (!first || !first->IsAlive() || first->IsInPool() || first->IsBeingDestroyed()) continue;
            enemy = first;
        }
        // The smaller score wins, and on a tie the enemy listed first stays.
        const float score = byHeight ? enemy->Position().y : detection->GetDistanceToBase(enemy);
        if (!best || score < bestScore) {
            best = enemy;
            bestScore = score;
        }
    }
    return best;
}

void MarineController::MoveTowardsFollowTarget() {
    // When the target is gone the last goal is kept, and the hero finishes its way there until the
    // next refresh chooses anew.
    if (BaseEnemyController* target = _followTarget.Get();
        target && target->SpawnVersion() == _followTargetVersion && target->IsAlive() &&
        !target->IsInPool() && !target->IsBeingDestroyed())
        _autoTargetX = std::clamp(target->Position().x, _minX, _maxX);
    const engine::Vec2 position = GetNode()->Position();
    const float step = AUTO_FOLLOW_SPEED * engine::Time::Delta();
    float x = position.x;
    // The last stretch is covered exactly: with 0.05 left and a step of 0.1 the hero lands on the
    // goal instead of swinging around it.
    if (std::fabs(_autoTargetX - x) <= step)
        x = _autoTargetX;
    else
        x += _autoTargetX > x ? step : -step;
    GetNode()->SetPosition({x, _fixedY});
    _originalPosition = GetNode()->Position();
    // The tolerance grows with the distance from zero, as float rounding does: at x = 5 a move
    // must exceed 0.000005 to count as walking.
    SetMovingAnimation(std::fabs(x - position.x) > kMoveTolerance * std::max(1.0f, std::fabs(position.x)));
}

void MarineController::ReleaseAutomaticModes() {
    if (BattleMode& tower = BattleModes::Of(GameModeType::RaceTower); tower.IsAutoSelectEnabled())
        tower.ExitFastAutoProgress();
    NotifyManualInput();
}

// Reading aim input in the 360-degree mode: the tracked touch or mouse drag, else a new one.
bool MarineController::TryGetValidInputPosition(engine::Vec2& world) {
    if (_dragFingerId != -1) {
        for (const engine::Touch& touch : engine::Touches::Fingers())
            if (touch.pointer == _dragFingerId) {
                // Ending over the interface is final here, unlike in the sideways drag: aiming
                // starts again only with a touch that has just begun.
                if (touch.overUi || touch.phase == engine::TouchPhase::Ended ||
                    touch.phase == engine::TouchPhase::Canceled) {
                    _dragFingerId = -1;
                    return false;
                }
                world = ScreenToWorld(touch.canvas);
                return true;
            }
        // The tracked finger has left the list without an end phase; it is dropped, and a new
        // press in this same frame is still accepted.
        _dragFingerId = -1;
        return TryStartNewAimInput(world);
    }
    if (_isMouseDragging) {
        if (engine::Touches::MouseHeld()) {
            if (engine::Touches::MouseOverUi()) {
                _isMouseDragging = false;
                return false;
            }
            world = ScreenToWorld(engine::Touches::MousePosition());
            return true;
        }
        _isMouseDragging = false;
        return TryStartNewAimInput(world);
    }
    return TryStartNewAimInput(world);
}

bool MarineController::TryStartNewAimInput(engine::Vec2& world) {
    const std::vector<engine::Touch> fingers = engine::Touches::Fingers();
    if (!fingers.empty()) {
        for (const engine::Touch& touch : fingers)
            if (touch.phase == engine::TouchPhase::Began && !touch.overUi) {
                _dragFingerId = touch.pointer;
                CompleteFirstDrag();
                world = ScreenToWorld(touch.canvas);
                return true;
            }
        // Fingers are down but none has just begun outside the interface; the mouse is then not
        // asked.
        return false;
    }
    if (engine::Touches::MouseDownThisFrame() && !engine::Touches::MouseOverUi()) {
        _isMouseDragging = true;
        CompleteFirstDrag();
        world = ScreenToWorld(engine::Touches::MousePosition());
        return true;
    }
    return false;
}

void MarineController::SetupGunPivot() {
    // Without a pivot of its own the gun falls back to the hero's node. Both places that rotate
    // the pivot then skip it, since they would turn the whole hero.
    if (!_gunPivot) _gunPivot = engine::Ref<engine::Node>(GetNode());
    if (!_muzzleTransform) _muzzleTransform = _gunPivot;
    _currentTargetDirection = {0, 1};
    _currentGunDirection = {0, 1};
    _lastYRotation = 0;
    if (_gunPivot.Get() != GetNode()) _gunPivot->SetLocalRotation(engine::RadiansOf(kGunRestDegrees));
}

// The drawn gun lags behind the aim; bullets use the aimed direction at once.
void MarineController::ApplyGunVisualRotation() {
    // Each frame closes a share of the remaining angle, so the turn slows towards its end: at a
    // speed of 10 and a frame of 0.02 s the share is a fifth.
    _currentGunDirection =
        Slerp(_currentGunDirection, _currentTargetDirection, _gunRotationSpeed * engine::Time::Delta());
    const bool turned = _currentTargetDirection.x > 0;
    _lastYRotation = turned ? 180.0f : 0.0f;
    // Aiming to the right mirrors the whole figure. A mirrored parent reverses the sense of a
    // child's rotation, so the pivot below gets the negated angle.
    GetNode()->SetLocalScale({turned ? -1.0f : 1.0f, 1.0f});
    _cachedGunAngle = LookDegrees(_currentGunDirection) - 90;
    if (_gunPivot && _gunPivot.Get() != GetNode())
        _gunPivot->SetLocalRotation(engine::RadiansOf(turned ? -_cachedGunAngle : _cachedGunAngle));
}

void MarineController::SetTargetDirection(engine::Vec2 direction) {
    _currentTargetDirection = UnitOrZero(direction);
}

void MarineController::SetMovingAnimation(bool moving) {
    if (!_animator) return;
    // The following calls this each frame; the remembered value passes only changes on to the
    // animator.
    if (_hasMovingAnimCache && _lastMovingAnim == moving) return;
    _hasMovingAnimCache = true;
    _lastMovingAnim = moving;
    if (_animator->HasController()) _animator->SetBool(IS_MOVING, moving);
}

void MarineController::ShowFirstDragGuideIfDue() {
    if (IsOpponent) return;
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings || settings->GetInt(kFirstDragKey, 0) == 1) return;
    if (auto ui = UIManager::Find())
        if (MarineGuideUI* guide = ui->Show<MarineGuideUI>()) guide->ShowAimHint(_is360AttackMode);
}

// Called from the first sideways drag as well as the first aim. The flag is written once and
// flushed at once, so the guide stays away in later battles.
void MarineController::CompleteFirstDrag() {
    engine::KeyValueStore* settings = engine::Device::CurrentSettings();
    if (!settings || settings->GetInt(kFirstDragKey, 0) == 1) return;
    settings->SetInt(kFirstDragKey, 1);
    settings->Flush();
    if (auto ui = UIManager::Find(); ui && ui->IsOpened<MarineGuideUI>()) ui->Hide<MarineGuideUI>();
}

}  // namespace cb
