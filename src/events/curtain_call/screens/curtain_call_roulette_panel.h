// A CurtainCall reward wheel: a ring of slots showing one roulette's rows, with amounts that follow
// the board's win streak and multiplier, and an arrow that turns three full times and lands on the
// slot of a row the rules already drew. The wheel decides nothing; it reports the spin's angle and
// the dot under it so that the board's lamps can follow.
//
// Angles: a z rotation is the arrow's local rotation in degrees, counter-clockwise, 0 pointing up;
// a display angle is measured clockwise from straight down. Wrap360(180 - z) turns one into the
// other, both ways.
#pragma once
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <vector>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "engine/signals/signal.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"
#include "events/curtain_call/curtain_call_mini_game_service.h"

namespace engine {
class Node;
class UiText;
}  // namespace engine

namespace cb {

class ItemDisplayComponent;

// One slot of the wheel: a point amount, a currency cell, the bonus mark or the random multiplier.
class CurtainCallRouletteSlotUI : public engine::Component {
public:
    static constexpr int32_t kNoAmount = std::numeric_limits<int32_t>::min();

    engine::Ref<engine::Node> _pointRoot, _currencyRoot, _bonusRoot, _randomRoot;
    engine::Ref<engine::Node> _pointAmountRoot;
    engine::Ref<engine::UiText> _pointAmountText, _randomAmountText;
    engine::Ref<ItemDisplayComponent> _currencyItem;
    engine::Ref<engine::Node> _glowEffect, _bonusEffect;
    FIELDS(_pointRoot, _currencyRoot, _bonusRoot, _randomRoot, _pointAmountRoot, _pointAmountText,
           _randomAmountText, _currencyItem, _glowEffect, _bonusEffect)

    // Shows the row; a changed amount pulses the glow when allowed.
    void Setup(const CurtainCallPercentageDataSO* entry, int32_t displayAmount, int32_t multiplier,
               bool allowPulse);
    void ResetState();
    void PulseGlow();
    void PlayBonusEffect();
    int32_t LastAmount() const { return _lastAmount; }

private:
    void SetRootActive(engine::Node* root, bool active);
    void CachePointAmountText();
    void ShowOnly(engine::Node* root);

    int32_t _lastAmount = kNoAmount;
};

class CurtainCallRoulettePanel : public engine::Component {
public:
    static constexpr float kFullTurns = 1080;
    static constexpr float kBaseSpinSeconds = 3.5f;
    // The first 30 % of the time covers 70 % of the turn at a steady speed.
    static constexpr float kSteadyTime = 0.3f;
    static constexpr float kSteadyShare = 0.7f;
    static constexpr float kLandingDegrees = 2;
    static constexpr float kBeepPitchLow = 0.8f;
    static constexpr float kBeepPitchSpan = 0.4f;

    engine::Ref<engine::Node> _arrowIndicator;
    std::vector<engine::Ref<CurtainCallRouletteSlotUI>> _slots;  // by slot index
    engine::Ref<engine::Node> _confirmEffect, _highlightEffect;
    float _slotAngle = 40;
    float _rotationDirection = -1;  // +1 counter-clockwise, -1 clockwise
    float _startOffset = 0;         // the arrow's rest z rotation: slot 0
    float _spinDurationScale = 1;
    float _effectDurationScale = 2;
    float _resultHoldDelay = 0.3f;
    float _confirmEffectDuration = 0.4f;
    float _highlightEffectDuration = 0.4f;
    FIELDS(_arrowIndicator, _slots, _confirmEffect, _highlightEffect, _slotAngle, _rotationDirection,
           _startOffset, _spinDurationScale, _effectDurationScale, _resultHoldDelay, _confirmEffectDuration,
           _highlightEffectDuration)

    engine::Signal<> OnSpinStarted;
    engine::Signal<float> OnSpinAngle;  // a display angle
    engine::Signal<int32_t> OnDotIndexChanged;
    engine::Signal<> OnSpinCompleted;

    // Rebuilds the slots from the rows, calibrates the wheel from the slots' places and rests the
    // arrow on slot 0.
    void SetBaseEntries(const std::vector<CurtainCallPercentageDataSO>* entries);
    void UpdateBaseDisplay(int32_t winStreak, int32_t multiplier);
    void SetDotConfig(int32_t dotCount, float angleOffset);
    // Turns to the row's slot; done after the landing effects, or at once when it can't be played.
    engine::Task<> PlayBaseRouletteAsync(std::optional<CurtainCallPercentageDataSO> baseEntry);

    float CurrentArrowAngle() const;
    float GetSouthZeroClockwiseAngle(float angleOffset) const;
    int32_t GetDisplayAmount(const CurtainCallPercentageDataSO* entry) const;
    int32_t GetTargetIndex(const CurtainCallPercentageDataSO* baseEntry, int32_t count) const;
    float CalculateTargetDisplayAngleForSlot(int32_t slot) const;
    int32_t CalculateDotIndex(float displayAngle) const;
    const std::vector<CurtainCallPercentageDataSO>& BaseEntries() const { return _baseEntries; }
    bool IsSpinning() const { return _spinCts.has_value(); }

    static float Wrap360(float degrees);
    static float Wrap180(float degrees);
    static float ConvertZRotationToDisplayAngle(float z);
    static float ConvertDisplayAngleToZRotation(float display);
    // The eased share of the turn at `t` of the spin's time.
    static float EaseSpin(float t);

    void TriggerEntryGlow(int32_t position);
    void TriggerEntryBonusEffect(int32_t position);

private:
    void OnDestroy() override;
    void RefreshSlotUI();
    void CalibrateRouletteSettings();
    void ResetArrow();
    static float GetSlotLocalAngle(const engine::Node* slot, const engine::Node* center);
    void EmitDotIndexIfChanged(float displayAngle);
    void SetArrowRotation(float z);
    void SetArrowActive(bool active);
    void AlignHighlightToArrow();
    void StopSpin();
    float ScaleSpinDuration(float seconds) const;
    float ScaleEffectDuration(float seconds) const;
    engine::Task<> ShowEffectForAsync(engine::Ref<engine::Node> effect, float seconds,
                                      engine::CancelToken token);
    int32_t DotsPerSlot() const;

    std::vector<CurtainCallPercentageDataSO> _baseEntries;
    std::map<int32_t, int32_t> _entrySlotMap;  // position in _baseEntries -> slot index
    std::optional<engine::CancelSource> _spinCts;
    int32_t _displayWinStreak = 0;
    int32_t _displayMultiplier = 1;
    bool _glowInitialized = false;
    int32_t _dotCount = 0;
    float _dotAngleOffset = 0;
    int32_t _lastEmittedDotIndex = -1;
};

}  // namespace cb
