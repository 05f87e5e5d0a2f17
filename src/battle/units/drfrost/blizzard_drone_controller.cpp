/*
 * Drives one attack drone through stages held in a few flags. LaunchToTarget only stores the
 * values and sets the drone moving; Update then steps it towards its stop and, within the arrival
 * threshold, starts the Arrive task. Arrive waits out the attack clip, lays the blizzard through
 * CreateBlizzard and only then lets Update poll it. When the blizzard is no longer active, or none
 * was made, Finish restarts the source unit's cooldown and destroys the node.
 */
#include "battle/units/drfrost/blizzard_drone_controller.h"

#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/mode/battle_modes.h"
#include "battle/units/drfrost/blizzard_controller.h"
#include "core/assets/game_assets.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "services/audio/audio_utils.h"

namespace cb {

REGISTER_COMPONENT(BlizzardDroneController, "_animator");

namespace {
constexpr const char* kAttackClip = "FrozenDrone_Attack";
constexpr const char* kLoopSound = "DrFrostAttackLoop";
}  // namespace

// Until this sets _isMoving, Update does nothing. The blizzard values are a snapshot taken at
// launch, so later changes to the unit's own values do not reach this drone.
void BlizzardDroneController::LaunchToTarget(engine::Vec2 targetPosition, float damage, float duration,
                                             float width, float damageInterval, float slowEffect,
                                             float slowEffectIncrement, DrFrostController* sourceUnit,
                                             std::string blizzardPath) {
    _fieldOffsetX = sourceUnit && sourceUnit->IsOpponent
                        ? BattleModes::Of(GameModeType::Vanguard).OpponentFieldOffset().x
                        : 0;
    // Only the height of the given target counts. With a field offset of 20 the drone stops at x =
    // 16.9, with none at x = -3.1.
    _targetPosition = {_fieldOffsetX - kEdgeOffset, targetPosition.y};
    _blizzardDamage = damage;
    _blizzardDuration = duration;
    _blizzardWidth = width;
    _blizzardDamageInterval = damageInterval;
    _blizzardSlowEffect = slowEffect;
    _blizzardSlowEffectIncrement = slowEffectIncrement;
    _sourceUnit = engine::Ref<DrFrostController>(sourceUnit);
    // Kept apart from the reference, so that CreateBlizzard can tell a unit that has gone from one
    // that was never given.
    _hadSourceUnit = sourceUnit != nullptr;
    _blizzardPath = std::move(blizzardPath);
    _isMoving = true;
    _hasArrived = _isWaitingForBlizzardEnd = _hasCooldownApplied = false;
}

void BlizzardDroneController::ApplySkinAnimator(std::shared_ptr<engine::AnimatorControllerData> controller) {
    engine::Assets* assets = GameAssets();
    if (controller && _animator && assets) _animator->SetController(controller, *assets);
}

void BlizzardDroneController::Trigger(const char* name) {
    if (!_animator) return;
    try {
        _animator->SetTrigger(name);
    } catch (const std::exception&) {
        // A look without the trigger keeps playing what it plays.
    }
}

void BlizzardDroneController::Start() {
    _originalScale = GetNode()->LocalScale();
    Trigger("Flying");
}

void BlizzardDroneController::Update() {
    if (_isMoving && !_hasArrived) {
        const engine::Vec2 here = GetNode()->Position();
        const engine::Vec2 offset = _targetPosition - here;
        const float distance = offset.Length();
        const float step = _moveSpeed * engine::Time::Delta();
        // Lands exactly on the target when one step would reach or pass it; this also covers a
        // distance of zero, which would otherwise be a divisor.
        GetNode()->SetPosition(distance <= step ? _targetPosition : here + offset * (step / distance));
        if ((_targetPosition - GetNode()->Position()).Length() <= _arrivalThreshold) {
            _isMoving = false;
            Arrive().Forget();
        }
    }
    if (_isWaitingForBlizzardEnd) CheckBlizzard();
}

engine::Task<> BlizzardDroneController::Arrive() {
    _hasArrived = true;
    GetNode()->SetPosition(_targetPosition);
    Trigger("Attack_Start");
    _attackStartAudioSource = co_await AudioUtils::PlaySFX("DrFrostAttack", kAttackSoundVolume);
    // The band's loop is synthesised off the main loop while the attack starts: made in the frame
    // that lays the band, it took longer than the rest of that frame.
    AudioUtils::PrepareSFX(kLoopSound);
    // Without an animator or a matching clip the length is 0 and the wait falls back to
    // kDefaultAttackStartMs.
    const float clip = _animator ? _animator->FirstClipLengthContaining(kAttackClip) : 0;
    const int waitMs = clip > 0 ? engine::WholeMilliseconds(clip) : kDefaultAttackStartMs;
    co_await engine::DelayMs(waitMs);
    co_await CreateBlizzard();
    // Set only after CreateBlizzard is done: any earlier, CheckBlizzard would find no blizzard and
    // destroy the drone before it laid one.
    _isWaitingForBlizzardEnd = true;
}

// The blizzard lies at the centre of the unit's half, once the ice burst there has started; a
// template that yields no blizzard still ends the attack (the check below reports at once) and
// leaves nothing behind.
engine::Task<> BlizzardDroneController::CreateBlizzard() {
    // Checked before the burst, so that no ice effect plays for a blizzard whose template cannot
    // be loaded.
    if (_blizzardPath.empty() || !PrefabLibrary::Load(_blizzardPath)) co_return;
    const engine::Vec2 at{_fieldOffsetX, _targetPosition.y};
    if (auto effects = Managers::Find<EffectManager>()) try {
            co_await effects->PlayEffectAsync(EEffectType::IceDroneEffect, at);
        } catch (const std::exception&) {
            // The burst is only a look: the band comes all the same.
        }
    // A unit that went while its drone flew (a duel round ended) lays no band for nobody.
    if (_hadSourceUnit && (!_sourceUnit || !_sourceUnit->IsAlive())) co_return;
    engine::Node* node = PrefabLibrary::Instantiate(_blizzardPath, at.x, at.y);
    BlizzardController* blizzard = node ? node->GetComponent<BlizzardController>() : nullptr;
    if (!blizzard) {
        if (node) node->Destroy();
        co_return;
    }
    _currentBlizzard = engine::Ref<BlizzardController>(blizzard);
    blizzard->Initialize(_blizzardDamage, _blizzardDuration, _blizzardWidth, _blizzardDamageInterval,
                         _blizzardSlowEffect, _blizzardSlowEffectIncrement, _sourceUnit.Get(),
                         EUnitRaceType::Human);
    blizzard->ApplyCardFlags(_flags);
    Trigger("Attack_Active");
    FadeAndLoop(_blizzardDuration).Forget();
}

// Starts the loop for the blizzard's length and fades the attack sound out over kFadeSeconds. From
// a volume of 0.5, the sound is at 0.25 after 0.25 seconds.
engine::Task<> BlizzardDroneController::FadeAndLoop(float duration) {
    AudioUtils::PlaySFXLoop(kLoopSound, duration, kAttackSoundVolume, 1).Forget();
    PooledAudioSource* start = _attackStartAudioSource.Get();
    if (!start || !start->IsPlaying()) co_return;
    const float from = start->Volume();
    for (float t = 0; t < kFadeSeconds; t += engine::Time::Delta()) {
        // Asked for again each frame, because the pooled source may have gone during the wait.
        if (PooledAudioSource* source = _attackStartAudioSource.Get())
            source->SetVolume(from * (1 - t / kFadeSeconds));
        co_await engine::NextFrame();
    }
    _attackStartAudioSource.Stop();
}

void BlizzardDroneController::CheckBlizzard() {
    if (_currentBlizzard && _currentBlizzard->IsActive()) return;
    Finish();
}

// The unit is told before the node is destroyed, and _hasCooldownApplied keeps it to one report.
// If the unit has gone, nobody is told and the drone still leaves.
void BlizzardDroneController::Finish() {
    _isWaitingForBlizzardEnd = false;
    if (!_hasCooldownApplied && _sourceUnit) {
        _hasCooldownApplied = true;
        _sourceUnit->ApplyCooldownAfterBlizzard();
    }
    _currentBlizzard = {};
    GetNode()->Destroy();
}

void BlizzardDroneController::OnDestroy() { _currentBlizzard = {}; }

}  // namespace cb
