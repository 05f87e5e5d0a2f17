// The Dragoon's card hooks and what the cards it took do at each hit: the small blast, the mini
// blizzard and mini storm borrowed from a DrFrost and a Templer of its own side, vulnerability,
// the chip that shrinks paralysed enemies, and the stats boost that kills carry into the next attack.
#include <algorithm>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/units/dragoon/dragoon_controller.h"
#include "battle/units/drfrost/drfrost_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "battle/units/unit_pattern.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "meta/chips/chip_effect_manager.h"
#include "services/audio/audio_utils.h"

namespace cb {

namespace {

constexpr float kMinCooldown = 0.1f;
constexpr float kMinInterval = 0.01f;
constexpr float kExplosionRadius = 0.5f;
constexpr float kExplosionLifetime = 1;
constexpr float kDurationPerKillStack = 0.1f;
constexpr float kCooldownPerKillStack = 0.05f;

}  // namespace

// ---- hooks ------------------------------------------------------------------------------------------

void DragoonController::IncreaseLaserDuration(float percent) {
    _lineDuration *= 1 + percent / 100;
    _baseDuration *= 1 + percent / 100;
}

void DragoonController::DecreaseLaserCooldown(float percent) {
    BaseCooldown = std::max(kMinCooldown, BaseCooldown * (1 - percent / 100));
    _baseCooldownForKillBoost = std::max(kMinCooldown, _baseCooldownForKillBoost * (1 - percent / 100));
}

void DragoonController::DecreaseLaserInterval(float percent) {
    _chainDelay = std::max(kMinInterval, _chainDelay * (1 - percent / 100));
}

// The card's value is the whole cap: 150 lets the stack reach 1.5 times.
void DragoonController::EnableSameTargetDamageStack(float percent) {
    _damageStackEnabled = true;
    _maxDamageMultiplier = percent / 100;
}

void DragoonController::EnableTargetSwitchDamageStack(float) { _targetSwitchDamageStackEnabled = true; }
void DragoonController::IncreaseRefractionCount(int32_t count) { _branchLimit += count; }
void DragoonController::EnableAuxiliaryLaser(int32_t) { _auxiliaryLaserEnabled = true; }
void DragoonController::EnableStatsBoostOnAttack(int32_t) { _attackedStatsBoostEnabled = true; }

void DragoonController::EnableStatsBoostOnKill(int32_t maxStacks) {
    _killStatsBoostMaxStacks = maxStacks;
    _killStatsBoostEnabled = true;
}

void DragoonController::EnableExplosionOnDamage(float) { _explosionOnDamageEnabled = true; }
void DragoonController::EnableMiniBlizzardOnTarget(float) { _miniBlizzardEnabled = true; }
void DragoonController::IncreaseLaserDamage(float percent) { _additionalDamageMultiplier += percent / 100; }

void DragoonController::EnableVulnerabilityOnHit(float durationMultiplier) {
    _vulnerabilityOnHitEnabled = true;
    _vulnerabilityDurationMultiplier = durationMultiplier;
}

void DragoonController::EnableRefractionPull(float force) {
    _refractionPullEnabled = true;
    _refractionPullForce = force;
}

void DragoonController::EnableRefractionExplosion(float rangeMultiplier) {
    _refractionExplosionEnabled = true;
    _refractionExplosionRangeMultiplier = rangeMultiplier;
}

void DragoonController::EnableMiniLightningOnMainHit(float chancePercent) {
    _miniLightningOnMainHitEnabled = true;
    _miniLightningChance = chancePercent;
}

// The percentage modifier of every beam hit: the card bonus, and the damage stack while it is on.
float DragoonController::BeamModifier() const {
    return _damageStackEnabled ? _additionalDamageMultiplier + (_currentDamageMultiplier - 1)
                               : _additionalDamageMultiplier;
}

// ---- on every hit -----------------------------------------------------------------------------------

void DragoonController::ApplyCardEffects(BaseEnemyController* enemy) {
    EnemyRef held(enemy);
    auto present = [&held] { return held && held->GetNode()->ActiveInHierarchy(); };
    if (!present()) return;
    try {
        const engine::Vec2 position = held->Position();
        if (_explosionOnDamageEnabled) TriggerExplosion(position);
        if (_miniBlizzardEnabled && present()) TriggerMiniBlizzard(position, held.Get());
        if (_vulnerabilityOnHitEnabled && present() && held->IsAlive())
            held->ApplyDebuff(EDebuffType::Vulnerable, _vulnerabilityDurationMultiplier, 1, 0,
                              engine::Ref<UnitController>(this), std::nullopt, 1);
        if (_miniLightningOnMainHitEnabled && present() &&
            engine::Random::Global().Range(0.0f, 100.0f) < _miniLightningChance)
            TriggerMiniLightning(position);
    } catch (const std::exception&) {
        // The beam goes on whatever its effects met.
    }
}

void DragoonController::TriggerExplosion(engine::Vec2 position) {
    SpawnEffect(_explosionEffectTemplate.Get(), position, nullptr, kExplosionLifetime);
    AudioUtils::RequestPlaySFX("TurretHit", 0.5f, 1);
    DetectionManager* detection = GetDetectionManager();
    if (!detection) return;
    detection->GetDetectedEnemiesNonAlloc(&_explosionEnemiesBuffer);
    // The hits may start other blasts that refill the shared buffer: walk a copy.
    const std::vector<EnemyRef> enemies = _explosionEnemiesBuffer;
    for (const EnemyRef& enemy : enemies)
        if (enemy && enemy->IsAlive() && enemy->IsOpponent == IsOpponent &&
            engine::Vec2::Distance(enemy->Position(), position) <= kExplosionRadius)
            enemy->TakeDamage(BaseDamage, UnitRace(), false, EUnitType::Dragoon, {});
}

// One blizzard per enemy for its life; the partner is the DrFrost of the Dragoon's own side.
void DragoonController::TriggerMiniBlizzard(engine::Vec2 position, BaseEnemyController* enemy) {
    if (enemy && !_miniBlizzardCreatedTargets.Insert(enemy)) return;
    if (auto* frost = unit_pattern::PartnerOnSide<DrFrostController>(IsOpponent))
        frost->CreateMiniBlizzard(position);
}

void DragoonController::TriggerMiniLightning(engine::Vec2 position) {
    if (auto* templer = unit_pattern::PartnerOnSide<TemplerController>(IsOpponent))
        templer->CreateMiniStormAtPosition(position);
}

void DragoonController::TryApplyMaxHealthReductionOnParalysis(BaseEnemyController* enemy) {
    if (!enemy || !enemy->IsAlive()) return;
    auto chips = Managers::Find<ChipEffectManager>();
    if (!chips) return;
    const std::vector<AppliedChipEffect> effects = chips->GetEffectsOfType(
        EUnitType::Dragoon, EChipEffectType::DragoonMaxHealthReductionOnParalysis, IsOpponent);
    if (effects.empty()) return;
    DebuffController* debuffs = enemy->Debuffs();
    if (!debuffs || !debuffs->HasDebuff(EDebuffType::Paralysis)) return;
    EnemyRef held(enemy);
    for (const AppliedChipEffect& effect : effects)
        if (effect.effectValue > 0 && held) held->ReduceMaxHealth(effect.effectValue);
}

// ---- the stats boost --------------------------------------------------------------------------------

// A reused enemy object is another enemy: kills are told apart by their life.
void DragoonController::RecordKillForStatsBoost(BaseEnemyController* enemy) {
    if (!enemy || _killStatsBoostStacks >= _killStatsBoostMaxStacks) return;
    if (_processedKillsThisAttack.Insert(enemy)) ++_killStatsBoostStacks;
}

void DragoonController::ApplyKillStatsBoostToCurrentAttack() {
    const int32_t stacks = _killStatsBoostStacks;
    _killStatsBoostStacks = 0;
    _lineDuration = _baseDuration;
    BaseCooldown = _baseCooldownForKillBoost;
    if (stacks <= 0) return;
    _lineDuration = _baseDuration * (1 + kDurationPerKillStack * static_cast<float>(stacks));
    BaseCooldown = _baseCooldownForKillBoost * (1 + kCooldownPerKillStack * static_cast<float>(stacks));
}

void DragoonController::CleanupDeadTargetsFromTracking() { _miniBlizzardCreatedTargets.RemoveEnded(); }

}  // namespace cb
