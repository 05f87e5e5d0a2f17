/*
 * Runs the boss's turns as coroutines that move scene nodes and damage the bunker.
 * InitializeBossAsync has to finish before the first turn, because it records the scales that the
 * turns mirror and hides the parts. ExecutePatternAsync then picks one Execute method. That method
 * shows its part, makes it the target, awaits a Run method and undoes it all, even when the run
 * throws or is cancelled. The laser also starts tasks that nobody awaits, for damage and sound;
 * these are ended through _laserFire and _laserSfxStopRequested, not by the await.
 */
#include "modes/guild/raid/stella_boss_50101_controller.h"

#include <algorithm>

#include "battle/enemies/components/enemy_attack_component.h"
#include "battle/enemies/components/enemy_movement_component.h"
#include "battle/flow/effects/effect_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/time.h"
#include "engine/math/angles.h"
#include "engine/render/drawable.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "modes/guild/raid/guild_raid_assets.h"
#include "modes/guild/raid/guild_raid_pattern_controller.h"
#include "services/audio/audio_utils.h"
#include "services/camera/camera_shake_manager.h"

namespace cb {

// Each string spells a field that the header's FIELDS list names as well, so a renamed field has
// to change in both places.
REGISTER_COMPONENT(StellaBoss50101Controller, "_immunityVisualObjects", "_shieldVisual",
                   "_absorptionEnhancementEffect", "_projectileDetectionArea", "_fistPattern", "_axePattern",
                   "_handLeftPattern", "_handRightPattern", "_handAnimator", "_laserEventRelay",
                   "_laserFirePoint", "_fistExploVfx", "_axeExploVfx", "_axeDissolveVfx", "_axeImage");

namespace {
// Leaves the strike at least 0.05 of the time, so the division by its share stays bounded: 0.35 /
// 0.05 gives a speed of 7, a strike of about 0.14 s.
constexpr float kWindupTimeRatioCap = 0.95f;
// Shapes the eased-in strike; the eased-out motions pass it too, but ApplyEase does not read it
// for them.
constexpr float kStrikeEasePower = 2;
constexpr int kLaserTickMs = 1000;

// Lets callers pass an unset pattern straight on, as SetActiveSafe accepts the null node that
// comes back.
engine::Node* NodeOf(GuildRaidPatternController* pattern) { return pattern ? pattern->GetNode() : nullptr; }
}  // namespace

engine::Task<> StellaBoss50101Controller::InitializeBossAsync() {
    // The base goes first, so that what is switched off below stays off after its own setup.
    co_await GuildBossController::InitializeBossAsync();
    _effectManager = Managers::Find<EffectManager>();
    _cameraShakeManager = Managers::Find<CameraShakeManager>();
    // The relay of the laser's event stands beside the hands' animator unless one is set apart.
    if (!_laserEventRelay && _handAnimator)
        _laserEventRelay = engine::Ref<GuildRaidAnimationEventRelay>(
            _handAnimator->GetNode()->GetComponent<GuildRaidAnimationEventRelay>());
    // Moves the whole boss in the draw order; a boss without a sorting group keeps its own.
    if (auto* group = GetNode()->GetComponent<engine::SortingGroup>()) group->order = _sortingOrderOverride;
    if (engine::Node* fist = NodeOf(_fistPattern.Get())) {
        _fistRestLocalPos = fist->LocalPosition();
        // Taken once, before any turn mirrors the node. Each turn starts from this scale and not
        // from the node's current one; otherwise a second right-hand fist in a row would flip back
        // to the left-hand look.
        _fistBaseScale = fist->LocalScale();
    }
    if (engine::Node* axe = NodeOf(_axePattern.Get())) {
        _axeRestLocalPos = axe->LocalPosition();
        _axeBaseScale = axe->LocalScale();
    }
    // The effects may have been authored visible, and Impact can start one only by switching it
    // from off to on.
    for (engine::Node* vfx :
         {_fistExploVfx.Get(), _axeExploVfx.Get(), _axeDissolveVfx.Get(), _axeImage.Get()})
        SetActiveSafe(vfx, false);
    // The boss's own body takes no hits; the part that moves in a turn is made the target instead.
    SetColliderEnabled(false);
    // The qualified call picks the SetEnabled of EnemyComponentFlags, even where the component has
    // another function of that name.
    if (auto* movement = GetNode()->GetComponent<EnemyMovementComponent>())
        movement->EnemyComponentFlags::SetEnabled(false);
    if (auto* attack = GetNode()->GetComponent<EnemyAttackComponent>())
        attack->EnemyComponentFlags::SetEnabled(false);
    HideAllPatterns();
}

// Completes when the turn is over. A number that matches none of the three does nothing and
// returns at once, and the laser ignores the side.
engine::Task<> StellaBoss50101Controller::ExecutePatternAsync(int32_t pattern, bool isLeftSide) {
    const engine::CancelToken token = BossToken();
    if (pattern == PATTERN_FIST) co_await ExecuteFistAsync(isLeftSide, token);
    if (pattern == PATTERN_AXE) co_await ExecuteAxeAsync(isLeftSide, token);
    if (pattern == PATTERN_LASER) co_await ExecuteLaserAsync(token);
}

// ---- motion ----

float StellaBoss50101Controller::ApplyEase(float k, EEaseType ease, float power) {
    // Maps the time share k in 0..1 to a share of the path. At k = 0.5, EaseOut gives 0.75, EaseIn
    // gives 0.25 with power 2 and 0.125 with power 3. A power below 1 counts as 1, which is
    // linear, so EaseIn can never start fast.
    switch (ease) {
        case EEaseType::EaseOut:
            return 1 - (1 - k) * (1 - k);
        case EEaseType::EaseIn:
            return std::pow(k, std::max(power, 1.0f));
        case EEaseType::Linear:
            break;
    }
    return k;
}

StellaBoss50101Controller::Pose StellaBoss50101Controller::Between(const Pose& from, const Pose& to,
                                                                   float t) {
    // The angle is blended as a plain number, with no wrap to the shorter way round: 120 to 180 at
    // t = 0.45 gives 147. A t outside 0..1 would overshoot, so callers clamp it first.
    return {from.position + (to.position - from.position) * t, from.angle + (to.angle - from.angle) * t};
}

void StellaBoss50101Controller::ApplyLocalPose(engine::Node* node, const Pose& pose) {
    if (!node) return;
    node->SetLocalPosition(pose.position);
    // Poses hold degrees, while the node takes radians.
    node->SetLocalRotation(engine::RadiansOf(pose.angle));
}

// A motion lasts 1 / speed seconds of game time, and ends on its exact end pose.
engine::Task<> StellaBoss50101Controller::LerpLocalAsync(engine::Ref<engine::Node> node, Pose from, Pose to,
                                                         float speed, engine::CancelToken token,
                                                         EEaseType ease, float power) {
    // A speed of zero or less skips the loop and puts the node on its end pose at once, which also
    // avoids a loop that could not finish.
    if (speed > 0) {
        float progress = 0;
        while (progress < 1) {
            // A cancelled motion leaves the node where it stands, because the throw skips the
            // final pose; the Execute method puts the part back.
            token.ThrowIfCancelled();
            // Adds a share of the motion for each frame: at speed 0.35 and 0.02 s a frame that is
            // 0.007, so about 143 frames. The last step can pass 1, hence the clamp.
            progress += speed * engine::Time::Delta();
            const float k = std::clamp(progress, 0.0f, 1.0f);
            const float eased = std::clamp(ApplyEase(k, ease, power), 0.0f, 1.0f);
            ApplyLocalPose(node.Get(), Between(from, to, eased));
            co_await engine::NextFrame(token);
        }
    }
    ApplyLocalPose(node.Get(), to);
}

// Shared by the fist and the axe, and called once a turn, after the downward motion has ended. A
// strength of zero turns the shake off without touching the damage.
void StellaBoss50101Controller::Impact(engine::Ref<engine::Node> explosion) {
    ApplyBunkerDamage(_fistAxeFixedDamage);
    if (_fistAxeShakeStrength > 0 && _cameraShakeManager)
        _cameraShakeManager->Shake(_fistAxeShakeStrength, _fistAxeShakeDuration);
    SetActiveSafe(explosion.Get(), true);
}

// ---- the fist ----

engine::Task<> StellaBoss50101Controller::ExecuteFistAsync(bool isLeftSide, engine::CancelToken token) {
    // This raw pointer serves only up to the first await. The cleanup reads _fistPattern again,
    // since the part may have gone while the turn ran.
    GuildRaidPatternController* pattern = _fistPattern.Get();
    if (!pattern) co_return;
    engine::Ref<engine::Node> fist(pattern->GetNode());
    // The left start is the right one with x negated, -5.74 for 5.74, while both sides strike the
    // same end position.
    Pose start{{isLeftSide ? -_fistStartPos.x : _fistStartPos.x, _fistStartPos.y}, 0};
    Pose end{_fistEndPos, 0};
    engine::Vec2 scale = _fistBaseScale;
    // With the authored 60 and 60, the left fist turns from 60 to 0 degrees and the right one from
    // 120 to 180.
    if (isLeftSide) {
        start.angle = _fistStartZ;
        end.angle = _fistStartZ - _fistSwingAngle;
    } else {
        start.angle = _fistStartZ + _fistSwingAngle;
        end.angle = _fistStartZ + 2 * _fistSwingAngle;
        scale.y = -scale.y;  // the right-hand fist is the left one mirrored
    }
    fist->SetLocalScale(scale);
    // Scale and pose are set while the part is still hidden, so that it does not show for a moment
    // where the last turn left it.
    ApplyLocalPose(fist.Get(), start);
    SetPatternActive(pattern, true);
    pattern->ActivateAsPatternTarget(this);
    // The failure is kept and thrown again after the cleanup, so one block of cleanup serves a
    // finished, a failed and a cancelled turn, and the caller still learns of the failure.
    std::exception_ptr failure;
    try {
        co_await RunFistAsync(fist, start, end, token);
    } catch (...) {
        failure = std::current_exception();
    }
    EndPatternTarget(_fistPattern.Get());
    // Has to go off here: SetActiveSafe skips a node that is already active, so the next impact
    // would not start the explosion again.
    SetActiveSafe(_fistExploVfx.Get(), false);
    ApplyLocalPose(fist.Get(), start);
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> StellaBoss50101Controller::RunFistAsync(engine::Ref<engine::Node> fist, Pose start, Pose end,
                                                       engine::CancelToken token) {
    // With the authored values a turn takes about 2.86 s down, 3 s of hold and 2.86 s back, some
    // 8.7 s in all.
    co_await ExecuteFistDownStrikeAsync(fist, start, end, token);
    Impact(_fistExploVfx);
    co_await engine::DelayMs(engine::WholeMilliseconds(_fistHoldSeconds), token);
    co_await LerpLocalAsync(fist, end, start, _fistRecoverSpeed, token, EEaseType::EaseOut, kStrikeEasePower);
}

// The wind-up covers its share of the path in its share of the time, easing out; the strike eases in.
engine::Task<> StellaBoss50101Controller::ExecuteFistDownStrikeAsync(engine::Ref<engine::Node> fist,
                                                                     Pose start, Pose end,
                                                                     engine::CancelToken token) {
    // Example with a down speed of 0.35, a time ratio of 0.5 and a distance ratio of 0.45: the
    // wind-up runs at 0.7 for 1.43 s over 45% of the path, and the strike runs at 0.7 for 1.43 s
    // over the other 55%. Dividing the speed by each share keeps the sum at 1 / 0.35, about 2.86
    // s.
    const float timeShare = std::clamp(_fistWindupTimeRatio, 0.0f, kWindupTimeRatioCap);
    const float distanceShare = std::clamp(_fistWindupDistanceRatio, 0.0f, 1.0f);
    const Pose middle = Between(start, end, distanceShare);
    // With either share at zero no wind-up runs, and the strike sets out from the middle pose at
    // once.
    if (timeShare > 0 && distanceShare > 0)
        co_await LerpLocalAsync(fist, start, middle, _fistDownSpeed / timeShare, token, EEaseType::EaseOut,
                                kStrikeEasePower);
    const float strikeShare = 1 - timeShare;
    const float strikeSpeed = strikeShare > 0 ? _fistDownSpeed / strikeShare : _fistDownSpeed;
    co_await LerpLocalAsync(fist, middle, end, strikeSpeed, token, EEaseType::EaseIn, kStrikeEasePower);
}

// ---- the axe ----

engine::Task<> StellaBoss50101Controller::ExecuteAxeAsync(bool isLeftSide, engine::CancelToken token) {
    GuildRaidPatternController* pattern = _axePattern.Get();
    if (!pattern) co_return;
    engine::Ref<engine::Node> axe(pattern->GetNode());
    engine::Vec2 scale = _axeBaseScale;
    // Each side has authored positions of its own, so only the angles and the x scale are
    // mirrored: the right axe turns from 0 to 40 degrees, the left one from 0 to -40.
    Pose start{_axeRightStartPos, _axeStartZ};
    Pose end{_axeRightEndPos, _axeEndZ};
    if (isLeftSide) {
        start = {_axeLeftStartPos, -_axeStartZ};
        end = {_axeLeftEndPos, -_axeEndZ};
        scale.x = -scale.x;
    }
    axe->SetLocalScale(scale);
    ApplyLocalPose(axe.Get(), start);
    SetPatternActive(pattern, true);
    pattern->ActivateAsPatternTarget(this);
    // RunAxeAsync hides the image when the axe dissolves, so each turn has to bring it back.
    SetActiveSafe(_axeImage.Get(), true);
    std::exception_ptr failure;
    try {
        co_await RunAxeAsync(axe, start, end, token);
    } catch (...) {
        failure = std::current_exception();
    }
    EndPatternTarget(_axePattern.Get());
    // The turn may have stopped at any step, so all three go off whichever of them had been shown.
    for (engine::Node* vfx : {_axeImage.Get(), _axeExploVfx.Get(), _axeDissolveVfx.Get()})
        SetActiveSafe(vfx, false);
    ApplyLocalPose(axe.Get(), start);
    if (failure) std::rethrow_exception(failure);
}

engine::Task<> StellaBoss50101Controller::RunAxeAsync(engine::Ref<engine::Node> axe, Pose start, Pose end,
                                                      engine::CancelToken token) {
    // Unlike the fist, the axe falls in one eased motion: 1 / 0.55 is about 1.82 s, and at power 3
    // the first half of that time covers an eighth of the path.
    co_await LerpLocalAsync(axe, start, end, _axeDownSpeed, token, EEaseType::EaseIn, _axeDownEasePower);
    Impact(_axeExploVfx);
    co_await engine::DelayMs(engine::WholeMilliseconds(_axeHoldSeconds), token);
    // The image gives way to the dissolve effect, which gets _axeVanishSeconds to play before the
    // turn ends and hides the part.
    SetActiveSafe(_axeImage.Get(), false);
    SetActiveSafe(_axeDissolveVfx.Get(), true);
    co_await engine::DelayMs(engine::WholeMilliseconds(_axeVanishSeconds), token);
}

// ---- the laser ----

engine::Task<> StellaBoss50101Controller::ExecuteLaserAsync(engine::CancelToken token) {
    engine::Animator* animator = _handAnimator.Get();
    if (!animator) co_return;
    *_laserFire = engine::CancelSource::Linked(token);
    // Cleared, and the fire's cancel source renewed, before the event is connected, because
    // FireLaser reads both. The source is linked to the turn's token, so it stops with the turn,
    // yet it can also be cancelled alone.
    _laserFired = false;
    SetActiveSafe(animator->GetNode(), true);
    // Both hands become targets, but they are shown and hidden through the animator's node and not
    // one by one.
    for (GuildRaidPatternController* hand : {_handRightPattern.Get(), _handLeftPattern.Get()})
        if (hand) hand->ActivateAsPatternTarget(this);
    if (_laserEventRelay)
        _laserEventRelay->LaserFireStarted.Connect(this, &StellaBoss50101Controller::FireLaser);
    std::exception_ptr failure;
    try {
        co_await RunLaserAsync(token);
    } catch (...) {
        failure = std::current_exception();
    }
    // The damage loop was started without being awaited, so the end of the turn has to stop it
    // here.
    _laserFire->Cancel();
    StopLaserSfx();
    if (_cameraShakeManager) _cameraShakeManager->StopAllShakes();
    // Keeps a late animation event from firing the laser after its turn.
    if (_laserEventRelay) _laserEventRelay->LaserFireStarted.DisconnectOwner(this);
    for (GuildRaidPatternController* hand : {_handRightPattern.Get(), _handLeftPattern.Get()})
        if (hand) hand->DeactivateAsPatternTarget();
    if (_handAnimator) SetActiveSafe(_handAnimator->GetNode(), false);
    if (failure) std::rethrow_exception(failure);
}

// The laser lasts until the bunker falls; it fires at the hands' animation event, or at the
// fallback time when none comes.
engine::Task<> StellaBoss50101Controller::RunLaserAsync(engine::CancelToken token) {
    if (_handAnimator) _handAnimator->Play(_handAnimator->CurrentState(), 0);
    SpawnLaserVfx();
    // The fallback clock starts after this frame, so the frame in which the turn was set up does
    // not count towards it.
    co_await engine::NextFrame(token);
    float elapsed = 0;
    while (!token.IsCancelled() && IsBunkerAlive()) {
        if (!_laserFired && elapsed >= _laserFireStartFallbackSeconds) FireLaser();
        elapsed += engine::Time::Delta();
        co_await engine::NextFrame(token);
    }
}

// Reached from the animation event and from the fallback; the flag makes whichever comes second do
// nothing, so a turn has one damage loop and one start sound.
void StellaBoss50101Controller::FireLaser() {
    if (_laserFired) return;
    _laserFired = true;
    if (_laserShakeStrength > 0 && _cameraShakeManager)
        _cameraShakeManager->Shake(_laserShakeStrength, _laserShakeInterval);
    PlayLaserSfx();
    RunLaserDamageLoopAsync(_laserFire->Token()).Forget();
}

engine::Task<> StellaBoss50101Controller::RunLaserDamageLoopAsync(engine::CancelToken fireToken) {
    // The first tick lands as the laser fires and the next ones a second apart: with 500 a tick,
    // 1500 has been applied 2 s after the start.
    while (!fireToken.IsCancelled() && IsBunkerAlive()) {
        ApplyBunkerDamage(_laserFixedTickDamage);
        // Cancelling ends the loop through a false result instead of an exception, since nobody
        // awaits this task to catch one.
        if (!co_await engine::Quietly(engine::DelayMs(kLaserTickMs, fireToken))) co_return;
    }
}

void StellaBoss50101Controller::SpawnLaserVfx() {
    // The laser's picture is optional: without the manager or the fire point the turn still runs
    // and does its damage.
    if (!_effectManager || !_laserFirePoint) return;
    _effectManager
        ->PlayEffectAsync(EEffectType::VFX_Stella_Boss_Hand_Laser, _laserFirePoint->Position(),
                          _laserFirePoint)
        .Forget();
}

void StellaBoss50101Controller::PlayLaserSfx() {
    AudioUtils::PlaySFX(SFX_LASER_START, LASER_SFX_VOLUME).Forget();
    // Cleared before the loop is asked for; a request left from the last turn would stop the new
    // sound as soon as it came.
    _laserSfxStopRequested = false;
    PlayLaserLoopAsync().Forget();
}

engine::Task<> StellaBoss50101Controller::PlayLaserLoopAsync() {
    SfxHandle loop = co_await AudioUtils::PlaySFXLoop(SFX_LASER_LOOP, LASER_LOOP_SAFETY_DURATION, 1, 1);
    // The turn may end while the loop is still being started. StopLaserSfx then finds no handle to
    // stop, so the sound stops itself here.
    if (_laserSfxStopRequested) {
        loop.Stop();
        co_return;
    }
    _laserLoopAudioSource = loop;
}

void StellaBoss50101Controller::StopLaserSfx() {
    // Set before the early return, so that a loop still on its way sees the request.
    _laserSfxStopRequested = true;
    if (!_laserLoopAudioSource) return;
    FadeOutAndStopAsync(_laserLoopAudioSource).Forget();
    // The fade works on its own copy of the handle; emptying this one keeps a second call from
    // starting another fade.
    _laserLoopAudioSource = {};
}

// Real time: a paused or slowed game does not hold the loop on.
engine::Task<> StellaBoss50101Controller::FadeOutAndStopAsync(SfxHandle sound) {
    PooledAudioSource* source = sound.Get();
    // Falls in a straight line from the volume found here: from 0.9, after 0.1 s of 0.3 s, it is
    // 0.6.
    const float from = source ? source->Volume() : 0;
    float elapsed = 0;
    // The handle is tested on each pass, because the sound may end during the wait for a frame.
    while (sound && elapsed < LASER_SFX_FADE_OUT_SECONDS) {
        sound.Get()->SetVolume(from * (1 - elapsed / LASER_SFX_FADE_OUT_SECONDS));
        if (!co_await engine::Quietly(engine::NextFrame())) break;
        elapsed += engine::Time::UnscaledDelta();
    }
    // Reached after a full fade and after a broken wait alike, so the loop does not play on at a
    // low volume.
    sound.Stop();
}

// ---- parts ----

void StellaBoss50101Controller::HideAllPatterns() {
    SetPatternActive(_fistPattern.Get(), false);
    SetPatternActive(_axePattern.Get(), false);
    if (_handAnimator) SetActiveSafe(_handAnimator->GetNode(), false);
}

void StellaBoss50101Controller::SetPatternActive(GuildRaidPatternController* pattern, bool active) {
    SetActiveSafe(NodeOf(pattern), active);
}

void StellaBoss50101Controller::SetActiveSafe(engine::Node* node, bool active) {
    // A null node is ignored, and one already in the wanted state is left alone. The test reads
    // the node's own flag, so a hidden parent does not matter.
    if (node && node->ActiveSelf() != active) node->SetActive(active);
}

void StellaBoss50101Controller::EndPatternTarget(GuildRaidPatternController* pattern) {
    if (!pattern) return;
    // The part stops being the target before it is hidden.
    pattern->DeactivateAsPatternTarget();
    SetPatternActive(pattern, false);
}

}  // namespace cb
