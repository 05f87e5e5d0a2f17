/*
 * Runs a frost band that hurts and slows the enemies inside it at a fixed interval. Trigger
 * contacts keep the list of enemies in the area, and Update uses it for each damage tick, whose
 * hits then bring debuffs, knockbacks, pulls and explosions as the card flags allow. Initialize
 * and the flags come before Start, which reads the unit's bonuses once and starts the partner's
 * laser sweep. The end goes through DestroyBlizzardAsync, which stops the ticks first, deals a
 * last explosion if enabled and then destroys the node. Hits can kill, pool or move enemies, so
 * handles and life checks are repeated after every step that may do so.
 */
#include "battle/units/drfrost/blizzard_controller.h"

#include <algorithm>
#include <functional>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/attacker_chips.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/boss/base_boss_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/flow/field/game_clock.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "battle/units/archon/archon_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "engine/object/object_fetch.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/templates/component_registry.h"
#include "engine/values/scratch_list.h"

namespace cb {

REGISTER_COMPONENT(BlizzardController);

namespace {

// Nearer to the centre than this, a pull has no usable direction.
constexpr float kDirectionEpsilon = 1e-5f;
// A tick's hits meet each enemy cold, and what a hit reads lies behind the enemy's own lines, so
// it is asked for in stages, each once the one before has come: the enemy's handle's generation and
// front lines this many enemies ahead; its debuff controller (through the enemy's handle to it)
// two enemies later; its node's front lines and the controller's running entries two after that.
constexpr size_t kHitFetchAhead = 8;
constexpr size_t kDebuffsFetchAhead = 6;
constexpr size_t kEntriesFetchAhead = 4;
constexpr size_t kNodeFetchBytes = 2 * engine::kCacheLine;
constexpr size_t kDebuffEntriesFetchBytes = 2 * engine::kCacheLine;

// A hit asks the enemy's debuffs for the incoming factor and gives them the slow, which reads the
// controller through to its owner's handle at the end and walks the running entries.
void FetchDebuffController(const BaseEnemyController& enemy) {
    if (const DebuffController* debuffs = enemy.Debuffs())
        engine::FetchLines(debuffs, sizeof(DebuffController));
}
void FetchNodeAndDebuffEntries(const BaseEnemyController& enemy) {
    if (enemy.GetNode()) engine::FetchLines(enemy.GetNode(), kNodeFetchBytes);
    const DebuffController* debuffs = enemy.Debuffs();
    // The list is tested first because the first entry of an empty list must not be dereferenced.
    if (debuffs && !debuffs->ActiveDebuffs().empty())
        engine::FetchLines(&*debuffs->ActiveDebuffs().begin(), kDebuffEntriesFetchBytes);
}

bool Lives(const BaseEnemyController* enemy) { return enemy && !enemy->IsDestroyed() && enemy->IsAlive(); }
EffectManager* Effects() { return Managers::Find<EffectManager>().Get(); }
// Plays an effect and waits until it has been started.
engine::Task<> PlayAndWait(EEffectType type, engine::Vec2 at) {
    // Without an effect manager the task ends at once, so the explosions and knockbacks that wait
    // for it go on without a picture.
    if (EffectManager* effects = Effects()) co_await effects->PlayEffectAsync(type, at);
}

}  // namespace

// ---- Set-up ----

void BlizzardController::Awake() {
    // The list takes over storage kept from an earlier blizzard; OnDestroy gives it back.
    _enemiesInArea = EnemyRoll::TakeKeptRoom();
    if (auto* collider = GetNode()->GetComponentInChildren<engine::Collider>(true)) {
        collider->SetTrigger(true);
        collider->OnTriggerEnter().Connect(this, &BlizzardController::OnEnter);
        collider->OnTriggerExit().Connect(this, &BlizzardController::OnExit);
    }
}

void BlizzardController::Initialize(float damage, float duration, float width, float damageInterval,
                                    float slowEffect, float slowEffectIncrement,
                                    DrFrostController* sourceUnit, EUnitRaceType unitRace) {
    _sourceUnit = engine::Ref<DrFrostController>(sourceUnit);
    // Tells a blizzard that lost its unit from one that was made without any. Update ends only the
    // first kind early.
    _hadSourceUnit = sourceUnit != nullptr;
    _currentDamage = damage;
    _currentDuration = duration;
    _currentWidth = width;
    _currentDamageInterval = damageInterval;
    _currentSlowEffect = slowEffect;
    _slowEffectIncrement = slowEffectIncrement;
    _unitRace = unitRace;
    // Both clocks start now, so the first tick comes one full interval after the set-up and not at
    // once.
    _spawnTime = _lastDamageTime = Now();
    _lastGrowthSecond = 0;
    // The unit keeps track of its blizzards from here on, until UnregisterBlizzard is called at
    // the end.
    if (sourceUnit) sourceUnit->RegisterBlizzard(this);
    SetupBlizzardSize();
}

void BlizzardController::InitializeAsMiniBlizzard(float damage, float duration, float width,
                                                  float damageInterval, float slowEffect,
                                                  float slowEffectIncrement, DrFrostController* sourceUnit,
                                                  EUnitRaceType unitRace) {
    // Initialize sets the growth step back to 0, so it is saved here and restored after the call.
    const int32_t growth = _lastGrowthSecond;
    Initialize(damage, duration, width, damageInterval, slowEffect, slowEffectIncrement, sourceUnit,
               unitRace);
    _lastGrowthSecond = growth;
    _isMiniBlizzard = true;
    // Initialize has already set a size, but with the mini flag still off. The second call gives
    // the small size.
    SetupBlizzardSize();
}

// Merges the flags into those already set. A flag is only switched on here, never off, and a value
// is taken over only together with its flag. A later value replaces the earlier one and is not
// added: a freeze chance of 0.2 followed by 0.3 gives 0.3.
void BlizzardController::ApplyCardFlags(const BlizzardCardFlags& flags) {
    if (flags.vulnerableStackEnabled) _flags.vulnerableStackEnabled = true;
    if (flags.freezeEffectEnabled) {
        _flags.freezeEffectEnabled = true;
        _flags.freezeChance = flags.freezeChance;
    }
    if (flags.knockbackToStartEnabled) {
        _flags.knockbackToStartEnabled = true;
        _flags.knockbackToStartChance = flags.knockbackToStartChance;
    }
    if (flags.knockbackToOriginEnabled) {
        _flags.knockbackToOriginEnabled = true;
        _flags.knockbackToOriginChance = flags.knockbackToOriginChance;
    }
    if (flags.explosionOnDisruptEnabled) {
        _flags.explosionOnDisruptEnabled = true;
        // Anything below 2 becomes 1, so an enabled explosion has at least one blast, even with a
        // count of 0 or less.
        _flags.disruptExplosionCount = flags.disruptExplosionCount < 2 ? 1 : flags.disruptExplosionCount;
    }
    if (flags.speedBasedDamageEnabled) {
        _flags.speedBasedDamageEnabled = true;
        _flags.speedBasedDamageMax = flags.speedBasedDamageMax;
    }
    if (flags.blizzardEndExplosionEnabled) _flags.blizzardEndExplosionEnabled = true;
    if (flags.archonLaserBeamEnabled) _flags.archonLaserBeamEnabled = true;
    if (flags.knockbackMaxHealthDamageEnabled) {
        _flags.knockbackMaxHealthDamageEnabled = true;
        _flags.knockbackMaxHealthDamagePercent = flags.knockbackMaxHealthDamagePercent;
    }
    if (flags.pullToCenterEnabled) {
        _flags.pullToCenterEnabled = true;
        _flags.pullToCenterStrength = flags.pullToCenterStrength;
    }
}

// Sets a single flag by way of ApplyCardFlags, so the Enable methods follow the same merging rules
// and the same lower limit for the blasts.
void BlizzardController::ApplyOneFlag(const std::function<void(BlizzardCardFlags&)>& set) {
    BlizzardCardFlags flags;
    set(flags);
    ApplyCardFlags(flags);
}

void BlizzardController::EnableVulnerableStack() {
    ApplyOneFlag([](BlizzardCardFlags& f) { f.vulnerableStackEnabled = true; });
}
// The chance is a share from 0 to 1, compared directly with a random draw, and not a percentage.
void BlizzardController::EnableFreezeEffect(float chance) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.freezeEffectEnabled = true;
        f.freezeChance = chance;
    });
}
void BlizzardController::EnableKnockbackToStart(float chance) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.knockbackToStartEnabled = true;
        f.knockbackToStartChance = chance;
    });
}
void BlizzardController::EnableKnockbackToOrigin(float chance) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.knockbackToOriginEnabled = true;
        f.knockbackToOriginChance = chance;
    });
}
void BlizzardController::EnableExplosionOnDisrupt(int32_t count) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.explosionOnDisruptEnabled = true;
        f.disruptExplosionCount = count;
    });
}
void BlizzardController::EnableSpeedBasedDamage(float maxMultiplier) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.speedBasedDamageEnabled = true;
        f.speedBasedDamageMax = maxMultiplier;
    });
}
// Read when the blizzard begins to end, so it still works if it is enabled while the blizzard
// runs.
void BlizzardController::EnableBlizzardEndExplosion() {
    ApplyOneFlag([](BlizzardCardFlags& f) { f.blizzardEndExplosionEnabled = true; });
}
// Start reads this flag once, so it has to be set before the first frame to bring the laser.
void BlizzardController::EnableArchonLaserBeam() {
    ApplyOneFlag([](BlizzardCardFlags& f) { f.archonLaserBeamEnabled = true; });
}
// The fraction is multiplied with the enemy's full health as it is: 0.05 takes a twentieth,
// although the field it goes into speaks of percent.
void BlizzardController::EnableKnockbackMaxHealthDamage(float fraction) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.knockbackMaxHealthDamageEnabled = true;
        f.knockbackMaxHealthDamagePercent = fraction;
    });
}
void BlizzardController::EnablePullToCenter(float strength) {
    ApplyOneFlag([&](BlizzardCardFlags& f) {
        f.pullToCenterEnabled = true;
        f.pullToCenterStrength = strength;
    });
}

void BlizzardController::SetupBlizzardSize() {
    // A mini blizzard has a fixed size, whatever width it was given.
    if (_isMiniBlizzard) {
        GetNode()->SetLocalScale({0.1f, 0.1f});
        return;
    }
    GetNode()->SetLocalScale(MainScale(_currentWidth));
}

// The width argument sets the scale in y, the height of the band on the field. The scale in x
// depends only on the play mode.
engine::Vec2 BlizzardController::MainScale(float width) {
    const float x =
        VanguardStagePlayService::IsVanguardMode() ? VanguardBlizzardXScale : DefaultBlizzardXScale;
    return {x, width * kWidthToScale};
}

// The first frame: the size, the laser, and the unit's values read once. The set-up gives the size
// as well: made during an update, a blizzard is drawn in that frame, before its first, and would
// show for a frame at its template's size (a band as wide as the field, a wedge over most of it),
// its picture made at that size for that frame alone.
void BlizzardController::Start() {
    SetupBlizzardSize();
    if (_flags.archonLaserBeamEnabled) CreateArchonLaserBeam().Forget();
    // The unit's bonuses are copied, so a change to the unit after this frame doesn't reach a
    // blizzard that is already running.
    if (DrFrostController* unit = _sourceUnit.Get()) {
        if (unit->DisruptExplosionEnemyBonusEnabled()) {
            _disruptExplosionEnemyBonus = unit->DisruptExplosionEnemyBonus();
            _disruptExplosionEnemyBonusEnabled = true;
        }
        if (unit->BlizzardHitExtendEnabled()) {
            _hitExtendPerHit = unit->BlizzardHitExtendPerHit();
            _hitExtendMax = unit->BlizzardHitExtendMax();
            _hitExtendEnabled = true;
        }
    }
}

bool BlizzardController::IsActive() const {
    // The time is tested here as well, so a blizzard past its duration counts as inactive even
    // before its own Update has noticed.
    return _isActive && !IsDestroyed() && Now() - _spawnTime < _currentDuration;
}

bool BlizzardController::IsEnemyInArea(BaseEnemyController* enemy) const {
    if (!enemy || !_isActive) return false;
    // The spawn version is part of the question, because a pooled enemy that comes back as a new
    // one would otherwise pass for the one that entered.
    return _enemiesInArea.Holds(enemy, enemy->SpawnVersion());
}

float BlizzardController::GetBlizzardTopY() const {
    // The scale in y serves as the height around the centre: at y 2 with a scale of 3 the top is
    // 3.5 and the bottom 0.5.
    return GetNode()->Position().y + GetNode()->LocalScale().y * 0.5f;
}
float BlizzardController::GetBlizzardBottomY() const {
    return GetNode()->Position().y - GetNode()->LocalScale().y * 0.5f;
}

bool BlizzardController::SourceAlive() const { return _sourceUnit && _sourceUnit->IsAlive(); }
bool BlizzardController::UnitIsOpponent() const { return _sourceUnit && _sourceUnit->IsOpponent; }

// ---- Contacts ----

void BlizzardController::OnEnter(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    // An enemy with several colliders reports several contacts, and the second test keeps it from
    // being listed, and hit, twice.
    if (!Lives(enemy) || IsEnemyInArea(enemy)) return;
    _enemiesInArea.Append(enemy);
}

void BlizzardController::OnExit(engine::Ref<engine::Collider> other) {
    BaseEnemyController* enemy = EnemyBodyOf(other.Get());
    // No test for life here: an enemy that died inside must be taken off the list as well.
    if (!enemy) return;
    _enemiesInArea.Remove(enemy);
}

// Last entered first, into `walk`, with where each one lies in `fetches` if asked; the gone and the
// dead leave the list.
void BlizzardController::GetEnemiesInBlizzardArea(std::vector<engine::Ref<BaseEnemyController>>& walk,
                                                  std::vector<engine::ObjectFetch>* fetches) {
    walk.clear();
    if (fetches) fetches->clear();
    // Triggers alone don't keep the list right, as an enemy can die, or be pooled and spawned
    // again, without an exit being handled. Such entries go before anything is copied.
    _enemiesInArea.RemoveIf([](const EnemyRoll::Entry& held) {
        const BaseEnemyController* enemy = held.enemy.Get();
        return !Lives(enemy) || enemy->SpawnVersion() != held.life;
    });
    // The caller gets a copy to walk, so contacts that change the list during the hits don't
    // disturb the loop.
    const std::vector<EnemyRoll::Entry>& inArea = _enemiesInArea.Entries();
    for (auto held = inArea.rbegin(); held != inArea.rend(); ++held) {
        walk.push_back(held->enemy);
        // Each one left was just read by the test above, so its object is at hand.
        if (fetches) fetches->push_back(engine::FetchOf(held->enemy.Get()));
    }
}

// ---- The frame ----

void BlizzardController::Update() {
    // Once the end has begun this stops ticks and growth, while DestroyBlizzardAsync goes on by
    // itself.
    if (!_isActive) return;
    // A blizzard's ticks belong to its unit: once that unit is gone (a duel round ends, the battle
    // closes) the blizzard ends instead of ticking for nobody.
    if (_hadSourceUnit && !SourceAlive()) {
        DestroyBlizzardAsync().Forget();
        return;
    }
    const float now = Now();
    const float elapsed = now - _spawnTime;
    // Tested before the tick, so no damage tick happens at or after the end of the duration.
    if (elapsed >= _currentDuration) {
        if (!_isDestroying) DestroyBlizzardAsync().Forget();
        return;
    }
    if (now - _lastDamageTime >= _currentDamageInterval) {
        ApplyDamageToEnemiesInArea();
        // The next interval counts from this frame and not from the moment the tick was due. With
        // an interval of 0.5 and a tick at 0.52, the next one comes at 1.02 or later, and a long
        // frame brings one tick, not several.
        _lastDamageTime = now;
    }
    ApplyRelicGrowth(elapsed);
}

void BlizzardController::ApplyRelicGrowth(float elapsed) {
    DrFrostController* unit = _sourceUnit.Get();
    // The interval is tested here because the next statement divides by it.
    if (_isMiniBlizzard || _isDestroying || !unit || !unit->RelicGrowthEnabled() ||
        unit->RelicGrowthInterval() <= 0)
        return;
    // Whole intervals since the start: with an interval of 2 and 5 seconds gone the step is 2. The
    // band grows only when this number passes the last one noted.
    const auto step = static_cast<int32_t>(elapsed / unit->RelicGrowthInterval());
    if (step <= _lastGrowthSecond) return;
    _lastGrowthSecond = step;
    engine::Vec2 scale = GetNode()->LocalScale();
    // The percentage is added to the scale as a fixed amount and does not multiply it: 20 adds 0.2
    // at any size. Only y grows.
    scale.y += unit->RelicGrowthPercent() / 100;
    GetNode()->SetLocalScale(scale);
}

void BlizzardController::ApplyDamageToEnemiesInArea() {
    // The services of the tick's hits, found once for all of them.
    const engine::Ref<DamageCalculationManager> calculator = Managers::Find<DamageCalculationManager>();
    if (!_isActive || !calculator) return;
    // The tick's hits come at one moment: what they read of the equipment, the attacker's chips and
    // the slow's duration sources is read once for all of them.
    const DamageCalculationManager::Volley volley(calculator.Get());
    const AttackerChips::HitScope chips;
    const DebuffController::Volley debuffs;
    const engine::Ref<EffectManager> effects = Managers::Find<EffectManager>();
    // A crowd's tick plays its frost at thousands of enemies, where the effect's cap keeps a few
    // dozen: only those that the tick's later plays leave standing are started.
    const EffectManager::Volley frost(effects.Get());
    engine::ScratchList<engine::Ref<BaseEnemyController>> walk;  // a hit may end the blizzard
    engine::ScratchList<engine::ObjectFetch> fetches;
    GetEnemiesInBlizzardArea(*walk, &*fetches);
    const std::vector<engine::Ref<BaseEnemyController>>& enemies = *walk;
    // Gives null near the end of the list, where no enemy lies that far ahead.
    auto ahead = [&](size_t k, size_t by) {
        return k + by < enemies.size() ? enemies[k + by].Get() : nullptr;
    };
    for (size_t k = 0; k < enemies.size(); ++k) {
        if (k + kHitFetchAhead < enemies.size())
            engine::FetchAhead((*fetches)[k + kHitFetchAhead], kEnemyHitFetchBytes);
        if (const BaseEnemyController* next = ahead(k, kDebuffsFetchAhead)) FetchDebuffController(*next);
        if (const BaseEnemyController* next = ahead(k, kEntriesFetchAhead)) FetchNodeAndDebuffEntries(*next);
        // The life test is made at each enemy's turn, since an earlier hit of this tick may have
        // killed it.
        if (BaseEnemyController* enemy = enemies[k].Get(); Lives(enemy))
            HitEnemy(enemy, *calculator, effects);
    }
}

// One enemy's share of a tick. Damage comes before the debuffs, so the slow and the vulnerable
// stack given here don't raise this same hit.
void BlizzardController::HitEnemy(BaseEnemyController* enemy, DamageCalculationManager& calculator,
                                  const engine::Ref<EffectManager>& effects) {
    DrFrostController* unit = _sourceUnit.Get();
    // Keeps track of the enemy across the damage. The raw pointer is used afterwards only if this
    // handle still holds it.
    const engine::Ref<BaseEnemyController> held(enemy);
    // Without a unit the damage is worked out with a neutral factor of 1.
    float modifier = unit ? unit->DamageMultiplier() : 1;
    if (_flags.speedBasedDamageEnabled) modifier *= 1 + CalculateSpeedBasedDamageMultiplier(enemy);
    const DamageResult result = calculator.CalculateUnitDamage(
        EUnitType::DrFrost, modifier, 0, enemy->GetNode()->Position(), false, UnitIsOpponent(), 1);
    enemy->TakeDamage(result.finalDamage, _unitRace, result.isCritical, EUnitType::DrFrost, engine::Vec2{});
    // The hit may have killed and pooled the enemy; what follows checks it again.
    ExtendByHit();
    if (!held) return;
    // Read after the hit, so the effect appears where the enemy stands now.
    const engine::Vec2 at = enemy->GetNode()->Position();
    if (EffectManager* effect = effects.Get()) effect->PlayEffectUnawaited(EEffectType::VFX_Frost_Hit, at);
    ApplyHitDebuffs(held, engine::Ref<UnitController>(unit));
    KnockBackByChance(held);
    // The debuffs and knockbacks before this may have killed the enemy, so it is tested again.
    if (_flags.pullToCenterEnabled && Lives(enemy)) PullEnemyToCenter(enemy);
    // Only a main blizzard reports its hits to the unit; those of mini blizzards are left out.
    if (!_isMiniBlizzard && unit) unit->OnMainBlizzardHit(enemy);
}

// Called for each enemy hit, so a tick on five enemies lengthens the duration five times, up to
// the limit.
void BlizzardController::ExtendByHit() {
    if (_hitExtendEnabled && _hitExtendAccumulated < _hitExtendMax) {
        // The last extension is cut to what is left: with a limit of 2, 1.9 already used and 0.25
        // per hit, only 0.1 is added.
        const float add = std::min(_hitExtendPerHit, _hitExtendMax - _hitExtendAccumulated);
        _currentDuration += add;
        _hitExtendAccumulated += add;
    }
}

// The slow goes to every enemy hit, while freezing and vulnerability depend on their flags. `held`
// must not be empty, as it is dereferenced without a test.
void BlizzardController::ApplyHitDebuffs(const engine::Ref<BaseEnemyController>& held,
                                         const engine::Ref<UnitController>& source) {
    BaseEnemyController* enemy = held.Get();
    if (DebuffController* debuffs = enemy->Debuffs())
        debuffs->ApplyDebuff(EDebuffType::Slow, 1, 1, _currentDamage, source, std::nullopt,
                             _currentSlowEffect);
    // The draw must lie below the chance, so 0.25 freezes on a draw of 0.1 but not on 0.25, and a
    // chance of 0 does not freeze. Without the flag no random number is drawn.
    if (_flags.freezeEffectEnabled && engine::Random::Global().Range(0.0f, 1.0f) < _flags.freezeChance)
        if (DebuffController* debuffs = enemy->Debuffs())
            debuffs->ApplyDebuff(EDebuffType::Freeze, 1, 1, _currentDamage, source, std::nullopt, 1);
    if (_flags.vulnerableStackEnabled) {
        // The stack is given before the stacks are counted, so the hit that reaches the threshold
        // also sets off the explosion. The explosion hangs on both flags, since without
        // vulnerability this part is skipped.
        if (DebuffController* debuffs = enemy->Debuffs())
            debuffs->ApplyDebuff(EDebuffType::Vulnerable, kVulnerableDurationMultiplier, 1, 0, source,
                                 std::nullopt, 1);
        // Stacks are not spent: every tick on an enemy at the threshold blasts again.
        if (_flags.explosionOnDisruptEnabled &&
            enemy->GetDebuffStacks(EDebuffType::Vulnerable) >= kDisruptStacks)
            TriggerDisruptExplosion(held, _currentDamage * kExplosionShare, _flags.disruptExplosionCount,
                                    _disruptExplosionEnemyBonusEnabled, _disruptExplosionEnemyBonus,
                                    UnitIsOpponent(), _unitRace)
                .Forget();
    }
}

// Each knockback its own chance, the one to the start first.
void BlizzardController::KnockBackByChance(const engine::Ref<BaseEnemyController>& held) {
    if (_flags.knockbackToStartEnabled &&
        engine::Random::Global().Range(0.0f, 1.0f) < _flags.knockbackToStartChance)
        Knockback(held, false, _flags.knockbackMaxHealthDamageEnabled, _flags.knockbackMaxHealthDamagePercent,
                  _unitRace)
            .Forget();
    // Drawn independently of the knockback above, so one hit can start both.
    if (_flags.knockbackToOriginEnabled &&
        engine::Random::Global().Range(0.0f, 1.0f) < _flags.knockbackToOriginChance)
        Knockback(held, true, _flags.knockbackMaxHealthDamageEnabled, _flags.knockbackMaxHealthDamagePercent,
                  _unitRace)
            .Forget();
}

// Grows as the enemy gets slower, up to the set maximum. With a maximum of 3, a speed of 0.6 gives
// 0.4 * 3 + 1 = 2.2, and a speed of 0.2 would give 3.4 and is cut to 3.
float BlizzardController::CalculateSpeedBasedDamageMultiplier(BaseEnemyController* enemy) const {
    DebuffController* debuffs = enemy->Debuffs();
    if (!debuffs) return 1;
    const float m = debuffs->GetMoveSpeedMultiplier();
    return std::min((1 - m) * _flags.speedBasedDamageMax + 1, _flags.speedBasedDamageMax);
}

void BlizzardController::PullEnemyToCenter(BaseEnemyController* enemy) {
    const engine::Vec2 offset = GetNode()->Position() - enemy->GetNode()->Position();
    const float distance = offset.Length();
    // Leaves before the division below, which an enemy exactly at the centre would turn into a
    // division by zero.
    if (distance <= kDirectionEpsilon) return;
    // Dividing by the distance makes the offset one unit long, so the step doesn't depend on how
    // far away the enemy is: a strength of 6 and a frame of 0.02 seconds move it by 0.12.
    enemy->GetNode()->SetPosition(enemy->GetNode()->Position() +
                                  offset * (_flags.pullToCenterStrength * engine::Time::Delta() / distance));
}

// The routines below outlive the blizzard: they carry their own copies of its values.
engine::Task<> BlizzardController::TriggerDisruptExplosion(engine::Ref<BaseEnemyController> enemy,
                                                           float damage, int32_t blasts, bool bonusEnabled,
                                                           float bonus, bool isOpponent, EUnitRaceType race) {
    if (!Lives(enemy.Get())) co_return;
    // The place is fixed here. All blasts come at this point, even if the enemy walks on or dies
    // between them.
    const engine::Vec2 point = enemy->GetNode()->Position();
    for (int32_t i = 0; i < blasts; ++i) {
        // The pause lies between blasts only: the first comes at once, and three blasts have two
        // pauses.
        if (i > 0) co_await engine::DelayMs(kDisruptBlastGapMs);
        co_await PlayAndWait(EEffectType::FrostExplosion, point);
        // A list of its own for each blast: a blast's hits may set off others while it walks.
        engine::ScratchList<engine::Ref<BaseEnemyController>> caught;
        // Searched anew for each blast, so enemies that have come near since the last one are
        // caught and those that left are not.
        GetEnemiesInRange(point, kDisruptRadius, isOpponent, *caught);
        // The bonus counts every enemy caught, and all of them take the raised damage: 50 with a
        // bonus of 0.1 and four enemies gives 50 * 1.4 = 70.
        const float blast = bonusEnabled ? damage * (1 + bonus * static_cast<float>(caught->size())) : damage;
        for (const auto& target : *caught)
            if (Lives(target.Get()))
                target->TakeDamage(blast, race, false, EUnitType::DrFrost, engine::Vec2{});
    }
}

engine::Task<> BlizzardController::Knockback(engine::Ref<BaseEnemyController> enemy, bool,
                                             bool maxHealthDamage, float maxHealthPercent,
                                             EUnitRaceType race) {
    BaseEnemyController* target = enemy.Get();
    // Bosses are not moved. They are recognised by their controller's class or by their data, so
    // either sign is enough.
    if (!Lives(target) || dynamic_cast<BaseBossController*>(target) ||
        (target->EnemyData && target->EnemyData->enemyType == EEnemyType::Boss))
        co_return;
    co_await PlayAndWait(EEffectType::FrostTeleportStart, target->GetNode()->Position());
    // The enemy may have died or gone while the effect was starting, so it is tested after each
    // wait before it is touched.
    if (!Lives(enemy.Get())) co_return;
    // Only the height changes; the enemy keeps the column it is in now, not the one it had before
    // the wait.
    const engine::Vec2 landing{enemy->GetNode()->Position().x, kScreenTopY};
    enemy->GetNode()->SetPosition(landing);
    co_await PlayAndWait(EEffectType::FrostTeleportEnd, landing);
    if (!Lives(enemy.Get()) || !maxHealthDamage) co_return;
    const float damage = enemy->FinalMaxHealth * maxHealthPercent;
    if (damage > 0) enemy->TakeDamage(damage, race, false, EUnitType::DrFrost, engine::Vec2{});
}

// Appends to `found` without clearing it, so the caller has to pass an empty list. It takes only
// living enemies of the given side, those exactly at the radius included.
void BlizzardController::GetEnemiesInRange(engine::Vec2 center, float radius, bool side,
                                           std::vector<engine::Ref<BaseEnemyController>>& found) {
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetDetectedEnemiesNonAlloc(&_detectedBuffer);
    // The shared buffer can be walked directly because nothing in this loop deals damage or asks
    // for the enemies again.
    for (const auto& held : _detectedBuffer) {
        BaseEnemyController* enemy = held.Get();
        if (Lives(enemy) && enemy->IsOpponent == side &&
            (enemy->GetNode()->Position() - center).LengthSquared() <= radius * radius)
            found.push_back(held);
    }
}

void BlizzardController::ApplyHorizontalLaserDamageToEnemies(float x1, float x2, float y, float damage) {
    const bool side = UnitIsOpponent();
    auto detection = Managers::Find<DetectionManager>();
    if (!detection) return;
    detection->GetDetectedEnemiesNonAlloc(&_detectedBuffer);
    // A copy is needed here: a hit may lead to an explosion, which refills the shared buffer
    // through GetEnemiesInRange while this loop would still be walking it.
    const std::vector<engine::Ref<BaseEnemyController>> targets = _detectedBuffer;
    for (const auto& held : targets) {
        BaseEnemyController* enemy = held.Get();
        if (!Lives(enemy) || enemy->IsOpponent != side) continue;
        const engine::Vec2 at = enemy->GetNode()->Position();
        // Enemies count as struck when their position lies close enough to the laser's row and
        // between its two ends, the ends included.
        if (std::abs(at.y - y) <= kLaserRowTolerance && at.x >= x1 && at.x <= x2)
            enemy->TakeDamage(damage, _unitRace, false, EUnitType::Archon, engine::Vec2{});
    }
}

// ---- The end ----

engine::Task<> BlizzardController::DestroyBlizzardAsync() {
    // The end can be asked for more than once, but only the first call goes through; a second
    // would repeat the explosion.
    if (_isDestroying) co_return;
    // Set before the first wait, so that Update does nothing more and the laser sweep leaves its
    // loop while the end explosion is still playing.
    _isActive = false;
    _isDestroying = true;
    if (_archonLaserObject) _archonLaserObject->Destroy();
    if (_flags.blizzardEndExplosionEnabled) {
        // Damage and scale are read before the waits, as the blizzard's node may be gone after
        // them.
        const float damage = _currentDamage * kExplosionShare;
        const engine::Vec2 scale = GetNode()->LocalScale();
        if (EffectManager* effects = Effects())
            co_await effects->PlayEffectWithScaleAsync(EEffectType::VFX_Frost_Ice_Explo,
                                                       GetNode()->Position(), {scale.x, scale.y, 1}, {}, {});
        co_await engine::DelayMs(kEndExplosionDelayMs);
        // The node can be destroyed from outside during the delay, and nothing of it may be used
        // then.
        if (IsDestroyed()) co_return;
        engine::ScratchList<engine::Ref<BaseEnemyController>> walk;
        // The list is taken after the delay, so the blast hits those who are inside now, not those
        // who were there when the end began.
        GetEnemiesInBlizzardArea(*walk);
        for (const auto& held : *walk)
            if (Lives(held.Get()))
                held->TakeDamage(damage, _unitRace, false, EUnitType::DrFrost, engine::Vec2{});
    }
    if (IsDestroyed()) co_return;
    // The unit lets go of the blizzard before the node is destroyed. OnDestroy asks for it again,
    // so UnregisterBlizzard has to put up with a blizzard it no longer knows.
    if (DrFrostController* unit = _sourceUnit.Get()) unit->UnregisterBlizzard(this);
    _enemiesInArea.Clear();
    GetNode()->Destroy();
}

// Also covers a blizzard whose node is destroyed without DestroyBlizzardAsync, which would
// otherwise stay registered with its unit.
void BlizzardController::OnDestroy() {
    if (DrFrostController* unit = _sourceUnit.Get()) unit->UnregisterBlizzard(this);
    _isActive = false;
    EnemyRoll::KeepRoomOf(_enemiesInArea);
}

// The sweep goes from the band's top to its bottom across the unit's own half of the field.
// The sweep spans the full width of that half, around the half's own centre.
engine::Task<> BlizzardController::CreateArchonLaserBeam() {
    DrFrostController* unit = _sourceUnit.Get();
    if (!unit) co_return;
    // The laser belongs to the partner on the unit's own side. Without a living one that has a
    // line template there is no sweep.
    ArchonController* archon = unit_pattern::PartnerOnSide<ArchonController>(unit->IsOpponent);
    if (!archon || !archon->IsAlive() || !archon->LaserLineTemplate()) co_return;
    // The band's edges are read once, so growth during the sweep doesn't change its path.
    const float top = GetBlizzardTopY();
    const float bottom = GetBlizzardBottomY();
    const float centerX = unit->FieldCenterX();
    const float left = centerX - kLaserHalfSpan;
    const float right = centerX + kLaserHalfSpan;
    engine::Node* node = archon->LaserLineTemplate()->Clone();
    node->SetActive(true);
    // Kept in a member so that DestroyBlizzardAsync can remove the laser at once, without waiting
    // for this routine's next frame.
    _archonLaserObject = engine::Ref<engine::Node>(node);
    if (auto* line = node->GetComponent<engine::LineRenderer>()) {
        line->useWorldSpace = true;
        line->SetEnabled(true);
        engine::Ref<engine::LineRenderer> held(line);
        // The sweep takes half the duration known at its start, 3 seconds for a blizzard of 6.
        // Extensions by later hits don't lengthen it.
        const float duration = _currentDuration * 0.5f;
        const float interval = _currentDamageInterval;
        const float damage = CalculateArchonDamage(archon->BaseDamage) * kArchonDamageShare;
        float elapsed = 0;
        float lastDamageTime = Now();
        // With a duration of 0 the loop isn't entered, so the division by it below is not reached.
        // The other tests are made anew after each frame's wait, in which line or blizzard may
        // have ended.
        while (elapsed < duration && held && !IsDestroyed() && _isActive && !_isDestroying) {
            // With the top at 4 and the bottom at -2, a quarter of the time puts the laser at 4 -
            // 6 * 0.25 = 2.5.
            const float y = top + (bottom - top) * std::clamp(elapsed / duration, 0.0f, 1.0f);
            const engine::Vec2 ends[] = {{left, y}, {right, y}};
            held->SetPositions(ends);
            // Uses the blizzard's own tick interval, so the laser's first damage also comes one
            // interval after its start.
            if (Now() - lastDamageTime >= interval) {
                ApplyHorizontalLaserDamageToEnemies(left, right, y, damage);
                lastDamageTime = Now();
            }
            elapsed += engine::Time::Delta();
            co_await engine::NextFrame();
        }
    }
    // The clone may already have been destroyed when the blizzard ended, hence the test.
    if (_archonLaserObject) _archonLaserObject->Destroy();
    _archonLaserObject = {};
}

}  // namespace cb
