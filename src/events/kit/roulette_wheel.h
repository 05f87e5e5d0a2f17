// A prize wheel with pins between its slots. The host decides the result first and asks the wheel
// to spin to that slot; the wheel makes the decision look like a real spin: it finds a starting
// speed by simulating the run ahead, slows under friction in fixed small steps, loses speed at
// every pin, and on a rare slot either crawls over the last pin or overshoots by one and rolls
// back, always ending on the chosen slot. It decides nothing about rewards.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "events/kit/ticket_roulette_rows.h"

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace cb {

// One slot of the wheel, in wheel order.
struct RouletteProbability {
    int32_t Index = 0;
    float Weight = 0;
    float Angle = 0;  // degrees of wheel turn that bring this slot under the pointer
    int32_t Amount = 0;
    ECurrencyType RewardType = ECurrencyType::None;
    bool IsSkinBox = false;
    int32_t RewardBoxId = 0;
    std::string SkinBoxName;

    float Percent() const { return Weight / 100; }
    bool operator<(const RouletteProbability& other) const { return Percent() < other.Percent(); }
};

// The wheel's slot table, refilled by its host from the event's slot rows.
class RouletteProbabilityDataSO {
public:
    std::vector<RouletteProbability> rouletteProbabilities;

    // Rows in `slotIndex` order, slot i at 360 / n × i degrees; no rows keep the table as it was.
    void PopulateFromLuckyRollData(const std::vector<RouletteSlotRow>& rows);
    int32_t SlotCount() const { return static_cast<int32_t>(rouletteProbabilities.size()); }
    const RouletteProbability& GetProbability(int32_t position) const {
        return rouletteProbabilities[position];
    }
    // A position drawn by weight: -1 for no slots, 0 when the weights add up to nothing.
    int32_t GetRandomIndex() const;
};

// Slot position to angle.
class RouletteBoardModel {
public:
    explicit RouletteBoardModel(std::shared_ptr<RouletteProbabilityDataSO> data) : _data(std::move(data)) {}
    float GetAngleByIndex(int32_t position) const { return _data->GetProbability(position).Angle; }

private:
    std::shared_ptr<RouletteProbabilityDataSO> _data;
};

// The wheel's visual parts: the turning disc, the pointer's pivot (punched at each pin), the
// pointer (hidden while turning) and the wheel's own spin button.
class RouletteBoardView : public engine::Component {
public:
    engine::Ref<engine::Node> wheel, pointerRoot, pointer;
    engine::Ref<engine::Button> spinButton;
    FIELDS(wheel, pointerRoot, pointer, spinButton)
};

class RouletteController : public engine::Component {
public:
    static constexpr float fixedTimeStep = 0.01f;
    static constexpr float kMaxCatchUpSeconds = 0.1f;
    static constexpr float kJackpotSoundWeight = 300;  // a fixed limit, apart from the special stop's

    float baseFriction = 40;
    float pinResistance = 30;
    float rollbackDrag = 30;
    int32_t minSpins = 3;
    int32_t maxSpins = 5;  // exclusive
    float pinAnimStrength = 20;
    float visualAngleOffset = 0;
    float specialEffectWeightThreshold = 300;
    float barelyChance = 50;  // percent of special stops that crawl rather than roll back
    engine::Ref<engine::Node> _pinHitEffect;
    float _pinHitEffectDuration = 0.15f;
    engine::Ref<engine::Node> _rewardHighlightEffect;
    float _rewardHighlightDuration = 1;
    engine::Ref<RouletteBoardView> view;
    FIELDS(baseFriction, pinResistance, rollbackDrag, minSpins, maxSpins, pinAnimStrength, visualAngleOffset,
           specialEffectWeightThreshold, barelyChance, _pinHitEffect, _pinHitEffectDuration,
           _rewardHighlightEffect, _rewardHighlightDuration, view)

    engine::Signal<int32_t> OnResult;
    engine::Signal<> OnFinish;

    void Initialize(engine::Ref<RouletteBoardView> boardView,
                    std::shared_ptr<RouletteProbabilityDataSO> data);
    void Initialize(engine::Ref<RouletteBoardView> boardView);
    // Ignored, its callback never called, while a spin runs or without slots or a view.
    void SpinToIndex(int32_t targetIndex, std::function<void(int32_t)> onComplete);
    // Lands a spin of the physics phase on its target at once.
    void SkipToResult();
    bool IsSpinning() const { return isSpinning; }
    // The standalone spin of the view's own button.
    void OnSpinClicked();
    const std::shared_ptr<RouletteProbabilityDataSO>& ProbabilityData() const { return probabilityData; }

    // The wheel's angle in degrees, 0 ≤ angle < 360.
    float WheelAngle() const;
    float SlotAngleSize() const { return slotAngleSize; }
    int32_t CurrentSpinMode() const { return currentSpinMode; }
    float CurrentVelocity() const { return currentVelocity; }
    // One physics step, for tests: the live run takes these on unscaled time.
    void StepForTest() { PhysicsStep(fixedTimeStep); }

    // (b − a) in −180 < d ≤ 180.
    static float SignedDelta(float a, float b);
    static float Wrap360(float angle);

private:
    struct SimulationResult {
        float velocity = 0;
        float covered = 0;
    };

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void TryInitialize();
    float FindStartVelocity(float distance, float endSpeed) const;
    SimulationResult Simulate(float velocity, float distance) const;
    void PhysicsStep(float dt);
    float ForwardDistanceToNearestPin(float angle) const;
    int32_t CrossedPin(float from, float to) const;
    int32_t PinsCrossed(float from, float to) const;
    void OnHitPin();
    void SnapToResult();
    void FinishSpin();
    void SetWheelAngle(float degrees);
    void ShowFor(engine::Ref<engine::Node> effect, float seconds);

    std::shared_ptr<RouletteProbabilityDataSO> probabilityData;
    std::unique_ptr<RouletteBoardModel> model;
    bool isSpinning = false;
    bool isInitialized = false;
    float currentVelocity = 0;
    bool isRollbackPhase = false;
    int32_t currentResultIndex = 0;
    int32_t currentSpinMode = 0;  // 0 normal, 1 crawl over the last pin, 2 roll back from the next
    std::function<void(int32_t)> currentOnComplete;
    float spinTimer = 0;
    float slotAngleSize = 45;
    float finalTargetAngle = 0;
    float accumulator = 0;
};

// A springy needle that swings at each pin it touches, on its own.
class NeedleWobble : public engine::Component {
public:
    static constexpr const char* kPinTag = "rouletteColl";
    static constexpr float kPinImpulse = -300;

    float springForce = 100;
    float damping = 10;
    float maxAngle = 30;
    FIELDS(springForce, damping, maxAngle)

    void AddHitImpulse(float strength);
    bool IsWobbling() const { return _wobbling; }
    float Angle() const { return _angle; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    float _angle = 0;
    float _velocity = 0;
    bool _wobbling = false;
};

}  // namespace cb
