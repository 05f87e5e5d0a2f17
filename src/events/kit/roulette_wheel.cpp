/*
 * Spins a prize wheel to a slot chosen before it moves, and swings a needle on a damped spring.
 * SpinToIndex picks a style of ending, works out how far to turn and searches for a start speed by
 * running a simplified look-ahead. Update then advances the live wheel in fixed steps, where
 * friction, pins and a possible roll back bring it to rest. SnapToResult corrects a stop that is
 * too far from the target, and FinishSpin reports the chosen index, whatever angle the wheel
 * stands at. The wheel's node holds the current angle, so the look-ahead has to run before the
 * wheel moves.
 */
#include "events/kit/roulette_wheel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(RouletteBoardView, "wheel", "pointerRoot", "pointer", "spinButton");
REGISTER_COMPONENT(RouletteController, "_pinHitEffect", "_rewardHighlightEffect", "view");
REGISTER_COMPONENT(NeedleWobble);

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;
constexpr float kSimulationStep = 0.02f;
constexpr int kVelocitySearchSteps = 30;
constexpr float kMaxStartVelocity = 10000;
constexpr float kFallbackVelocity = 1500;
constexpr float kMinStartVelocity = 10;
constexpr float kNoWeight = 1000;        // a slot's weight when the table has none
constexpr float kCrawlPinReach = 8;      // degrees before a pin where a slow special stop is helped on
constexpr float kCrawlSpeed = 15;        // the speed a crawl settles to
constexpr float kCrawlHelpBelow = 100;   // only below this speed
constexpr float kCrawlOverBelow = 60;    // a crawl's pin hit below this speed creeps on at kCrawlSpeed
constexpr float kEarlyStopGuard = 0.5f;  // no stop in the spin's first half second
constexpr float kSnapSeconds = 0.5f;
constexpr float kPointerPunchSeconds = 0.2f;
constexpr int kPointerPunchVibrato = 10;
constexpr double kStopSoundDelay = 2;
constexpr const char* kSpinSound = "1_RouletteSpin";
constexpr const char* kStopSound = "2_RouletteStop";
constexpr const char* kPointerSound = "4_PointerHitSound";
constexpr const char* kRewardSound = "5_RewardClaim";
constexpr const char* kJackpotSound = "6_RewardClaim2";

}  // namespace

void RouletteProbabilityDataSO::PopulateFromLuckyRollData(const std::vector<RouletteSlotRow>& rows) {
    if (rows.empty()) {
        engine::Log::Warn("Roulette: no slot rows; the wheel keeps its slots");
        return;
    }
    // By slot index, rows of one index in their table order.
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // The tie break on the row's position gives equal slot indexes a fixed order, which std::sort
    // alone does not promise.
    std::sort(order.begin(), order.end(), [&rows](size_t a, size_t b) {
        return rows[a].slotIndex != rows[b].slotIndex ? rows[a].slotIndex < rows[b].slotIndex : a < b;
    });
    std::vector<RouletteSlotRow> sorted;
    sorted.reserve(rows.size());
    for (size_t i : order) sorted.push_back(rows[i]);
    // Angles follow the place in the sorted list, not the slot index: rows with indexes 1, 2 and 5
    // sit at 0, 120 and 240 degrees.
    const float arc = 360.0f / static_cast<float>(sorted.size());
    std::vector<RouletteProbability> slots;
    slots.reserve(sorted.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        const RouletteSlotRow& row = sorted[i];
        slots.push_back({row.slotIndex, static_cast<float>(row.weight), arc * static_cast<float>(i),
                         row.rewardAmount, row.rewardType, row.isSkinBox, row.rewardBoxId, row.skinBoxName});
    }
    rouletteProbabilities = std::move(slots);
}

// Draws a slot in proportion to its weight by walking a running sum. With weights 10, 30 and 60, a
// draw of 35 passes the sum 10 and stops at 40, so index 1 is returned. An empty table gives -1,
// which SpinToIndex refuses, and a total of zero or less gives the first slot.
int32_t RouletteProbabilityDataSO::GetRandomIndex() const {
    if (rouletteProbabilities.empty()) return -1;
    float total = 0;
    for (const auto& slot : rouletteProbabilities) total += slot.Weight;
    if (total <= 0) return 0;
    const float r = engine::Random::Global().Range(0.0f, total);
    float sum = 0;
    for (int32_t i = 0; i < SlotCount(); ++i) {
        sum += rouletteProbabilities[i].Weight;
        if (r <= sum) return i;
    }
    return SlotCount() - 1;
}

float RouletteController::Wrap360(float angle) {
    // fmod keeps the sign, so -30 stays -30 here and becomes 330 on the next line.
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0) wrapped += 360;
    // A tiny negative angle plus 360 can round to exactly 360 as a float; returning 0 keeps the
    // result below 360.
    return wrapped >= 360 ? 0 : wrapped;
}

// The short way from a to b, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is
// -20.
float RouletteController::SignedDelta(float a, float b) {
    const float d = Wrap360(b - a);
    return d > 180 ? d - 360 : d;
}

void RouletteController::Initialize(engine::Ref<RouletteBoardView> boardView,
                                    std::shared_ptr<RouletteProbabilityDataSO> data) {
    view = std::move(boardView);
    probabilityData = std::move(data);
    // Without this reset TryInitialize would return early and the model would keep the former
    // data.
    isInitialized = false;
    TryInitialize();
}

// Swaps the view and keeps the data given earlier; with no data yet, setup waits for a later call.
void RouletteController::Initialize(engine::Ref<RouletteBoardView> boardView) {
    view = std::move(boardView);
    isInitialized = false;
    TryInitialize();
}

void RouletteController::Start() { TryInitialize(); }

void RouletteController::OnDestroy() {
    if (view && view->spinButton) view->spinButton->onClick.DisconnectOwner(this);
}

void RouletteController::TryInitialize() {
    // Can be called at any point and repeatedly; it does nothing until both the data and the view
    // are present.
    if (isInitialized || !probabilityData || !view) return;
    model = std::make_unique<RouletteBoardModel>(probabilityData);
    const int32_t count = probabilityData->SlotCount();
    // 8 slots give 45 degrees each. An empty table also gets 45, which avoids a division by zero.
    slotAngleSize = count > 0 ? 360.0f / static_cast<float>(count) : 45;
    if (view->spinButton) {
        // Drops this controller's earlier handler, so that setting up again does not make one
        // click count twice.
        view->spinButton->onClick.DisconnectOwner(this);
        view->spinButton->OnClick(this, &RouletteController::OnSpinClicked);
    }
    isInitialized = true;
}

void RouletteController::OnSpinClicked() {
    if (isSpinning) return;
    if (!model) TryInitialize();
    if (!model) return;
    SpinToIndex(probabilityData->GetRandomIndex(), nullptr);
}

float RouletteController::WheelAngle() const {
    if (!view || !view->wheel) return 0;
    return Wrap360(view->wheel->LocalRotation() / kDegToRad);
}

void RouletteController::SetWheelAngle(float degrees) {
    // Stored wrapped, so the turns of a long spin do not build up in the node's rotation.
    if (view && view->wheel) view->wheel->SetLocalRotation(Wrap360(degrees) * kDegToRad);
}

void RouletteController::ShowFor(engine::Ref<engine::Node> effect, float seconds) {
    if (!effect) return;
    effect->SetActive(true);
    engine::Tweens::DelayedCall(this, seconds, [effect] {
        if (effect) effect->SetActive(false);
    })->SetUnscaled();
}

void RouletteController::SpinToIndex(int32_t targetIndex, std::function<void(int32_t)> onComplete) {
    if (isSpinning) return;
    TryInitialize();
    // A refused spin returns without calling onComplete, so a caller must not wait for it in that
    // case.
    if (!isInitialized || !model || targetIndex < 0 || targetIndex >= probabilityData->SlotCount()) return;

    isRollbackPhase = false;
    isSpinning = true;
    currentResultIndex = targetIndex;
    spinTimer = 0;
    accumulator = 0;
    if (view->spinButton) view->spinButton->SetInteractable(false);
    if (view->pointer) view->pointer->SetActive(false);
    if (_rewardHighlightEffect) _rewardHighlightEffect->SetActive(false);

    AudioUtils::RequestPlaySFXUnscaled(kSpinSound);
    AudioUtils::RequestPlaySFXUnscaled(kPointerSound);
    engine::Tweens::DelayedCall(this, static_cast<float>(kStopSoundDelay), [] {
        AudioUtils::RequestPlaySFXUnscaled(kStopSound);
    })->SetUnscaled();

    const RouletteProbability& target = probabilityData->GetProbability(targetIndex);
    const float weight = probabilityData->SlotCount() > 0 ? target.Weight : kNoWeight;
    auto& random = engine::Random::Global();
    currentSpinMode = 0;
    // Slots light enough for the threshold get a special ending. Mode 1 creeps over its last pins
    // and mode 2 hits a pin and rolls back; barelyChance, compared with a draw from 0 to 100, is
    // the percentage that get mode 1.
    if (weight <= specialEffectWeightThreshold)
        currentSpinMode = static_cast<float>(random.Range(0, 100)) < barelyChance ? 1 : 2;

    finalTargetAngle = Wrap360(model->GetAngleByIndex(targetIndex) + visualAngleOffset);
    // The forward way to the target, from 0 to below 360, because the spin starts in the direction
    // of growing angles.
    const float toTarget = Wrap360(finalTargetAngle - WheelAngle());
    const int32_t turns = random.Range(minSpins, maxSpins);
    float extra = 0;
    float endSpeed = 0;
    // Shifts the aimed stop away from the target. With slots of 45 degrees, mode 0 ends up to 4.5
    // degrees to either side, mode 1 aims 20.25 short, and mode 2 aims 22.5 beyond with speed left
    // for the pin that turns it back.
    switch (currentSpinMode) {
        case 0:
            extra = random.Range(-0.1f * slotAngleSize, 0.1f * slotAngleSize);
            break;
        case 1:
            extra = -0.45f * slotAngleSize;
            break;
        default:
            extra = 0.5f * slotAngleSize;  // the pin just past the target
            endSpeed = 1.2f * pinResistance;
            break;
    }
    // With 90 degrees to the target, 5 turns and an extra of 4, the wheel has to cover 1894
    // degrees.
    const float distance = toTarget + 360.0f * static_cast<float>(turns) + extra;
    currentVelocity = FindStartVelocity(distance, endSpeed);

    // Listeners of OnResult hear first, then those of OnFinish, then the caller of this spin.
    currentOnComplete = [this, onComplete = std::move(onComplete)](int32_t index) {
        OnResult.Emit(index);
        OnFinish.Emit();
        if (onComplete) onComplete(index);
    };
}

// The slowest start that covers the distance and still has the end speed left, by halving.
float RouletteController::FindStartVelocity(float distance, float endSpeed) const {
    float low = 0;
    float high = kMaxStartVelocity;
    // The first try is 5000, the next 2500 or 7500. Thirty halvings of 10000 narrow the range to
    // about 0.00001.
    for (int i = 0; i < kVelocitySearchSteps; ++i) {
        const float mid = (low + high) / 2;
        const SimulationResult run = Simulate(mid, distance);
        if (run.covered < distance || run.velocity < endSpeed)
            low = mid;
        else
            high = mid;
    }
    // A distance of zero or less is met by any speed, so the search drives high towards 0 and the
    // fallback takes over.
    if (std::isnan(high) || high < kMinStartVelocity) return kFallbackVelocity;
    return high;
}

// Turns a copy of the wheel's angle, leaving the real wheel alone. Friction, movement and pins
// come in the same order as in PhysicsStep, but the crawl help and the roll back are left out, so
// the live stop can differ from the planned one.
RouletteController::SimulationResult RouletteController::Simulate(float velocity, float distance) const {
    float angle = WheelAngle();
    float covered = 0;
    float v = velocity;
    while (covered < distance && v > 0) {
        v = std::max(v - baseFriction * kSimulationStep, 0.0f);
        const float next = Wrap360(angle + v * kSimulationStep);
        covered += v * kSimulationStep;  // the speed after friction, before the pins
        v -= pinResistance * static_cast<float>(PinsCrossed(angle, next));
        angle = next;
    }
    // A last pin can leave the speed below zero, which the search reads as too slow even when no
    // end speed is asked for.
    return {v, covered};
}

// The first pin, in index order, passed on the way from `from` forward to `to`; -1 for none.
int32_t RouletteController::CrossedPin(float from, float to) const {
    // The step is read the short way round, so it has to stay within 180 degrees.
    const float step = SignedDelta(from, to);
    if (step <= 0) return -1;
    const int32_t count = probabilityData ? probabilityData->SlotCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const float pin = slotAngleSize * (static_cast<float>(i) + 0.5f);
        const float d = SignedDelta(from, pin);
        // The start counts and the end does not, so a pin exactly on the border of two steps is
        // hit once. With 8 slots the first pin is at 22.5; going from 20 to 25 gives d = 2.5
        // within a step of 5.
        if (d >= 0 && d < step) return i;
    }
    return -1;
}

// Every pin passed on the way from `from` forward to `to`: a fast step of the look-ahead can pass
// more than one, where the live run, in shorter steps, hits one at a time.
int32_t RouletteController::PinsCrossed(float from, float to) const {
    const float step = SignedDelta(from, to);
    if (step <= 0) return 0;
    const int32_t count = probabilityData ? probabilityData->SlotCount() : 0;
    int32_t crossed = 0;
    for (int32_t i = 0; i < count; ++i) {
        const float d = SignedDelta(from, slotAngleSize * (static_cast<float>(i) + 0.5f));
        // With 8 slots, a step from 20 to 70 passes the pins at 22.5 and 67.5 and counts 2.
        if (d >= 0 && d < step) ++crossed;
    }
    return crossed;
}

float RouletteController::ForwardDistanceToNearestPin(float angle) const {
    const int32_t count = probabilityData ? probabilityData->SlotCount() : 0;
    // Above kCrawlPinReach, so a wheel without pins gets no crawl help.
    if (count == 0) return 100;
    float nearest = 360;
    for (int32_t i = 0; i < count; ++i)
        nearest = std::min(nearest, Wrap360(slotAngleSize * (static_cast<float>(i) + 0.5f) - angle));
    // With 8 slots and the wheel at 60, the next pin is at 67.5, so the result is 7.5, just inside
    // the crawl's reach of 8.
    return nearest;
}

void RouletteController::Update() {
    if (!isSpinning) return;
    // Unscaled time keeps the wheel turning when the game's time scale changes. The cap stops one
    // long frame from running a burst of steps.
    accumulator += std::min(static_cast<float>(engine::Time::UnscaledDelta()), kMaxCatchUpSeconds);
    // What is left below one step carries over to the next frame. isSpinning is tested again
    // because a step may end the spin.
    while (isSpinning && accumulator >= fixedTimeStep) {
        PhysicsStep(fixedTimeStep);
        accumulator -= fixedTimeStep;
    }
}

void RouletteController::PhysicsStep(float dt) {
    if (!isSpinning) return;
    spinTimer += dt;
    const float angle = WheelAngle();
    // Draws the speed towards kCrawlSpeed from either side: with a dt of 0.01, a tenth of the gap
    // is closed, so 55 becomes 51. The cap of 1 keeps a long step from overshooting.
    if (currentSpinMode != 0 && !isRollbackPhase && currentVelocity > 0 &&
        currentVelocity < kCrawlHelpBelow && ForwardDistanceToNearestPin(angle) < kCrawlPinReach)
        currentVelocity += std::min(dt * 10, 1.0f) * (kCrawlSpeed - currentVelocity);

    if (isRollbackPhase) {
        // The speed is negative while rolling back, so the drag is added and the stop comes when
        // it reaches zero.
        currentVelocity += rollbackDrag * dt;
        if (currentVelocity >= 0) {
            currentVelocity = 0;
            SnapToResult();
            return;
        }
    } else {
        currentVelocity -= baseFriction * dt;
        if (currentVelocity <= 0 && spinTimer > kEarlyStopGuard) {
            currentVelocity = 0;
            SnapToResult();
            return;
        }
    }

    const float previous = angle;
    SetWheelAngle(angle + currentVelocity * dt);
    const float current = WheelAngle();
    // CrossedPin looks forward, so a backward move is tested with its ends exchanged.
    const bool crossed =
        isRollbackPhase ? CrossedPin(current, previous) >= 0 : CrossedPin(previous, current) >= 0;
    if (crossed) OnHitPin();
}

void RouletteController::OnHitPin() {
    if (view && view->pointerRoot) {
        engine::Tweens::Kill(view->pointerRoot.Get(), true);
        // Back to rest before the new punch, so that pins hit in quick succession do not tilt the
        // pointer further and further.
        view->pointerRoot->SetLocalRotation(0);
        // The sign follows the wheel's direction, so the pointer kicks the other way during a roll
        // back.
        const float punch = (isRollbackPhase ? pinAnimStrength : -pinAnimStrength) * kDegToRad;
        engine::Tweens::PunchRotation(view->pointerRoot.Get(), punch, kPointerPunchSeconds,
                                      kPointerPunchVibrato, 1)
            ->SetUnscaled();
    }
    ShowFor(_pinHitEffect, _pinHitEffectDuration);
    // Pins met on the way back still kick the pointer but take no speed; rollbackDrag alone ends
    // that phase.
    if (isRollbackPhase) return;
    currentVelocity -= pinResistance;
    if (currentSpinMode == 1) {
        // Replaces even a negative speed, so in mode 1 a pin cannot stop the wheel or throw it
        // back.
        if (currentVelocity < kCrawlOverBelow) currentVelocity = kCrawlSpeed;
        return;
    }
    if (currentSpinMode == 2 && currentVelocity < 1.5f * pinResistance) {
        // With a pinResistance of 40, a speed below 60 after the hit turns into -32. For weak pins
        // the floor of 10 still gives a visible roll back.
        currentVelocity = -std::max(0.8f * pinResistance, 10.0f);
        isRollbackPhase = true;
        return;
    }
    // A pin stronger than the remaining speed throws the wheel back: 20 less a resistance of 40
    // leaves -20.
    if (currentVelocity < 0) isRollbackPhase = true;
}

void RouletteController::SnapToResult() {
    // Cleared first, so Update leaves the wheel alone while the tween turns it.
    isSpinning = false;
    const float current = WheelAngle();
    const float d = SignedDelta(current, finalTargetAngle);
    // Less than half a slot off is accepted as it stands. With 45 degree slots, 20 off finishes at
    // once, while 30 off is eased over half a second.
    if (std::abs(d) < slotAngleSize / 2 || !view || !view->wheel) {
        FinishSpin();
        return;
    }
    // Eased in degrees from where it stands, so that the short way round is taken.
    engine::Ref<RouletteController> self(this);
    engine::Tweens::To<float>(
        view->wheel.Get(), [] { return 0.0f; },
        [self, current, d](const float& t) {
            if (self) self->SetWheelAngle(current + d * t);
        },
        1.0f, kSnapSeconds)
        ->SetEase(engine::Ease::OutCubic)
        ->SetUnscaled()
        ->OnComplete(this, [this] { FinishSpin(); });
}

// The common end of a spin, reached from a stop near the target, from the end of the correcting
// tween and from SkipToResult.
void RouletteController::FinishSpin() {
    isSpinning = false;
    if (view && view->spinButton) view->spinButton->SetInteractable(true);
    if (view && view->pointer) view->pointer->SetActive(true);
    ShowFor(_rewardHighlightEffect, _rewardHighlightDuration);
    const bool jackpot = probabilityData && currentResultIndex < probabilityData->SlotCount() &&
                         probabilityData->GetProbability(currentResultIndex).Weight <= kJackpotSoundWeight;
    AudioUtils::RequestPlaySFXUnscaled(jackpot ? kJackpotSound : kRewardSound);
    // Taken out and cleared before the call, so a callback that starts another spin does not have
    // its new completion wiped.
    auto complete = std::move(currentOnComplete);
    currentOnComplete = nullptr;
    if (complete) complete(currentResultIndex);
}

void RouletteController::SkipToResult() {
    if (!isSpinning) return;
    // The tweens are stopped before the angles are set, or they could go on moving the wheel and
    // pointer afterwards.
    if (view && view->wheel) engine::Tweens::Kill(view->wheel.Get());
    if (view && view->pointerRoot) {
        engine::Tweens::Kill(view->pointerRoot.Get());
        view->pointerRoot->SetLocalRotation(0);
    }
    SetWheelAngle(finalTargetAngle);
    // Goes through the same ending as a full spin, so effects, sound and callbacks still happen.
    FinishSpin();
}

void NeedleWobble::Start() {
    if (auto* collider = GetNode()->GetComponent<engine::Collider>())
        collider->OnTriggerEnter().Connect(this, [this](engine::Ref<engine::Collider> other) {
            if (other && other->GetNode()->CompareTag(kPinTag)) AddHitImpulse(kPinImpulse);
        });
}

void NeedleWobble::OnDestroy() {
    if (auto* collider = GetNode()->GetComponent<engine::Collider>())
        collider->OnTriggerEnter().DisconnectOwner(this);
}

void NeedleWobble::AddHitImpulse(float strength) {
    // Impulses add up, so pins hit close together swing the needle harder.
    _velocity += strength;
    _wobbling = true;
}

void NeedleWobble::Update() {
    if (!_wobbling) return;
    const float dt = engine::Time::Delta();
    // A damped spring: the pull grows with the angle and the damping with the speed. The new speed
    // is used for the angle on the next line, which keeps the swing steadier than using the old
    // one.
    _velocity += dt * (-springForce * _angle - damping * _velocity);
    _angle = std::clamp(_angle + _velocity * dt, -maxAngle, maxAngle);
    GetNode()->SetLocalRotation(_angle * kDegToRad);
    // Both have to be small: the speed is near zero at the peak of a swing, and the angle is near
    // zero in its middle.
    if (std::abs(_velocity) < 0.01f && std::abs(_angle) < 0.01f) {
        _wobbling = false;
        _angle = 0;
        _velocity = 0;
        GetNode()->SetLocalRotation(0);
    }
}

}  // namespace cb
