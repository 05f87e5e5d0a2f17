/*
 * Runs the bunker's learned skills in battle: it lays traps, sends a timed wave against the living
 * enemies, and strikes nearby enemies when one touches the bunker. Skill state and values come
 * from the skill manager, which TakeServices fetches on the first of Start or SetupBunkerTraps;
 * until then the wave and the contact burst do nothing. The wave and the burst have separate
 * cooldowns but use the same damage percent and the same damage-over-time coroutine. That
 * coroutine outlives the call that starts it, so it holds enemies by handle and spawn version and
 * stops with the component.
 */
#include "battle/bunker/bunker_skill_controller.h"

#include <cmath>
#include <string_view>

#include "battle/bunker/base_controller.h"
#include "battle/bunker/bunker_links.h"
#include "battle/bunker/bunker_spawning.h"
#include "battle/bunker/bunker_trap_component.h"
#include "battle/bunker/progress/bunker_skill_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/i_snake_node.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/pools/prefab_library.h"
#include "battle/flow/stage/stage_manager.h"
#include "battle/mode/battle_modes.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/math/angles.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BunkerSkillController);

namespace {

// Before the bunker, fanning out from the middle.
constexpr BunkerSkillController::TrapPlace kFrontPlaces[BunkerSkillController::TRAP_COUNT] = {
    {{-2.51f, 0.88f}, 25},
    {{-1.36f, 1.26f}, 15},
    {{0, 1.4f}, 0},
    {{1.36f, 1.26f}, -15},
    {{2.51f, 0.88f}, -25}};
// A full turn divided by the five traps; it has to change together with TRAP_COUNT or the ring no
// longer closes evenly.
constexpr float kRingStepDegrees = 72;
// The fields that name a trap's zone (BunkerTrapComponent) and the zone's look (TrapAreaDamageComponent).
constexpr std::string_view kTrapZoneField = "_areaDamagePrefab";
constexpr std::string_view kTrapZoneLookField = "_areaEffectPrefab";
}  // namespace

// The index must lie from 0 to TRAP_COUNT - 1, since the front table is read without a range
// check. The offset is relative to the bunker and the rotation is in degrees, which
// SetupBunkerTraps converts to radians.
BunkerSkillController::TrapPlace BunkerSkillController::GetTrapPlace(int32_t index, bool is360Mode) {
    if (!is360Mode) return kFrontPlaces[index];
    // A regular pentagon around the bunker with the first trap straight above it.
    const float angle = 90.0f - kRingStepDegrees * static_cast<float>(index);
    // Index 0 gives 90 degrees, so offset (0, 1.7) and no turn. Index 1 gives 18 degrees, so an
    // offset of about (1.62, 0.53) and a turn of -72, which points the trap outward from the
    // bunker.
    return {{CIRCULAR_TRAP_RADIUS * std::cos(angle * engine::kRadiansPerDegree),
             CIRCULAR_TRAP_RADIUS * std::sin(angle * engine::kRadiansPerDegree)},
            angle - 90.0f};
}

void BunkerSkillController::Awake() {
    _baseController = engine::Ref<BaseController>(GetNode()->GetComponent<BaseController>());
}

void BunkerSkillController::Start() { TakeServices(); }

// The trap layout may be asked for before the first frame of this component, so the services are
// taken on whichever comes first. The wave's look is only the template of the copies a wave shows:
// it is switched off before it draws, also where no wave comes (the Ark mode, a missing service).
void BunkerSkillController::TakeServices() {
    if (_waveEffectInstance && _waveEffectInstance->ActiveSelf()) _waveEffectInstance->SetActive(false);
    if (_servicesTaken || BattleModes::IsOn(GameModeType::Ark)) return;
    // The flag below is set only when both services were found, so a call that fails here is
    // simply tried again by the next caller.
    _bunkerSkillManager = Managers::Find<BunkerSkillManager>();
    if (!_bunkerSkillManager) return;
    _stageManager = Managers::Find<StageManager>();
    if (!_stageManager) return;
    _servicesTaken = true;
}

void BunkerSkillController::OnEnable() {
    EventManager::Subscribe(GameEventType::BunkerShotWave, this, &BunkerSkillController::HandleShotWave);
}

void BunkerSkillController::OnDisable() {
    EventManager::Unsubscribe(GameEventType::BunkerShotWave, this, &BunkerSkillController::HandleShotWave);
}

void BunkerSkillController::OnDestroy() {
    EventManager::Unsubscribe(GameEventType::BunkerShotWave, this, &BunkerSkillController::HandleShotWave);
    // The traps are held in this list and removed with the component; a null handle is a trap that
    // is already gone.
    for (const auto& trap : _activeBunkerTraps)
        if (trap) trap->Destroy();
    _activeBunkerTraps.clear();
}

void BunkerSkillController::HandleShotWave() {
    if (_baseController) _baseController->TriggerBunkerWaves(1);
}

bool BunkerSkillController::Is360Mode() const {
    return _stageManager && _stageManager->Is360AttackModeEnabled;
}

// The default stands in only for a missing manager, not for a skill that is still locked, so
// callers check the unlock themselves. The value is a percentage: 500 means five times the base.
float BunkerSkillController::GetBunkerTrapDamagePercent() const {
    return _bunkerSkillManager ? _bunkerSkillManager->GetSkillEffectValue(EBunkerSkillType::BunkerTrap)
                               : kDefaultTrapDamagePercent;
}
float BunkerSkillController::GetBarrierDamagePercent() const {
    return _bunkerSkillManager ? _bunkerSkillManager->GetSkillEffectValue(EBunkerSkillType::BarrierDamage)
                               : kDefaultBarrierDamagePercent;
}
float BunkerSkillController::GetCrippleBarrierDuration() const {
    return _bunkerSkillManager ? _bunkerSkillManager->GetSkillEffectValue(EBunkerSkillType::CrippleBarrier)
                               : kDefaultCrippleDuration;
}

// ---- traps ----

void BunkerSkillController::SetupBunkerTraps() {
    // May be called repeatedly. The first call creates the traps; later calls move the surviving
    // ones to the bunker's current position and layout and give them the current damage percent.
    TakeServices();
    if (!_bunkerSkillManager || !_bunkerSkillManager->IsSkillUnlocked(EBunkerSkillType::BunkerTrap)) return;
    if (_bunkerTrapPrefab.empty() || !_baseController) return;
    const bool ring = Is360Mode();
    const engine::Vec2 origin = _baseController->Position();
    const float damagePercent = GetBunkerTrapDamagePercent();
    for (int32_t index = 0; index < TRAP_COUNT; ++index) {
        const TrapPlace place = GetTrapPlace(index, ring);
        const auto slot = static_cast<size_t>(index);
        engine::Node* trap = nullptr;
        if (slot < _activeBunkerTraps.size()) {
            // An exploded trap stays gone for the rest of the battle.
            trap = _activeBunkerTraps[slot].Get();
            if (!trap) continue;
        } else {
            const engine::Vec2 at = origin + place.offset;
            trap = PrefabLibrary::Instantiate(_bunkerTrapPrefab, at.x, at.y, true);
            if (!trap) continue;
            _activeBunkerTraps.emplace_back(trap);
        }
        // Repeats the position given at creation because a trap from an earlier call has to follow
        // the bunker or a changed layout.
        trap->SetPosition(origin + place.offset);
        trap->SetRotation(place.rotation * engine::kRadiansPerDegree);
        if (!trap->ActiveSelf()) trap->SetActive(true);
        if (auto* component = trap->GetComponent<BunkerTrapComponent>())
            component->SetDamagePercent(damagePercent);
    }
}

void BunkerSkillController::PrepareTrapZonePictures() {
    // As the traps are laid (SetupBunkerTraps), without taking the services early.
    auto skills = BattleModes::IsOn(GameModeType::Ark) ? nullptr : Managers::Find<BunkerSkillManager>();
    // Both skills are needed: without the first no trap is laid, and without the second a blown
    // trap leaves no zone to draw.
    if (!skills || !skills->IsSkillUnlocked(EBunkerSkillType::BunkerTrap) ||
        !skills->IsSkillUnlocked(EBunkerSkillType::TrapAreaDamage) || _bunkerTrapPrefab.empty())
        return;
    // The trap names its zone, and the zone its look, on their templates' components.
    const std::string zone = PrefabLibrary::RootAttribute(_bunkerTrapPrefab, kTrapZoneField);
    const std::string look = PrefabLibrary::RootAttribute(zone, kTrapZoneLookField);
    // The look joins its zone keeping its own scale, which its root does not set.
    if (!look.empty()) PrefabLibrary::PreparePictures(look, {1, 1}, PrefabLibrary::Ahead::OffPagesWithBands);
}

void BunkerSkillController::OnBunkerUpgradeLevelChanged(int32_t) {
    // The list keeps the empty handles of exploded traps, so it is empty only while none was ever
    // laid. An upgrade therefore lays the first set but never brings back blown traps.
    if (_activeBunkerTraps.empty()) SetupBunkerTraps();
}

// ---- the barrier wave ----

void BunkerSkillController::Update() {
    // Counts down even while the skill is locked. It starts at a full WAVE_COOLDOWN, so a skill
    // learned after 25 seconds fires 15 seconds later, and one learned after 60 seconds fires on
    // the next update.
    if (_waveCooldownRemaining > 0) _waveCooldownRemaining -= engine::Time::Delta();
    UpdateBarrierWave();
}

void BunkerSkillController::UpdateBarrierWave() {
    if (!_bunkerSkillManager || !_bunkerSkillManager->IsSkillUnlocked(EBunkerSkillType::BarrierDamage))
        return;
    if (_waveCooldownRemaining > 0) return;
    // The cooldown restarts from the full value, so the overshoot of a long frame is not carried
    // over. It is spent before the wave runs, even if FireBarrierWave finds nothing it can do.
    _waveCooldownRemaining = WAVE_COOLDOWN;
    ShowWaveEffect();
    FireBarrierWave();
}

void BunkerSkillController::FireBarrierWave() {
    auto enemies = Managers::Find<EnemyManager>();
    // Leaving here also skips the BunkerWaveFired event. With both services present the event is
    // sent even when no enemy was hit.
    if (!enemies || !BunkerLinks::HasDamageCalculator()) return;
    const float percent = GetBarrierDamagePercent();
    const float attack = BunkerLinks::BaseAttackPower();
    const bool cripple =
        _bunkerSkillManager && _bunkerSkillManager->IsSkillUnlocked(EBunkerSkillType::CrippleBarrier);
    const float crippleSeconds = GetCrippleBarrierDuration();
    // The strikes kill and spawn while the list is walked, so walk a copy of handles.
    enemies->GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
    const auto targets = _aliveEnemiesBuffer;
    for (const auto& enemy : targets) {
        if (!enemy || !enemy->IsAlive()) continue;
        if (auto* node = dynamic_cast<ISnakeNode*>(enemy.Get()); node && node->CurrentPositionT() < kOffPathT)
            continue;
        // With 300 percent and an attack power of 50 each enemy takes 150.
        enemy->TakeDamage(percent / 100.0f * attack, EUnitRaceType::None, false, EUnitType::Bunker,
                          engine::Vec2{});
        // The strike may have killed the enemy or removed it, so it is tested again. The spawn
        // version is read now, while this is surely the enemy that was hit.
        if (cripple && enemy && enemy->IsAlive())
            DamageOverTimeAsync(enemy, enemy->SpawnVersion(), crippleSeconds, BunkerLinks::BaseAttackPower(),
                                true)
                .Forget();
    }
    EventManager::Dispatch(GameEventType::BunkerWaveFired);
}

engine::Task<> BunkerSkillController::DamageOverTimeAsync(engine::Ref<BaseEnemyController> enemy,
                                                          uint32_t spawnVersion, float duration,
                                                          float damagePerTick, bool withVulnerable) {
    if (withVulnerable && enemy)
        enemy->ApplyDebuff(EDebuffType::Vulnerable, 1, 1, 0, {}, kVulnerableSeconds, 1);
    // Ties each wait to this component, so no tick lands after the bunker's skills are destroyed.
    const engine::CancelToken token = DestroyToken();
    // One tick per started second, the first after one second: a duration of 5 gives five ticks
    // and 2.5 gives three. A duration of 0 or less gives none, though the vulnerability above is
    // still applied.
    for (float remaining = duration; remaining > 0; remaining -= 1) {
        co_await engine::Delay(1.0, token);
        // A pooled enemy that died and came back is another enemy.
        if (!enemy || enemy->SpawnVersion() != spawnVersion || !enemy->IsAlive() || enemy->IsInPool())
            co_return;
        if (!enemy->GetNode() || !enemy->GetNode()->ActiveInHierarchy()) co_return;
        enemy->TakeDamage(damagePerTick, EUnitRaceType::None, false, EUnitType::Bunker, engine::Vec2{});
    }
}

void BunkerSkillController::ShowWaveEffect() {
    if (!_waveEffectInstance || !_baseController) return;
    // Each wave gets its own copy, which ReleaseWaveEffectAsync removes, so the template stays
    // switched off and can be cloned again.
    engine::Node* copy = _waveEffectInstance->Clone(nullptr);
    if (!copy) return;
    const engine::Vec2 bunker = _baseController->Position();
    // In the 360-degree mode the look sits at the origin. Otherwise it starts below the bunker: a
    // bunker at y = 2 puts it at y = -8.
    copy->SetPosition(Is360Mode() ? engine::Vec2{} : engine::Vec2{bunker.x, bunker.y - kWaveEffectDepth});
    copy->SetRotation(0);
    copy->SetActive(true);
    ReleaseWaveEffectAsync(engine::Ref<engine::Node>(copy)).Forget();
}

engine::Task<> BunkerSkillController::ReleaseWaveEffectAsync(engine::Ref<engine::Node> copy) {
    // A cancelled wait ends in an exception; swallowing it lets the copy be destroyed on that path
    // too instead of staying in the scene.
    try {
        co_await engine::Delay(kWaveEffectSeconds, DestroyToken());
    } catch (...) {
    }
    if (copy) copy->Destroy();
}

// ---- the contact burst ----

void BunkerSkillController::UpdateBarrierCooldown(float deltaTime) {
    // Update counts only the wave's cooldown. This one moves by the time the caller passes in, and
    // without these calls the contact burst would fire only once.
    if (_barrierCooldownRemaining > 0) _barrierCooldownRemaining -= deltaTime;
}

void BunkerSkillController::OnEnemyContactWithBase(BaseEnemyController* enemy) {
    if (!enemy || !enemy->IsAlive() || !_bunkerSkillManager) return;
    if (!_bunkerSkillManager->IsSkillUnlocked(EBunkerSkillType::BarrierDamage) ||
        _barrierCooldownRemaining > 0)
        return;
    // Set before the services are checked, so a contact uses up the cooldown and restarts the look
    // even when no damage follows.
    _barrierCooldownRemaining = BARRIER_COOLDOWN;
    if (_barrierEffectInstance) RestartLook(_barrierEffectInstance.Get());
    auto detection = Managers::Find<DetectionManager>();
    if (!detection || !_baseController || !BunkerLinks::HasDamageCalculator()) return;
    const engine::Vec2 bunker = _baseController->Position();
    // The circle is centred 4 below the bunker with a radius of 6, so it reaches from 10 below the
    // bunker to 2 above it. The enemy that made contact is hit only if the search returns it.
    const auto targets = detection->GetEnemiesInRangeFromPosition({bunker.x, bunker.y - kContactBurstDepth},
                                                                  kContactBurstRange, true, false);
    const float damage = GetBarrierDamagePercent() / 100.0f * BunkerLinks::BaseAttackPower();
    const bool cripple = _bunkerSkillManager->IsSkillUnlocked(EBunkerSkillType::CrippleBarrier);
    for (const auto& target : targets) {
        if (!target || !target->IsAlive()) continue;
        target->TakeDamage(damage, EUnitRaceType::None, false, EUnitType::Bunker, engine::Vec2{});
        if (!cripple || !target || !target->IsAlive()) continue;
        // The burst wounds its targets where the wave makes them vulnerable, so the coroutine is
        // told not to add that debuff.
        target->ApplyDebuff(EDebuffType::Wounded, 1, 1, 0, {}, std::nullopt, 1);
        DamageOverTimeAsync(target, target->SpawnVersion(), GetCrippleBarrierDuration(),
                            BunkerLinks::BaseAttackPower(), false)
            .Forget();
    }
}

}  // namespace cb
