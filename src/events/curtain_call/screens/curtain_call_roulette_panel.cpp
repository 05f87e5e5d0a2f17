/*
 * Shows reward entries on the slots of a wheel and turns an arrow to the slot of a given entry.
 * Setting the entries sorts them, fills the slots, and measures the layout to learn the slot
 * spacing, direction and starting angle that the spin relies on. A spin is a coroutine that moves
 * a smooth angle frame by frame and reports it through events, along with the index of the dot it
 * passes, while the drawn arrow moves in steps. A new spin cancels the one before it. Arrow
 * rotations run counter-clockwise, and display angles are 180 degrees minus that rotation.
 */
#include "events/curtain_call/screens/curtain_call_roulette_panel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/time.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/ui_text.h"
#include "engine/values/numeric.h"
#include "services/audio/audio_utils.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_COMPONENT(CurtainCallRouletteSlotUI, "_pointRoot", "_currencyRoot", "_bonusRoot", "_randomRoot",
                   "_pointAmountRoot", "_pointAmountText", "_randomAmountText", "_currencyItem",
                   "_glowEffect", "_bonusEffect");
REGISTER_COMPONENT(CurtainCallRoulettePanel, "_confirmEffect", "_highlightEffect");

namespace {

constexpr const char* kBeepSound = "Beep";
constexpr const char* kBonusSound = "Bonus";
constexpr float kFullCircle = 360;
constexpr float kHalfCircle = 180;
// Lowest factor for the duration scales, so that a scale of zero or less still leaves a positive
// time.
constexpr float kMinScale = 0.01f;
// Compared with squared lengths, which saves the square root.
constexpr float kTinyLengths = 1e-15f;

// A tickets row (None) shows the event's tickets.
ECurrencyType ShownCurrency(ECurrencyType type) {
    return type == ECurrencyType::None ? ECurrencyType::CurtainCallCurrency : type;
}

}  // namespace

// ---------------------------------------------------------------- a slot

void CurtainCallRouletteSlotUI::SetRootActive(engine::Node* root, bool active) {
    if (root) root->SetActive(active);
}

// Shows one of the four groups and hides the rest; a null root hides them all.
void CurtainCallRouletteSlotUI::ShowOnly(engine::Node* root) {
    for (engine::Node* group : {_pointRoot.Get(), _currencyRoot.Get(), _bonusRoot.Get(), _randomRoot.Get()})
        SetRootActive(group, group == root);
}

// Looks the text up once, and only if none was assigned.
void CurtainCallRouletteSlotUI::CachePointAmountText() {
    if (_pointAmountText || !_pointAmountRoot) return;
    _pointAmountText =
        engine::Ref<engine::UiText>(_pointAmountRoot->GetComponentInChildren<engine::UiText>(true));
}

// The order of the cases decides which group a row with several flags gets: point, then random,
// then currency, then bonus. A row without flags still counts as currency if it names a reward
// type, whereas a bonus row naming one goes to the bonus group. A row that fits nowhere blanks the
// slot.
void CurtainCallRouletteSlotUI::Setup(const CurtainCallPercentageDataSO* entry, int32_t displayAmount,
                                      int32_t multiplier, bool allowPulse) {
    if (!entry) {
        ResetState();
        return;
    }
    // Read before it is overwritten, because the pulse test at the end compares the two amounts.
    const int32_t previous = _lastAmount;
    _lastAmount = displayAmount;
    if (entry->isPoint) {
        ShowOnly(_pointRoot.Get());
        CachePointAmountText();
        if (_pointAmountText) _pointAmountText->SetText(std::to_string(displayAmount));
    } else if (entry->isRandom) {
        ShowOnly(_randomRoot.Get());
        if (_randomAmountText) _randomAmountText->SetText("x" + std::to_string(multiplier));
    } else if (entry->isCurrency ||
               (!entry->isBonus && !entry->isRoulette && entry->rewardType != ECurrencyType::None)) {
        ShowOnly(_currencyRoot.Get());
        if (_currencyItem) _currencyItem->SetupItem(ShownCurrency(entry->rewardType), displayAmount);
    } else if (entry->isBonus || entry->isRoulette) {
        ShowOnly(_bonusRoot.Get());
    } else {
        ResetState();
        return;
    }
    if (allowPulse && previous != displayAmount) PulseGlow();
}

void CurtainCallRouletteSlotUI::ResetState() {
    ShowOnly(nullptr);
    SetRootActive(_bonusEffect.Get(), false);
    _lastAmount = kNoAmount;
}

// Hidden and shown again, so that the effect replays from its start.
void CurtainCallRouletteSlotUI::PulseGlow() {
    if (!_glowEffect) return;
    _glowEffect->SetRotation(0);
    _glowEffect->SetActive(false);
    _glowEffect->SetActive(true);
}

// Switched off and on for the same replay as the glow.
void CurtainCallRouletteSlotUI::PlayBonusEffect() {
    if (!_bonusEffect) return;
    _bonusEffect->SetActive(false);
    _bonusEffect->SetActive(true);
}

// ---------------------------------------------------------------- angles

float CurtainCallRoulettePanel::Wrap360(float degrees) {
    // Rounding down also brings negative angles into range: -90 gives floor(-0.25) = -1 and so
    // 270. A tiny negative angle can round to exactly 360, so callers have to accept both ends of
    // the range.
    return std::clamp(degrees - std::floor(degrees / kFullCircle) * kFullCircle, 0.0f, kFullCircle);
}

// Gives the shorter signed turn: 270 becomes -90, while 180 stays 180.
float CurtainCallRoulettePanel::Wrap180(float degrees) {
    const float wrapped = Wrap360(degrees);
    return wrapped > kHalfCircle ? wrapped - kFullCircle : wrapped;
}

// The two conversions are the same formula, which is its own inverse: a rotation of 30 gives 150,
// and 150 gives 30 again.
float CurtainCallRoulettePanel::ConvertZRotationToDisplayAngle(float z) { return Wrap360(kHalfCircle - z); }
float CurtainCallRoulettePanel::ConvertDisplayAngleToZRotation(float display) {
    return Wrap360(kHalfCircle - display);
}

// Maps time 0..1 to distance 0..1: a steady stretch up to kSteadyTime, then a slowing one. The
// parts meet at kSteadyShare, since rest is 1 there, and end at 1, where rest is 0. Halfway
// through the second part rest is 0.5, so 1 - 0.0625 = 93.75% of the remaining distance is already
// covered. kSteadyTime has to stay below 1 because of the division.
float CurtainCallRoulettePanel::EaseSpin(float t) {
    if (t < kSteadyTime) return kSteadyShare * t / kSteadyTime;
    const float rest = 1 - (t - kSteadyTime) / (1 - kSteadyTime);
    return kSteadyShare + (1 - kSteadyShare) * (1 - rest * rest * rest * rest);
}

float CurtainCallRoulettePanel::CurrentArrowAngle() const {
    return _arrowIndicator ? Wrap360(engine::DegreesOf(_arrowIndicator->LocalRotation())) : 0;
}

// The screen direction of the arrow's up axis, clockwise from straight down.
float CurtainCallRoulettePanel::GetSouthZeroClockwiseAngle(float angleOffset) const {
    if (!_arrowIndicator) return 0;
    const engine::Vec2 up = _arrowIndicator->WorldMatrix().ApplyVector({0, 1});
    // An axis shrunk to nothing has no direction, so just the offset is returned.
    if (up.x * up.x + up.y * up.y < kTinyLengths) return Wrap360(angleOffset);
    // From (0, -1) turning clockwise: atan2 of the clockwise-measured components.
    const float clockwise = engine::DegreesOf(std::atan2(-up.x, -up.y));
    return Wrap360(clockwise + angleOffset);
}

// The slot's place seen from the center, counter-clockwise from straight down, in -180..180.
float CurtainCallRoulettePanel::GetSlotLocalAngle(const engine::Node* slot, const engine::Node* center) {
    if (!slot || !center) return 0;
    const engine::Vec2 local = center->InverseTransformPoint(slot->Position());
    if (local.x * local.x + local.y * local.y < kTinyLengths) return 0;
    // A slot directly below the center gives 0 and one directly to the right gives 90. This is the
    // arrow's own rotation measure, so the result can be set on the arrow unchanged.
    return Wrap180(engine::DegreesOf(std::atan2(local.x, -local.y)));
}

// ---------------------------------------------------------------- entries and slots

void CurtainCallRoulettePanel::OnDestroy() { StopSpin(); }

// Takes a copy of the entries; null counts as an empty list. Calibration has to come before
// ResetArrow, which turns the arrow to the angle just measured.
void CurtainCallRoulettePanel::SetBaseEntries(const std::vector<CurtainCallPercentageDataSO>* entries) {
    _baseEntries.clear();
    if (entries) _baseEntries = *entries;
    // Positions in this sorted list are the keys of _entrySlotMap, so the order must not change
    // without a refresh. Rows for the same slot are ordered by index.
    std::sort(_baseEntries.begin(), _baseEntries.end(), [](const auto& a, const auto& b) {
        return a.slotIndex != b.slotIndex ? a.slotIndex < b.slotIndex : a.index < b.index;
    });
    // Cleared here as well because RefreshSlotUI returns early for an empty list, which would
    // leave positions of the old entries in the map.
    _entrySlotMap.clear();
    // Keeps the first fill with new entries from pulsing the slots.
    _glowInitialized = false;
    RefreshSlotUI();
    CalibrateRouletteSettings();
    ResetArrow();
}

void CurtainCallRoulettePanel::UpdateBaseDisplay(int32_t winStreak, int32_t multiplier) {
    _displayWinStreak = std::max(winStreak, 0);
    _displayMultiplier = multiplier > 1 ? multiplier : 1;
    RefreshSlotUI();
}

// A count of 0 turns dots off: no dot index is reported while the arrow turns, and targets are
// worked out from the measured slot spacing.
void CurtainCallRoulettePanel::SetDotConfig(int32_t dotCount, float angleOffset) {
    _dotCount = std::max(dotCount, 0);
    _dotAngleOffset = angleOffset;
}

// The streak bonus is added before multiplying: a reward of 10 with a bonus of 2, a streak of 3
// and a multiplier of 5 gives (10 + 6) * 5 = 80. A negative sum counts as 0, and the saturating
// operations stop at the integer limits instead of wrapping.
int32_t CurtainCallRoulettePanel::GetDisplayAmount(const CurtainCallPercentageDataSO* entry) const {
    if (!entry) return 0;
    const int32_t streakBonus = engine::SaturatingMul(_displayWinStreak, entry->winStreakBonusAmount);
    return engine::SaturatingMul(std::max(0, engine::SaturatingAdd(entry->rewardAmount, streakBonus)),
                                 _displayMultiplier);
}

void CurtainCallRoulettePanel::RefreshSlotUI() {
    if (_baseEntries.empty() || _slots.empty()) return;
    for (auto& slot : _slots)
        if (slot) slot->ResetState();
    _entrySlotMap.clear();
    const int32_t last = static_cast<int32_t>(_slots.size()) - 1;
    for (size_t i = 0; i < _baseEntries.size(); ++i) {
        const CurtainCallPercentageDataSO& entry = _baseEntries[i];
        // Out-of-range slots go to the nearest end: with 8 slots, 9 becomes 7 and -1 becomes 0. If
        // two entries end up on one slot, the later one in sorted order is shown.
        const int32_t slotIndex = std::clamp(entry.slotIndex, 0, last);
        if (!_slots[slotIndex]) continue;
        _slots[slotIndex]->Setup(&entry, GetDisplayAmount(&entry), _displayMultiplier, _glowInitialized);
        _entrySlotMap[static_cast<int32_t>(i)] = slotIndex;
    }
    _glowInitialized = true;
}

// The slots' places as laid out give the slot spacing, the turning direction and slot 0's angle.
void CurtainCallRoulettePanel::CalibrateRouletteSettings() {
    if (_slots.size() < 2 || !_arrowIndicator) return;
    // Slots are measured around the arrow's parent because the arrow's local rotation is relative
    // to it.
    const engine::Node* center = _arrowIndicator->Parent() ? _arrowIndicator->Parent() : GetNode();
    std::vector<float> angles;
    for (const auto& slot : _slots)
        if (slot) angles.push_back(GetSlotLocalAngle(slot->GetNode(), center));
    if (angles.size() < 2) return;
    _startOffset = angles[0];
    float sum = 0;
    // Each difference is wrapped so that the seam does not distort the average: from 180 to -135
    // is -315, which wraps to 45. Eight slots 45 degrees apart give 7 gaps, 315 / 7 = 45.
    for (size_t i = 1; i < angles.size(); ++i) sum += std::abs(Wrap180(angles[i] - angles[i - 1]));
    _slotAngle = sum / static_cast<float>(angles.size() - 1);
    // The first two slots alone decide the direction, so slots have to be listed in order around
    // the wheel.
    _rotationDirection = Wrap180(angles[1] - angles[0]) < 0 ? -1.0f : 1.0f;
}

void CurtainCallRoulettePanel::ResetArrow() { SetArrowRotation(_startOffset); }

void CurtainCallRoulettePanel::SetArrowRotation(float z) {
    if (_arrowIndicator) _arrowIndicator->SetLocalRotation(engine::RadiansOf(z));
}

void CurtainCallRoulettePanel::SetArrowActive(bool active) {
    if (_arrowIndicator) _arrowIndicator->SetActive(active);
}

void CurtainCallRoulettePanel::AlignHighlightToArrow() {
    if (_highlightEffect && _arrowIndicator)
        _highlightEffect->SetLocalRotation(_arrowIndicator->LocalRotation());
}

// ---------------------------------------------------------------- targets and dots

int32_t CurtainCallRoulettePanel::GetTargetIndex(const CurtainCallPercentageDataSO* baseEntry,
                                                 int32_t count) const {
    if (!baseEntry) return 0;
    if (baseEntry->slotIndex >= 0) return std::min(baseEntry->slotIndex, count - 1);
    for (size_t i = 0; i < _baseEntries.size(); ++i)
        if (_baseEntries[i].index == baseEntry->index && _baseEntries[i].slotIndex == baseEntry->slotIndex)
            return static_cast<int32_t>(i);
    return 0;
}

// Whole division: 24 dots on 8 slots give 3. A remainder is dropped, so dots match evenly spaced
// slots only when their count is a multiple of the slots.
int32_t CurtainCallRoulettePanel::DotsPerSlot() const {
    return _slots.empty() ? 0 : _dotCount / static_cast<int32_t>(_slots.size());
}

// With dots, this reverses CalculateDotIndex: for 24 dots, 8 slots and no offset, slot 2 starts at
// dot 6, and 6 * 15 - 180 = -90 wraps to 270. Without dots, the angle comes from the calibrated
// start and spacing.
float CurtainCallRoulettePanel::CalculateTargetDisplayAngleForSlot(int32_t slot) const {
    if (_dotCount >= 1 && !_slots.empty()) {
        const int32_t dot = DotsPerSlot() * slot;
        return Wrap360(static_cast<float>(dot) * kFullCircle / static_cast<float>(_dotCount) -
                       _dotAngleOffset - kHalfCircle);
    }
    const float turn = _slotAngle * static_cast<float>(slot);
    return ConvertZRotationToDisplayAngle(_rotationDirection >= 0 ? _startOffset + turn
                                                                  : _startOffset - turn);
}

int32_t CurtainCallRoulettePanel::CalculateDotIndex(float displayAngle) const {
    if (_dotCount < 1) return -1;
    const float step = kFullCircle / static_cast<float>(_dotCount);
    const int32_t dot =
        static_cast<int32_t>(std::floor(Wrap360(displayAngle + kHalfCircle + _dotAngleOffset) / step));
    // Wrap360 can return a full 360, which would give one index past the end; the remainder turns
    // it into dot 0.
    return dot % _dotCount;
}

void CurtainCallRoulettePanel::EmitDotIndexIfChanged(float displayAngle) {
    if (_dotCount < 1) return;
    const int32_t dot = CalculateDotIndex(displayAngle);
    if (dot == _lastEmittedDotIndex) return;
    _lastEmittedDotIndex = dot;
    OnDotIndexChanged.Emit(dot);
}

// An entry whose slot was null at the last refresh is not in the map and is passed over.
void CurtainCallRoulettePanel::TriggerEntryGlow(int32_t position) {
    auto found = _entrySlotMap.find(position);
    if (position < 0 || position >= static_cast<int32_t>(_baseEntries.size()) || found == _entrySlotMap.end())
        return;
    if (auto& slot = _slots[found->second]) slot->PulseGlow();
}

void CurtainCallRoulettePanel::TriggerEntryBonusEffect(int32_t position) {
    auto found = _entrySlotMap.find(position);
    if (position < 0 || position >= static_cast<int32_t>(_baseEntries.size()) || found == _entrySlotMap.end())
        return;
    const CurtainCallPercentageDataSO& entry = _baseEntries[position];
    if (!entry.isBonus && !entry.isRoulette) return;
    if (auto& slot = _slots[found->second]) slot->PlayBonusEffect();
}

// ---------------------------------------------------------------- the spin

void CurtainCallRoulettePanel::StopSpin() {
    if (_spinCts) _spinCts->Cancel();
    _spinCts.reset();
}

// Scales the spin's base time; the caller applies a further lower bound.
float CurtainCallRoulettePanel::ScaleSpinDuration(float seconds) const {
    return seconds * std::max(_spinDurationScale, kMinScale);
}
float CurtainCallRoulettePanel::ScaleEffectDuration(float seconds) const {
    return seconds * std::max(_effectDurationScale, kMinScale);
}

// The node reference is taken by value, so it lives in the coroutine across the wait, and it is
// checked again afterwards because the node may be gone.
engine::Task<> CurtainCallRoulettePanel::ShowEffectForAsync(engine::Ref<engine::Node> shown, float seconds,
                                                            engine::CancelToken token) {
    if (!shown) co_return;
    shown->SetActive(true);
    co_await engine::Delay(ScaleEffectDuration(seconds), token);
    if (shown) shown->SetActive(false);
}

engine::Task<> CurtainCallRoulettePanel::PlayBaseRouletteAsync(
    std::optional<CurtainCallPercentageDataSO> baseEntry) {
    // These checks come before StopSpin, so a call that cannot run leaves a spin in progress
    // alone.
    if (!_arrowIndicator || _slots.empty()) co_return;
    const int32_t entryCount = std::max(static_cast<int32_t>(_baseEntries.size()), 1);
    const int32_t targetIndex = GetTargetIndex(baseEntry ? &*baseEntry : nullptr, entryCount);
    if (targetIndex < 0 || targetIndex >= static_cast<int32_t>(_slots.size()) || !_slots[targetIndex])
        co_return;
    engine::Ref<CurtainCallRoulettePanel> self(this);
    StopSpin();
    _spinCts.emplace();
    // The coroutine watches its own token, not _spinCts, which a later spin replaces.
    const engine::CancelToken token = _spinCts->Token();

    ResetArrow();
    SetArrowActive(true);
    // With dots, -1 differs from every real index, so the first one is reported. Without dots it
    // equals what CalculateDotIndex returns, so the loop reports none.
    _lastEmittedDotIndex = -1;
    OnSpinStarted.Emit();
    // A listener may have destroyed the panel during the event.
    if (!self) co_return;

    const float startZ = CurrentArrowAngle();
    const float targetDisplayAngle = CalculateTargetDisplayAngleForSlot(targetIndex);
    const float targetSlotAngle = ConvertDisplayAngleToZRotation(targetDisplayAngle);
    float delta = Wrap360(targetSlotAngle) - Wrap360(startZ);
    // Makes the turn follow the wheel's direction: from 0 to 270 is +270 one way and 270 - 360 =
    // -90 the other.
    if (_rotationDirection < 0 && delta > 0) delta -= kFullCircle;
    if (_rotationDirection >= 0 && delta < 0) delta += kFullCircle;
    // The extra turns lengthen the spin without moving its end, which holds only while kFullTurns
    // is a multiple of 360.
    const float finalZ = _rotationDirection >= 0 ? startZ + delta + kFullTurns : startZ + delta - kFullTurns;
    // The base time is also the minimum: a scale of 0.5 changes nothing, while 2 doubles the spin.
    const float spinDuration = std::max(ScaleSpinDuration(kBaseSpinSeconds), kBaseSpinSeconds);

    float elapsedTime = 0;
    while (elapsedTime <= spinDuration) {
        if (token.IsCancelled() || !self) co_return;
        const float t = std::clamp(elapsedTime / spinDuration, 0.0f, 1.0f);
        const float z = startZ + (finalZ - startZ) * std::clamp(EaseSpin(t), 0.0f, 1.0f);
        const float display = ConvertZRotationToDisplayAngle(z);
        OnSpinAngle.Emit(display);
        const int32_t dot = CalculateDotIndex(display);
        if (dot != _lastEmittedDotIndex) {
            _lastEmittedDotIndex = dot;
            OnDotIndexChanged.Emit(dot);
            // The arrow hops from every second dot to the next; the smooth angle drives the lamps.
            if (dot >= 0 && dot % 2 == 0) {
                const float dotDisplay =
                    Wrap360(static_cast<float>(dot) * kFullCircle / static_cast<float>(_dotCount) -
                            _dotAngleOffset - kHalfCircle);
                SetArrowRotation(ConvertDisplayAngleToZRotation(dotDisplay));
                // The pitch falls as the spin goes on, from low plus span at the start to low at
                // the end.
                AudioUtils::RequestPlaySFX(kBeepSound, 1, kBeepPitchLow + kBeepPitchSpan * (1 - t));
            }
        }
        // Skips the last crawl of the easing once the angle is within kLandingDegrees of the end;
        // the exact landing is set after the loop.
        if (t >= 1 || (t > 0.5f && std::abs(z - finalZ) < kLandingDegrees)) break;
        elapsedTime += engine::Time::Delta();
        // Leaving here skips the landing and OnSpinCompleted.
        if (!co_await engine::Quietly(engine::NextFrame(token))) co_return;
    }
    if (!self) co_return;

    // Snaps arrow, angle and dot to the exact target, whichever way the loop ended. The dot is
    // reported even if it equals the last one, so listeners finish on the target slot's first dot.
    _lastEmittedDotIndex = targetIndex * DotsPerSlot();
    SetArrowRotation(targetSlotAngle);
    OnSpinAngle.Emit(targetDisplayAngle);
    OnDotIndexChanged.Emit(_lastEmittedDotIndex);
    const float hold = ScaleEffectDuration(_resultHoldDelay);
    if (hold > 0) co_await engine::Delay(hold, token);
    TriggerEntryGlow(targetIndex);
    TriggerEntryBonusEffect(targetIndex);
    AudioUtils::RequestPlaySFX(kBonusSound, 1, 1);
    // Turned before it is shown, so that the highlight appears at the landed slot. The two effects
    // then run one after the other, not together.
    AlignHighlightToArrow();
    co_await ShowEffectForAsync(_highlightEffect, _highlightEffectDuration, token);
    co_await ShowEffectForAsync(_confirmEffect, _confirmEffectDuration, token);
    if (!self) co_return;
    OnSpinCompleted.Emit();
    SetArrowActive(false);
    _spinCts.reset();
}

}  // namespace cb
