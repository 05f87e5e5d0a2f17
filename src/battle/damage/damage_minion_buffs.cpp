// Minion hits, the minions' passive bonuses for unit damage, and the two timed buffs that minion
// skills grant the units: the hero buff (energy-unit damage, critical chance, cooldown speed and a
// visual on the hero) and the flame buff (fire-unit damage).
#include "battle/damage/cooldown_acceleration_manager.h"
#include "battle/damage/damage_calculation_manager.h"
#include "battle/damage/damage_held_services.h"
#include "battle/flow/effects/effect_instance.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "battle/units/unit_links.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/app/time.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/minions/minion_manager.h"

namespace cb {

MinionDamageResult DamageCalculationManager::CalculateMinionDamage(int32_t minionId,
                                                                   engine::Vec2 targetPosition,
                                                                   float criticalChance,
                                                                   float criticalMultiplier,
                                                                   std::optional<float> overrideAttack) {
    // The chance arrives in percent and is used, and returned in the result, as a fraction: 25
    // becomes 0.25.
    const float chance = criticalChance / 100;
    const float proximity = CalculateDistanceBasedDamageMultiplier(targetPosition);
    float base;
    // An override stands in for the attack, the coefficient and the chips, and skips the guild
    // bonuses at the end. Proximity and the critical hit still apply to it.
    if (overrideAttack) {
        base = proximity * *overrideAttack;
    } else {
        float attack = BaseAttackPower();
        // The attack falls back in two steps, first to the stored base and then to the constant.
        // The negated comparison also catches NaN, which a plain test for zero or less would let
        // through.
        if (!(attack > 0)) attack = _baseAttackPower;
        if (!(attack > 0)) attack = DEFAULT_MINION_HERO_ATK;
        auto minions = Managers::Find<MinionManager>();
        const float coefficient =
            minions ? minions->GetMinionAtkCoefficient(minionId) : DEFAULT_MINION_COEFFICIENT;
        // Without the service or the minion's row the race stays None, and only the chips for all
        // damage count.
        EUnitRaceType race = EUnitRaceType::None;
        if (minions)
            if (const MinionDataSO* row = minions->GetMinionData(minionId)) race = row->raceType;
        const float mod = GetMinionChipDamageModifier(race);
        // The coefficient is a percentage. An attack of 200 with coefficient 50, proximity 1 and a
        // chip modifier of 0.2 gives 200 * 50 / 100 * 1.2 = 120.
        base = proximity * (attack * coefficient / 100) * (mod == 0 ? 1.0f : 1 + mod);
    }
    bool critical = false;
    float damage = base;
    // The chance is tested first, so a hit that can't be critical draws no random number and
    // leaves the global sequence where it was.
    if (chance > 0 && engine::Random::Global().Value() < chance) {
        critical = true;
        damage = base * criticalMultiplier;
    }
    // The guild bonuses are added to each other before they multiply: 240 with 0.05 and 0.05 ends
    // at 264.
    const float final =
        overrideAttack ? damage : damage * (1 + GetGuildLevelFinalAtkBonus() + GetGuildRaidStrengthenBonus());
    // The base goes out as it was before the critical hit and the guild bonuses, so the two
    // damages can differ even without a critical hit.
    return MinionDamageResult(base, final, critical, minionId, proximity, chance, criticalMultiplier);
}

MinionDamageResult DamageCalculationManager::CalculateMinionDamageWithCoefficient(
    int32_t minionId, float damageCoefficient, engine::Vec2 targetPosition, float criticalChance,
    float criticalMultiplier, std::optional<float> overrideAttack) {
    MinionDamageResult result =
        CalculateMinionDamage(minionId, targetPosition, criticalChance, criticalMultiplier, overrideAttack);
    // The coefficient is a percentage, so 150 makes both figures half as large again. Scaling the
    // finished result keeps the single critical roll, and it reaches an overridden attack too.
    result.baseDamage = result.baseDamage * (damageCoefficient / 100);
    result.finalDamage = result.finalDamage * (damageCoefficient / 100);
    return result;
}

// The sum is a fraction, with 0 meaning no change; the Ark mode and an empty chip list both give
// 0.
float DamageCalculationManager::GetMinionChipDamageModifier(EUnitRaceType raceType) {
    if (ArkMode()) return 0;
    ChipEffectManager* chips = Chips();
    if (!chips || chips->GlobalChipEffects().empty()) return 0;
    // Left empty for a race without a chip of its own. An empty optional equals no effect type, so
    // the comparison in the loop then matches nothing.
    std::optional<EChipEffectType> raceChip;
    switch (raceType) {
        case EUnitRaceType::Human:
            raceChip = EChipEffectType::HumanRaceDamagePercent;
            break;
        case EUnitRaceType::Machine:
            raceChip = EChipEffectType::MachineRaceDamagePercent;
            break;
        case EUnitRaceType::Nature:
            raceChip = EChipEffectType::NatureRaceDamagePercent;
            break;
        case EUnitRaceType::Alien:
            raceChip = EChipEffectType::AlienRaceDamagePercent;
            break;
        case EUnitRaceType::Ancient:
            raceChip = EChipEffectType::AncientRaceDamagePercent;
            break;
        default:
            break;
    }
    float sum = 0;
    bool withCards = false;
    // Matching chips add up rather than multiply: 10 and 5 give 0.15. Chips with a card bonus are
    // only noted here.
    for (const AppliedChipEffect& effect : chips->GlobalChipEffects()) {
        if (effect.effectType == EChipEffectType::AllDamagePercent || effect.effectType == raceChip)
            sum = sum + effect.effectValue / 100;
        if (effect.effectType == EChipEffectType::AllDamagePercentWithCardBonus) withCards = true;
    }
    // The card count is looked up only when some chip needs it. With 5 cards, a chip of value 10
    // and sub-value 2 adds (10 + 5 * 2) / 100 = 0.2.
    if (withCards) {
        const float cards = static_cast<float>(UnitLinks::AcquiredCardCount());
        for (const AppliedChipEffect& effect : chips->GlobalChipEffects())
            if (effect.effectType == EChipEffectType::AllDamagePercentWithCardBonus)
                sum = sum + (effect.effectValue + cards * effect.subEffectValue) / 100;
    }
    return sum;
}

// Read by every unit hit; the minions' grades change only through their service, which moves its
// version (a missing service reads as version 0, so its arrival is seen too).
float DamageCalculationManager::GetMinionUnitDamageBonusPercent() {
    return Kept().Get(KeptFigure::MinionUnitDamage, [this] {
        MinionManager* minions = Held<MinionManager>();
        return minions ? minions->GetTotalUnitDamageBonusPercent() : 0.0f;
    });
}

// A new buff replaces the figures and the end time of a running one; nothing stacks and no time
// left over is carried on.
void DamageCalculationManager::ApplyMinionHeroBuff(float damagePercent, float cooldownAccelPercent,
                                                   float critChanceBonus, float duration) {
    _minionDamageBuffPercent = damagePercent;
    _minionCooldownAccelPercent = cooldownAccelPercent;
    _minionCritChanceBonus = critChanceBonus;
    _minionBuffEndTime = engine::Time::GameTime() + duration;
    // Kept hit terms carry this counter in their stamp, so a volley already under way works its
    // terms out again with the new buff.
    ++_timedBuffs;
    // The percentage becomes a speed factor: 20 is passed on as 1.2.
    if (cooldownAccelPercent > 0)
        if (auto cooldowns = Managers::Find<CooldownAccelerationManager>())
            cooldowns->SetMinionHeroAcceleration(1 + cooldownAccelPercent / 100);
    StartHeroBuffVisualAsync(duration);
}

void DamageCalculationManager::StartHeroBuffVisualAsync(float duration) {
    // Earlier visuals are stopped first, so a renewed buff doesn't leave the old one running
    // beside the new. The new one is started without waiting, and the buff doesn't depend on its
    // success.
    StopHeroBuffVisuals();
    PlayHeroBuffVisualAsync(duration).Forget();
}

engine::Task<> DamageCalculationManager::PlayHeroBuffVisualAsync(float duration) {
    try {
        auto slots = Managers::Find<UnitSpawnManager>();
        auto effects = Managers::Find<EffectManager>();
        if (!slots || !effects) co_return;
        MarineController* hero = slots->CenterMarine();
        if (!hero || !hero->IsAlive()) co_return;
        // The handles are made before the wait, since the hero may be gone by the time the effect
        // is ready; the plain pointer is not used after it.
        engine::Ref<UnitController> heroRef(hero);
        engine::Ref<engine::Node> heroNode(hero->GetNode());
        engine::Ref<EffectInstance> effect = co_await effects->PlayEffectWithDurationAsync(
            EEffectType::MinionHeroBuff, hero->GetNode()->Position(), duration, heroNode, heroNode);
        // Only an effect that was really made is kept, together with its hero, for
        // StopHeroBuffVisuals to stop later.
        if (effect) _heroBuffEffects.emplace_back(heroRef, KeptEffect::Of(std::move(effect)));
    } catch (const engine::TaskCanceled&) {
    } catch (const std::exception&) {
        // A visual that fails leaves the buff as it is.
    }
}

void DamageCalculationManager::StopHeroBuffVisuals() {
    // A visual runs in real time and the buff in game time: over a pause the visual may have ended,
    // and its object gone on to another effect of its template, which is not ours to stop.
    for (auto& [hero, effect] : _heroBuffEffects) effect.Stop();
    _heroBuffEffects.clear();
}

// Runs at the buff's end as well as on demand, and undoes all that ApplyMinionHeroBuff set up: the
// figures, the cooldown speed and the visual.
void DamageCalculationManager::ClearMinionHeroBuff() {
    _minionDamageBuffPercent = 0;
    _minionCooldownAccelPercent = 0;
    _minionCritChanceBonus = 0;
    _minionBuffEndTime = 0;
    ++_timedBuffs;
    if (auto cooldowns = Managers::Find<CooldownAccelerationManager>())
        cooldowns->ClearMinionHeroAcceleration();
    StopHeroBuffVisuals();
}

void DamageCalculationManager::UpdateMinionBuffs() {
    // An end time of 0 means no buff is set. Without that test every read after the end would
    // clear again, moving the counter and making kept hit terms stale for nothing.
    if (_minionBuffEndTime > 0 && engine::Time::GameTime() >= _minionBuffEndTime) ClearMinionHeroBuff();
}

bool DamageCalculationManager::IsMinionHeroBuffActive() const {
    // The exact opposite of the test in UpdateMinionBuffs: a buff of 5 seconds given at 100 is
    // active below 105 and over at 105. This one only answers and clears nothing.
    return _minionBuffEndTime > 0 && engine::Time::GameTime() < _minionBuffEndTime;
}

// No timer ends the buff here; reading it does, so the update must come before the return. A duel
// returns first and leaves the buff as it stands. The figure is in percent, and the hit's terms
// divide it by 100.
float DamageCalculationManager::GetMinionDamageBuffPercent() {
    if (DuelMode()) return 0;
    UpdateMinionBuffs();
    return _minionDamageBuffPercent;
}

// Ends the whole hero buff when its time is up, not just the critical chance, so the damage figure
// and the cooldown speed go with it.
float DamageCalculationManager::GetMinionCritChanceBonus() {
    if (DuelMode()) return 0;
    UpdateMinionBuffs();
    return _minionCritChanceBonus;
}

// The flame buff has its own end time, so it and the hero buff can overlap and end apart. Giving
// it again replaces both its strength and its end.
void DamageCalculationManager::ApplyFlameDamageBuff(float damagePercent, float duration) {
    _flameDamageBuffPercent = damagePercent;
    _flameDamageBuffEndTime = engine::Time::GameTime() + duration;
    ++_timedBuffs;
}

void DamageCalculationManager::ClearFlameDamageBuff() {
    _flameDamageBuffPercent = 0;
    _flameDamageBuffEndTime = 0;
    ++_timedBuffs;
}

float DamageCalculationManager::GetFlameDamageBuffPercent() {
    if (DuelMode()) return 0;
    // An expired buff is cleared before the figure is read, so the read that finds it over already
    // returns 0. Clearing also moves the counter, which makes hit terms kept with the old strength
    // stale.
    if (_flameDamageBuffEndTime > 0 && engine::Time::GameTime() >= _flameDamageBuffEndTime)
        ClearFlameDamageBuff();
    return _flameDamageBuffPercent;
}

}  // namespace cb
