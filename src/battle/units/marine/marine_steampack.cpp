// The steampack: a burst that a card unlocks. Its gauge counts attacks, not time; once full, the
// hero fires twice as fast with stronger bullets for a number of attacks.
#include "battle/units/marine/marine_controller.h"
#include "core/events/event_manager.h"
#include "engine/scene/node.h"
#include "engine/values/numeric.h"

namespace cb {

// Each call moves the gauge one step: up while it charges, down while the burst runs. The call
// that fills the gauge spends nothing of the burst, so a duration of 3 ends on the third call
// after it.
void MarineController::UpdateSteampack() {
    if (!_steampackCardSelected) return;
    if (_steampackActive) {
        --_steampackRemainingAttacks;
        if (_steampackRemainingAttacks <= 0) DeactivateSteampack();
    } else {
        ++_attackCount;
        if (_attackCount >= _steampackTriggerCount) ActivateSteampack();
    }
    AnnounceSteampack();
}

void MarineController::ActivateSteampack() {
    _attackCount = 0;
    _steampackActive = true;
    _steampackRemainingAttacks = _steampackDuration;
    // Saved before the halving, so that the end of the burst can restore it: 0.8 runs as 0.4 and
    // comes back as 0.8.
    _originalBaseCooldown = BaseCooldown;
    BaseCooldown = BaseCooldown * 0.5f;
    if (_steampackLoopEffectObject) _steampackLoopEffectObject->SetActive(true);
    AnnounceSteampack();
}

void MarineController::DeactivateSteampack() {
    _steampackActive = false;
    _steampackRemainingAttacks = 0;
    // Zero means nothing is saved, so a call without a running burst leaves BaseCooldown alone.
    if (_originalBaseCooldown > 0) {
        BaseCooldown = _originalBaseCooldown;
        _originalBaseCooldown = 0;
    }
    if (_steampackLoopEffectObject) _steampackLoopEffectObject->SetActive(false);
    AnnounceSteampack();
}

void MarineController::EnableSteampackEffect() {
    _steampackCardSelected = true;
    // A second activation would save the already halved cooldown as the original.
    if (_steampackActive) return;
    _attackCount = _steampackTriggerCount;
    ActivateSteampack();
}

void MarineController::DecreaseSteampackTrigger() {
    _steampackCardSelected = true;
    // Whole halves, never below 1: 15 becomes 7, then 3, then 1. The gathered count isn't compared
    // here; if it already reaches the new trigger, the burst starts with the next attack or
    // charge.
    _steampackTriggerCount = std::max(1, _steampackTriggerCount / 2);
    AnnounceSteampack();
}

void MarineController::IncreaseSteampackDuration() {
    _steampackCardSelected = true;
    _steampackDuration = kLongSteampackDuration;
    // A running burst is refilled to the full long duration, however little was left.
    if (_steampackActive) _steampackRemainingAttacks = kLongSteampackDuration;
    AnnounceSteampack();
}

void MarineController::AddSteampackCharge(float chargeMultiplier) {
    // A charge that arrives during the burst is dropped, not kept for the next gauge.
    if (!_steampackCardSelected || _steampackActive) return;
    _attackCount += engine::RoundToInt<int>(chargeMultiplier);
    if (_attackCount >= _steampackTriggerCount)
        ActivateSteampack();
    else
        AnnounceSteampack();
}

void MarineController::AnnounceSteampack() {
    if (!_steampackCardSelected) return;
    SteampackUpdateEventData& data = _steampackEventData;
    data.Marine = engine::Ref<MarineController>(this);
    data.IsActive = _steampackActive;
    data.AttackCount = _attackCount;
    data.TriggerCount = _steampackTriggerCount;
    data.RemainingAttacks = _steampackRemainingAttacks;
    data.Duration = _steampackDuration;
    data.CardSelected = _steampackCardSelected;
    // The slider drains during the burst and fills otherwise: 6 of 8 attacks left gives 0.75, 3 of
    // 12 counted gives 0.25.
    data.SliderValue =
        _steampackActive
            ? static_cast<float>(_steampackRemainingAttacks) / static_cast<float>(_steampackDuration)
            : static_cast<float>(_attackCount) / static_cast<float>(_steampackTriggerCount);
    data.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::SteampackUpdate, data);
}

}  // namespace cb
