/*
 * Runs the shared life cycle of minion skills and gives concrete skills their damage, targeting,
 * projectile and effect helpers. CanExecute, Execute and OnUpdate test the initialized flag before
 * they hand control to the derived class's hook, so a skill acts just between Initialize and
 * Cleanup. A typical attack turns the context into a damage number, then passes that number to an
 * area strike, a single strike or a launched projectile. Managers are looked up at the moment of
 * use, and a missing one leads to a fallback or to no action. Hit effects come from one mapping
 * cached for all skills together.
 */
#include <memory>

#include "battle/damage/damage_calculation_manager.h"
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_effect_mapping_so.h"
#include "battle/minions/minion_skill_keys.h"
#include "core/assets/resource_manager.h"
#include "core/managers/managers.h"
#include "engine/animation/animator.h"
#include "engine/app/reset_registry.h"
#include "engine/scene/node.h"
#include "meta/minions/minion_manager.h"
#include "meta/minions/minion_rows.h"

namespace cb {

namespace {

constexpr float kZeroTargetSqr = 1e-10f;

// The loaded flag is kept apart from the pointer so that a lookup which yielded nothing is
// remembered too, and is not repeated on later hits.
struct EffectMappingCache {
    std::shared_ptr<const MinionSkillEffectMappingSO> mapping;
    bool loaded = false;
};
// A function-local static is built on first use, so the cache is ready whenever it is asked for,
// whatever the order in which other files construct their statics.
EffectMappingCache& MappingCache() {
    static EffectMappingCache cache;
    return cache;
}
const engine::ResetRegistration kResetMapping("minion skill effect mapping", [] { MappingCache() = {}; });

// Every living enemy within the radius of the centre, the stealthed too when asked, takes the
// damage from the minion; `struck` is handed where each one stood as it was hit. The count.
template <class Struck>
int StrikeArea(engine::Vec2 center, float radius, float damage, EUnitRaceType raceType,
               MinionSkillContext* context, bool withStealthed, Struck struck) {
    engine::Node* self = context ? context->Transform() : nullptr;
    auto detection = Managers::Find<DetectionManager>();
    if (!self || !detection) return 0;
    const engine::Vec2 source = self->Position();
    int hits = 0;
    // An earlier hit in this loop may have ended an enemy further down the list, so a reference is
    // resolved and tested for life only when its turn comes.
    for (const auto& ref : detection->GetEnemiesInRangeFromPosition(center, radius, withStealthed)) {
        BaseEnemyController* enemy = ref.Get();
        if (!enemy || !enemy->IsAlive()) continue;
        // Read before the damage, because the hit may kill the enemy and struck still needs the
        // place where it stood.
        const engine::Vec2 at = enemy->GetNode()->Position();
        // Narrows detection's answer to the distance between positions, edge included: with a
        // radius of 1.5 an enemy 1.5 away is hit and one 1.6 away is not.
        if (engine::Vec2::Distance(at, center) > radius) continue;
        enemy->TakeMinionDamage(damage, raceType, context->MinionId(), source);
        ++hits;
        struck(at);
    }
    return hits;
}

}  // namespace

// ---- the template ----

float BaseMinionSkill::GetSpecialSkillCooldown(MinionSkillContext* context) {
    // A missing row and a zero or negative arg1 all read as no cooldown, so callers never get a
    // negative time.
    if (!context || !context->SpecialSkillData) return 0;
    const float cooldown = context->SpecialSkillData->arg1;
    return cooldown > 0 ? cooldown : 0;
}

void BaseMinionSkill::Initialize(MinionSkillContext* context) {
    _isInitialized = true;
    OnInitialize(context);
}

// In range the normal attack's cooldown gates; out of range, or with nothing to aim at, only a
// skill that needs no enemy goes on, and then without the base's cooldown.
bool BaseMinionSkill::CanExecute(MinionSkillContext* context) {
    if (!context || !_isInitialized) return false;
    if (context->CurrentTarget && context->IsTargetInRange()) {
        if (!context->IsCooldownReady()) return false;
    } else if (RequiresEnemyForSpecialSkill()) {
        return false;
    }
    // The derived class is asked last, so its check can count on a non-null context and an
    // initialized skill.
    return OnCanExecute(context);
}

// Repeats the CanExecute test, so a refused call changes nothing. The target is passed on
// unchecked and may be null; hooks have to test it themselves.
void BaseMinionSkill::Execute(MinionSkillContext* context, engine::Node* target) {
    if (!CanExecute(context)) return;
    // Stamped before the hook runs, so an OnExecute that returns early, for instance on a null
    // target, still leaves a fresh attack time behind.
    context->LastAttackTime = minion_math::Now();
    OnExecute(context, target);
}

void BaseMinionSkill::OnUpdate(MinionSkillContext* context) {
    if (_isInitialized) OnSkillUpdate(context);
}

void BaseMinionSkill::Cleanup() {
    // Cleared before the hook, so the skill already refuses executions and updates while OnCleanup
    // releases its state.
    _isInitialized = false;
    OnCleanup();
}

std::vector<const MinionSkillDataSO*> BaseMinionSkill::SpecialRows(MinionSkillContext* context) {
    std::vector<const MinionSkillDataSO*> rows;
    if (!context) return rows;
    // Rows are kept by comparing rarity values, so the order of the EMinionRarity enumerators
    // decides which tiers apply. The pointers are borrowed from the context's data, and rows keep
    // the order in which the context returned them.
    for (const MinionSkillDataSO* row : context->GetSkillDataByRarity(false))
        if (row->skillRarity <= context->EffectiveRarity) rows.push_back(row);
    return rows;
}

// ---- damage ----

MinionDamageResult BaseMinionSkill::CalculateDamageResult(MinionSkillContext* context,
                                                          engine::Vec2 targetPosition, float criticalChance,
                                                          float criticalMultiplier) {
    // Coefficients are percentages, so 100 leaves the damage unscaled.
    return CalculateDamageResultWithCoefficient(context, 100, targetPosition, criticalChance,
                                                criticalMultiplier);
}

MinionDamageResult BaseMinionSkill::CalculateDamageResultWithCoefficient(MinionSkillContext* context,
                                                                         float damageCoefficient,
                                                                         engine::Vec2 targetPosition,
                                                                         float criticalChance,
                                                                         float criticalMultiplier) {
    // A position left at zero is replaced by the current target's, which lets callers pass {} when
    // they have no better point. Without a target the zero position goes through as it is.
    if (context && targetPosition.LengthSquared() < kZeroTargetSqr)
        if (engine::Node* target = context->CurrentTarget.Get()) targetPosition = target->Position();
    const int32_t minionId = context ? context->MinionId() : 0;
    const bool rental = context && context->IsRental();
    // Set for rentals only, so that an owned minion reaches the calculator with no override.
    const std::optional<float> overrideAttack =
        rental ? std::optional<float>(context->RentalAttack()) : std::nullopt;
    // Exactly 100 takes the calculator's plain path; other values, 99.9 included, take the one
    // with a coefficient.
    if (auto calculator = Managers::Find<DamageCalculationManager>())
        return damageCoefficient == 100
                   ? calculator->CalculateMinionDamage(minionId, targetPosition, criticalChance,
                                                       criticalMultiplier, overrideAttack)
                   : calculator->CalculateMinionDamageWithCoefficient(minionId, damageCoefficient,
                                                                      targetPosition, criticalChance,
                                                                      criticalMultiplier, overrideAttack);
    // Fallback without a calculator: a rental starts from its own attack, another minion from a
    // share of the default hero attack. With a rental attack of 80 and a damageCoefficient of 150
    // the result is 80 * 150 / 100 = 120. The critical chance is not rolled here and the target
    // position plays no part.
    float base = 0;
    if (rental) {
        base = context->RentalAttack();
    } else {
        auto minions = Managers::Find<MinionManager>();
        const float coefficient =
            minions ? minions->GetMinionAtkCoefficient(minionId) : MinionManager::DefaultAttackCoefficient;
        base = DamageCalculationManager::DEFAULT_MINION_HERO_ATK * coefficient / 100;
    }
    base = base * damageCoefficient / 100;
    return MinionDamageResult(base, base, false, minionId, 1, 0, criticalMultiplier);
}

// The critical chance is zero, so the figure is the same damage a skill can apply to several
// enemies without a roll in between.
float BaseMinionSkill::CalculateDamage(MinionSkillContext* context, engine::Vec2 targetPosition) {
    return CalculateDamageResult(context, targetPosition, 0, kDefaultCriticalMultiplier).finalDamage;
}

// Passes an empty position, so the calculation uses the current target's place when there is one.
float BaseMinionSkill::CoefficientDamage(MinionSkillContext* context, float damageCoefficient) {
    return CalculateDamageResultWithCoefficient(context, damageCoefficient, {}, 0, kDefaultCriticalMultiplier)
        .finalDamage;
}

// Searches from the minion's own position out to its attack range. Null means no node, no
// detection manager or no enemy found, and callers must allow for it.
engine::Node* BaseMinionSkill::FindTarget(MinionSkillContext* context) {
    engine::Node* self = context ? context->Transform() : nullptr;
    auto detection = Managers::Find<DetectionManager>();
    if (!self || !detection) return nullptr;
    BaseEnemyController* enemy =
        detection->GetNearestEnemyFromPosition(self->Position(), context->AttackRange(), false).Get();
    return enemy ? enemy->GetNode() : nullptr;
}

int BaseMinionSkill::ApplyAreaDamage(engine::Vec2 center, float radius, float damage, EUnitRaceType raceType,
                                     MinionSkillContext* context, bool playHitEffect) const {
    // Stealthed enemies are left out here. The lambda runs during the call only, so capturing by
    // reference holds.
    return StrikeArea(center, radius, damage, raceType, context, false, [&](engine::Vec2 at) {
        if (playHitEffect) PlayHitEffect(at);
    });
}

// True means a living enemy was found on the target and the damage was handed to it; it does not
// tell whether the enemy survived.
bool BaseMinionSkill::ApplySingleDamage(engine::Node* target, float damage, EUnitRaceType raceType,
                                        MinionSkillContext* context, bool playHitEffect) const {
    engine::Node* self = context ? context->Transform() : nullptr;
    BaseEnemyController* enemy = minion_math::LivingEnemyOn(target);
    if (!self || !enemy) return false;
    enemy->TakeMinionDamage(damage, raceType, context->MinionId(), self->Position());
    if (playHitEffect) PlayHitEffect(target->Position());
    return true;
}

// Works from finalDamage alone; the two unnamed arguments have no influence on the strike.
int BaseMinionSkill::ApplyAreaDamageWithLogging(engine::Vec2 center, float radius,
                                                const MinionDamageResult& damageResult,
                                                EUnitRaceType raceType, MinionSkillContext* context, float,
                                                bool, bool playHitEffect) const {
    return ApplyAreaDamage(center, radius, damageResult.finalDamage, raceType, context, playHitEffect);
}

// Unlike ApplyAreaDamage, this reaches stealthed enemies as well and plays no hit effects.
int BaseMinionSkill::ApplyAreaDamageWithStealth(engine::Vec2 center, float radius, float damage,
                                                EUnitRaceType raceType, MinionSkillContext* context) {
    return StrikeArea(center, radius, damage, raceType, context, true, [](engine::Vec2) {});
}

// Tries the key first and the fallback key second. The template is borrowed, and null tells the
// caller to deal its damage some other way.
MinionProjectile* BaseMinionSkill::ShotTemplate(MinionSkillContext* context, const char* key,
                                                const char* fallbackKey) {
    if (!context) return nullptr;
    if (auto* found = context->GetSkillData<engine::Ref<MinionProjectile>>(key).Get()) return found;
    return fallbackKey ? context->GetSkillData<engine::Ref<MinionProjectile>>(fallbackKey).Get() : nullptr;
}

// Falls back in steps: the node under the key, the node under the fallback key, then the minion's
// own position. A null context gives the zero vector.
engine::Vec2 BaseMinionSkill::PointOr(MinionSkillContext* context, const char* key, const char* fallbackKey) {
    if (!context) return {};
    if (auto* point = context->GetSkillData<engine::Ref<engine::Node>>(key).Get()) return point->Position();
    if (fallbackKey)
        if (auto* point = context->GetSkillData<engine::Ref<engine::Node>>(fallbackKey).Get())
            return point->Position();
    return context->Position();
}

// Spawning can yield null, so the result must be tested before use. Callers add launch offsets,
// path damage or hit handlers to the returned shot, after Initialize has given it target and
// damage.
MinionProjectile* BaseMinionSkill::LaunchAt(MinionSkillContext* context, MinionProjectile* shotTemplate,
                                            engine::Vec2 start, engine::Node* target, float damage) {
    MinionProjectile* shot = MinionProjectile::Spawn(shotTemplate, start);
    if (shot) shot->Initialize(target, damage, context->RaceType(), context->MinionId());
    return shot;
}

void BaseMinionSkill::SetStoredTrigger(MinionSkillContext* context, const char* triggerKey) {
    if (!context) return;
    engine::Animator* animator =
        context->GetSkillData<engine::Ref<engine::Animator>>(minion_keys::Animator).Get();
    const std::string trigger = context->GetSkillData<std::string>(triggerKey);
    // A minion with no animator or with an empty trigger name just skips the animation; the attack
    // itself does not depend on it.
    if (animator && !trigger.empty()) animator->SetTrigger(trigger);
}

BaseMinionController* BaseMinionSkill::Host(MinionSkillContext* context) {
    return context ? context->Controller.Get() : nullptr;
}

// ---- effects ----

const MinionSkillEffectMappingSO* BaseMinionSkill::EffectMapping() {
    EffectMappingCache& cache = MappingCache();
    if (!cache.loaded) {
        // Marked before the attempt, so even a failed one counts as done until the cache is reset.
        cache.loaded = true;
        if (auto resources = Managers::Find<ResourceManager>())
            cache.mapping =
                resources->LoadResource<MinionSkillEffectMappingSO>(MinionSkillEffectMappingSO::kPath);
    }
    // The cache owns the mapping. The raw pointer must not be kept across ResetEffectMapping,
    // which drops that ownership and makes the next call load again.
    return cache.mapping.get();
}

void BaseMinionSkill::ResetEffectMapping() { MappingCache() = {}; }

EEffectType BaseMinionSkill::GetHitEffectType() const {
    const MinionSkillEffectMappingSO* mapping = EffectMapping();
    return mapping ? mapping->GetHitEffectType(SkillType()) : EEffectType::None;
}

// None as the override means that the mapping decides, so passing None does not silence the
// effect. If the mapping gives None as well, PlayEffect drops the request.
void BaseMinionSkill::PlayHitEffect(engine::Vec2 position, EEffectType effectTypeOverride) const {
    const EEffectType effect =
        effectTypeOverride != EEffectType::None ? effectTypeOverride : GetHitEffectType();
    PlayEffect(effect, position);
}

// Starts the effect without waiting for it, so damage code never stalls on visuals.
void BaseMinionSkill::PlayEffect(EEffectType effectType, engine::Vec2 position, engine::Node* followTarget) {
    if (effectType == EEffectType::None) return;
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectUnawaited(effectType, position, engine::Ref<engine::Node>(followTarget));
}

void BaseMinionSkill::PlayEffectWithScale(EEffectType effectType, engine::Vec2 position, engine::Vec2 scale) {
    if (effectType == EEffectType::None) return;
    // The scale is two-dimensional, so the third component is held at 1.
    if (auto effects = Managers::Find<EffectManager>())
        effects->PlayEffectWithScaleUnawaited(effectType, position, {scale.x, scale.y, 1}, {}, {});
}

}  // namespace cb
