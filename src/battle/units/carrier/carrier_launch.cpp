// The Carrier's attack: the launch sequence, what each drone is given, the drones' reports, the
// targets, the per-frame upkeep and the clean-up, and the chip follow-up attacks.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/data/skin_rows.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/values/numeric.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/skins/skin_manager.h"
#include "meta/skins/unit_skin_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

// Runs the Carrier's attack as a coroutine: it winds up, picks a target, then sends pooled drones
// out one by one with the Carrier's current upgrades. The main swarm lives in _activeInterceptors,
// and its last reported return starts the cooldown; split drones live in _splitInterceptors and
// leave the cooldown alone. An attack that ends without a drone, or a swarm that is cleaned up,
// goes through ReturnToReady instead and costs no cooldown. The per-frame update prunes both
// lists, so a drone that never reports home cannot block the next attack.
constexpr const char* kAttackSound = "CarrierAttack";
constexpr int kExtraAttackWaitMs = 500;
constexpr float kChanceRollMax = 100;

}  // namespace

// ---- the launch sequence ----

engine::Task<> CarrierController::LaunchInterceptors() {
    // This local lives in the coroutine frame, so its scope spans the waits below and ends on each
    // co_return. UpdateUnitSpecific checks _launchesInFlight because the drone list can be empty
    // while a launch is still running.
    LaunchingScope launching(this);
    std::vector<EnemyRef> targets = GetTargetsInRange();
    if (targets.empty()) {
        ReturnToReady();
        co_return;
    }
    SetAnimationState("Attack");
    co_await engine::DelayMs(kLaunchWindUpMs);
    // The Carrier may be gone after any wait, so IsGone is asked after each co_await before a
    // member is touched again.
    if (IsGone()) co_return;

    // The skin bonus is taken after the wind-up, so an attack that found no target does not
    // advance its counter. The extra drones are cleared as soon as they are read; those earned
    // while this swarm is leaving count for the next launch.
    const int32_t launches = TakeSkinBonus() + _currentInterceptorCount + _additionalInterceptors;
    _additionalInterceptors = 0;
    // Enemies may have died or left during the wind-up, so the list is read again. If it is now
    // empty, both pickers return null and the loop below looks once more before it gives up.
    targets = GetTargetsInRange();
    BaseEnemyController* first = nullptr;
    if (isChestBodyAttackActive) first = GetChestBodyTarget(targets);
    if (!first) first = GetNearestTarget(targets);
    LifeRef<BaseEnemyController> firstTarget(first);
    AudioUtils::RequestPlaySFX(kAttackSound, 1, 1);
    // An earlier swarm can still be flying when a chip attack launches, so success is measured
    // against this count and not against an empty list.
    const size_t before = _activeInterceptors.size();

    for (int32_t i = 0; i < launches; ++i) {
        BaseEnemyController* target = firstTarget.Get();
        // The drones share one target until it is destroyed, dies or no longer matches the
        // Carrier's side; then the nearest enemy replaces it for the drones still to come. The
        // LifeRef is read again in each round because the enemy can vanish during the spacing
        // wait.
        if (!target || !target->IsAlive() || target->IsOpponent != IsOpponent) {
            targets = GetTargetsInRange();
            if (targets.empty()) break;
            firstTarget = LifeRef<BaseEnemyController>(GetNearestTarget(targets));
        }
        const float angle = engine::Random::Global().Range(-kLaunchAngleLimit, kLaunchAngleLimit);
        // The stage is determined per drone, so drones of one swarm can start at different stages.
        LaunchInterceptor(firstTarget.Get(), angle, DetermineInitialStage());
        // There is no wait after the last drone: three launches have two pauses.
        if (i < launches - 1) {
            // Real time: the drones leave one after another at any game speed.
            co_await engine::RealDelayMs(kLaunchSpacingMs);
            if (IsGone()) co_return;
        }
    }
    // If the range emptied during the wind-up, the loop breaks before its first drone, the size is
    // unchanged and the Carrier is freed here.
    if (_activeInterceptors.size() == before) ReturnToReady();

    co_await engine::DelayMs(kIdleAfterLaunchMs);
    if (IsGone()) co_return;
    SetAnimationState("Idle");
    TryTriggerAdditionalAttacks();
}

// No swarm left the Carrier: it is ready again at once, without a new cooldown.
void CarrierController::ReturnToReady() {
    _interceptorsDeployed = false;
    RefreshMechaDroneKillBoostMultiplier();
    CurrentState = EUnitState::Idle;
}

// Counts launches and pays the bonus on every kSkinBonusEvery-th one. If that were 4, three calls
// would return 0 and the fourth the sum of the equipped skills' effect values, after which the
// count starts over. Without such a skill the counter stands still.
int32_t CarrierController::TakeSkinBonus() {
    auto skins = Managers::Find<SkinManager>();
    if (!skins) return 0;
    const std::vector<EquippedSkinSkill> skills = skins->GetEquippedSkillsByCategoryForUnit(
        EUnitType::Carrier, ESkinSkillCategoryType::MultiAttackEveryFourth);
    if (skills.empty()) return 0;
    if (++_interceptorSpawnCounter < kSkinBonusEvery) return 0;
    _interceptorSpawnCounter = 0;
    int32_t bonus = 0;
    for (const EquippedSkinSkill& entry : skills)
        if (entry.skill) bonus += engine::SaturatingCast<int32_t>(entry.skill->GetEffectValue());
    return bonus;
}

// An odd _launchCount gives stage 1 whatever the upgrades. On an even one the stage 3 roll comes
// first and, if it fails, stage 2 is the fallback where it is enabled. With a chance of 0.25,
// about a quarter of those drones start at stage 3.
int32_t CarrierController::DetermineInitialStage() {
    if (_launchCount % 2 == 1) return 1;
    if (_stage3PeriodicLaunch && engine::Random::Global().Range(0.0f, 1.0f) < _stage3LaunchChance) return 3;
    return _stage2PeriodicLaunch ? 2 : 1;
}

// Without carrier data the range is 0, and the ultra energy factor leaves it at 0.
float CarrierController::DroneRange() const {
    const float range = _carrierData ? _carrierData->droneRange : 0;
    return IsUltraEnergyMode ? range * kUltraEnergyRangeFactor : range;
}

// Returns null without a template, a pool manager, a pool or a free drone, so callers must check.
// The drone starts at the Carrier's position; OnInterceptorSplit moves it afterwards.
InterceptorController* CarrierController::TakeDrone() {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_interceptorTemplate || !pools) return nullptr;
    ObjectPool<InterceptorController>* pool =
        pools->GetPool(_interceptorTemplate.Get(), kDronePoolCapacity, kDronePoolMax);
    InterceptorController* drone = pool ? pool->Get() : nullptr;
    if (drone) drone->GetNode()->SetPosition(GetNode()->Position());
    return drone;
}

// The skin's looks and the ultra energy glow, which every drone of the Carrier's own wears.
void CarrierController::DressDrone(InterceptorController* drone) {
    if (const SubObjectSkinResource* skin = _cachedInterceptorSkinResource)
        drone->SetSkinSprites(skin->_stage1Sprite, skin->_stage2Sprite, skin->_stage3Sprite);
    if (IsUltraEnergyMode) drone->EnableUltraEnergyEffect();
}

void CarrierController::LaunchInterceptor(BaseEnemyController* target, float launchAngle,
                                          int32_t initialStage) {
    // GetNearestTarget can fall back to an enemy that is null or dead, so the target is checked
    // here before a drone is taken from the pool.
    if (!target || !target->IsAlive()) return;
    InterceptorController* drone = TakeDrone();
    if (!drone) return;
    drone->Initialize(this, target, _currentInterceptorAttacks, _additionalProjectiles, _currentDroneSpeed,
                      launchAngle, UnitRace(), DroneRange(), _currentDroneCooldown,
                      GetPriorityTargetSetting());
    DressDrone(drone);
    drone->SetInitialStage(initialStage);
    // The first two arguments switch the pulse for the first and the last attack. With just the
    // last one enabled the call is SetPulseWave(false, true, ...); with neither, no call is made.
    if (_pulseWaveOnFirstAttack)
        drone->SetPulseWave(true, _pulseWaveOnLastAttack, _currentPulseRadius, _pulseSlowEffectEnabled);
    else if (_pulseWaveOnLastAttack)
        drone->SetPulseWave(false, true, _currentPulseRadius, _pulseSlowEffectEnabled);
    // One positive threshold is enough to pass both on, so SetEvolution can receive a zero for the
    // other stage.
    if (_evolveToStage2After > 0 || _evolveToStage3After > 0)
        drone->SetEvolution(_evolveToStage2After, _evolveToStage3After);
    if (_splitOnKillEnabled) drone->SetSplitOnKill(_splitTargetStage);
    if (_damageStackEnabled) drone->SetDamageStackOnAttack(_damageStackPerAttack);
    if (isChestBodyAttackActive && dynamic_cast<SnakeBody*>(target))
        drone->SetAttackChestBodyPriority(chestBodyDamageMultiplier);
    // From here on the drone belongs to the swarm, and the cooldown waits until it has left this
    // list.
    _activeInterceptors.emplace_back(drone);
}

// Sends the relic's drones with their own attack count, interval, bullet scale and damage
// percentage. They join _activeInterceptors, so the cooldown waits for them as well.
void CarrierController::LaunchSpecialInterceptors(BaseEnemyController* target) {
    auto pools = Managers::Find<ObjectPoolManager>();
    if (!_interceptorTemplate || !pools || _relicSpecialInterceptorCount < 1) return;
    const int32_t count = _relicSpecialInterceptorCount;
    for (int32_t i = 0; i < count; ++i) {
        InterceptorController* drone = TakeDrone();
        if (!drone) continue;
        // A single drone flies straight at angle 0; a pair splits to -kRelicFanAngle and
        // +kRelicFanAngle.
        const float angle = count == 1 ? 0 : (i == 0 ? -kRelicFanAngle : kRelicFanAngle);
        drone->Initialize(this, target, _relicSpecialInterceptorAttackCount, _additionalProjectiles,
                          _currentDroneSpeed, angle, UnitRace(), DroneRange(), _currentDroneCooldown,
                          GetPriorityTargetSetting());
        drone->SetSpecialInterceptorMode(_relicSpecialBulletScale, _relicSpecialDamagePercent,
                                         _relicSpecialInterceptorAttackInterval);
        _activeInterceptors.emplace_back(drone);
    }
}

// ---- what the drones report ----

void CarrierController::OnInterceptorReturned(InterceptorController* interceptor) {
    // Each reported return may earn one more drone for the next launch, up to
    // MAX_ADDITIONAL_INTERCEPTORS.
    if (_addInterceptorOnReturn && engine::Random::Global().Range(0.0f, 1.0f) < _returnAddChance)
        _additionalInterceptors = std::min(_additionalInterceptors + 1, MAX_ADDITIONAL_INTERCEPTORS);
    std::erase_if(_activeInterceptors, [interceptor](const LifeRef<InterceptorController>& drone) {
        return drone.Is(interceptor);
    });
    // _interceptorsDeployed is cleared when the cooldown is applied, so a further report with an
    // empty list does not restart it.
    if (_interceptorsDeployed && _activeInterceptors.empty()) ApplyCooldownAfterAllInterceptorsReturn();
}

// The last drone of the swarm is home: the cooldown starts now, less any reduction held for it.
void CarrierController::ApplyCooldownAfterAllInterceptorsReturn() {
    _interceptorsDeployed = false;
    RefreshMechaDroneKillBoostMultiplier();
    CurrentState = EUnitState::Idle;
    // Moving the return time back shortens the wait: at time 100 with a reduction of 3 held, the
    // cooldown counts from 97. The reduction is then cleared so that it is spent once.
    _lastInterceptorReturnTime = Now() - _pendingCooldownReduction;
    _pendingCooldownReduction = 0;
}

// Split drones neither roll for an extra drone nor start the cooldown when they return.
void CarrierController::OnSplitInterceptorReturned(InterceptorController* splitInterceptor) {
    std::erase_if(_splitInterceptors, [splitInterceptor](const LifeRef<InterceptorController>& drone) {
        return drone.Is(splitInterceptor);
    });
}

// A split drone is born where the kill was and flies its formation from there.
void CarrierController::OnInterceptorSplit(InterceptorController*, engine::Vec2 splitPosition) {
    InterceptorController* drone = TakeDrone();
    if (!drone) return;
    // The split drone starts without a target and at angle 0.
    drone->Initialize(this, nullptr, _currentInterceptorAttacks, _additionalProjectiles, _currentDroneSpeed,
                      0, UnitRace(), DroneRange(), _currentDroneCooldown, GetPriorityTargetSetting());
    drone->GetNode()->SetPosition(splitPosition);
    // The trails are reset after the move, or they could draw a streak from the Carrier to the
    // place of the kill.
    drone->ResetTrails();
    DressDrone(drone);
    drone->SetInitialStage(_splitTargetStage);
    drone->SetAsSplitInterceptor();
    if (_damageStackEnabled) drone->SetDamageStackOnAttack(_damageStackPerAttack);
    _splitInterceptors.emplace_back(drone);
    drone->PlaySplitEffect();
}

void CarrierController::OnInterceptorAttack(engine::Vec2 attackPosition) {
    if (!_wrathLightningOnAttackEnabled) return;
    // This chance is a percentage, unlike the 0 to 1 chances elsewhere in the file: at 30, rolls
    // above 30 end here and about three attacks in ten call the lightning.
    if (engine::Random::Global().Range(0.0f, kChanceRollMax) > _wrathLightningAttackChance) return;
    if (auto* thor = unit_pattern::PartnerOnSide<ThorController>(IsOpponent))
        thor->CreateWrathLightningAtPosition(attackPosition);
}

// ---- targets ----

std::vector<UnitController::EnemyRef> CarrierController::GetTargetsInRange() {
    if (!GetDetectionManager()) return {};
    return GetEnemiesInRangeFieldAware(BaseRange, CanDetectStealth());
}

// Nearest means nearest to the base, not to the Carrier. Without an active base the first entry of
// the list is taken.
BaseEnemyController* CarrierController::GetNearestTarget(const std::vector<EnemyRef>& targets) {
    if (targets.empty()) return nullptr;
    BaseSystemManager* bases = GetBaseSystemManager();
    if (!bases || !bases->IsBaseActive()) return targets.front().Get();
    const engine::Vec2 base = bases->BasePosition();
    BaseEnemyController* best = nullptr;
    float bestDistance = 0;
    for (const EnemyRef& ref : targets) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive() || enemy->IsStealthed()) continue;
        const float d = (enemy->Position() - base).Length();
        if (!best || d < bestDistance) {
            best = enemy;
            bestDistance = d;
        }
    }
    // If each enemy was dead, stealthed or gone, the first entry is returned unchecked, so callers
    // must still test for null and for life.
    return best ? best : targets.front().Get();
}

// Picks the living, visible snake body of a special type with the lowest health; a tie keeps the
// earlier one. Null means there is none, and the launch then uses the nearest target.
BaseEnemyController* CarrierController::GetChestBodyTarget(const std::vector<EnemyRef>& targets) {
    BaseEnemyController* best = nullptr;
    for (const EnemyRef& ref : targets) {
        auto* body = dynamic_cast<SnakeBody*>(ref.Get());
        if (!body || body->BodyType() == ESnakeBodyType::Normal || !body->IsAlive() || body->IsStealthed())
            continue;
        if (!best || body->CurrentHealth < best->CurrentHealth) best = body;
    }
    return best;
}

// ---- upkeep and clean-up ----

// Drones whose objects were destroyed leave the lists. So do drones that the battle switched off
// with every pooled object (a stage cleared, a game over that a revive takes back): they never
// come home, and a swarm waiting for them would hold the Carrier for the rest of the battle. They
// go back to their pool, and a swarm left without drones ends as a force clean-up ends it.
void CarrierController::PruneDestroyed(std::vector<LifeRef<InterceptorController>>& list) {
    std::erase_if(list, [](const LifeRef<InterceptorController>& ref) {
        InterceptorController* drone = ref.Get();
        if (!drone) return true;
        // This test comes before the activity test, so a drone already back in its pool is dropped
        // without a second clean-up.
        if (drone->IsReturnedToPool()) return true;
        if (drone->GetNode()->ActiveInHierarchy()) return false;
        drone->ForceCleanup();
        return true;
    });
}

void CarrierController::UpdateUnitSpecific() {
    PruneDestroyed(_activeInterceptors);
    PruneDestroyed(_splitInterceptors);
    // Without the in-flight test, a launch still winding up or between two drones could be ended
    // here, because its list may be empty at that moment.
    if (_interceptorsDeployed && _activeInterceptors.empty() && _launchesInFlight == 0) ReturnToReady();
}

void CarrierController::ForceCleanupAllInterceptors() {
    for (auto* list : {&_activeInterceptors, &_splitInterceptors}) {
        // The loop walks a copy, so it stays valid even if a clean-up leads to an erase from the
        // member list.
        const std::vector<LifeRef<InterceptorController>> drones = *list;
        for (auto it = drones.rbegin(); it != drones.rend(); ++it)
            if (InterceptorController* drone = it->Get()) drone->ForceCleanup();
        list->clear();
    }
    if (_interceptorsDeployed) ReturnToReady();
}

// ---- chip follow-up attacks ----

void CarrierController::TryTriggerAdditionalAttacks() {
    // Forget lets the follow-ups run on their own, so the launch that triggered them finishes
    // without waiting.
    unit_pattern::RunChipExtraAttacks(
        engine::Ref<CarrierController>(this),
        {{EChipEffectType::AdditionalAttackOnAttack, kExtraAttackWaitMs, kExtraAttackSpacingMs}})
        .Forget();
}

// The nearest target only has to stand; the launch then picks its own first target.
bool CarrierController::PerformChipExtraAttack() {
    // Neither the cooldown nor CurrentState is tested, so a chip launch can overlap a swarm that
    // is still out. True means that a launch was started, not that a drone has left.
    BaseEnemyController* nearest = GetNearestTarget(GetTargetsInRange());
    if (!nearest || !nearest->IsAlive()) return false;
    LaunchInterceptors().Forget();
    return true;
}

}  // namespace cb
