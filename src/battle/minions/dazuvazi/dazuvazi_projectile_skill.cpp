/*
 * Fires timed bursts of projectiles and adds the effects that rarity rows unlock. OnInitialize
 * turns the rows into fields; OnExecute raises the executing flag and starts FireBurstAsync, which
 * reads those fields, aims once and calls FireProjectile for each shot. A shot's hit signal leads
 * to OnProjectileHit, which adds stacking damage and may spawn split shots. EndBurst lowers the
 * flag when the routine ends, and OnCleanup stops a burst still under way. Prefabs and the fire
 * point travel in the skill context, so they must be set before a burst reads them.
 */
#include "battle/minions/dazuvazi/dazuvazi_projectile_skill.h"

#include <algorithm>
#include <cmath>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "battle/minions/minion_projectile.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "battle/units/enemy_handle.h"
#include "battle/units/spawn/unit_spawn_manager.h"
#include "core/managers/managers.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "meta/minions/minion_rows.h"

namespace cb {

using minion_math::Now;
using minion_math::TruncateCount;

// With a null context or an empty reference nothing is stored; the two setters below follow the
// same rule.
void DazuVaziProjectileSkill::SetProjectilePrefab(MinionSkillContext* context,
                                                  engine::Ref<MinionProjectile> shot) {
    if (context && shot) context->SetSkillData(minion_keys::ProjectilePrefab, shot);
}
void DazuVaziProjectileSkill::SetSplitProjectilePrefab(MinionSkillContext* context,
                                                       engine::Ref<MinionProjectile> shot) {
    if (context && shot) context->SetSkillData(minion_keys::SplitProjectilePrefab, shot);
}
void DazuVaziProjectileSkill::SetFirePoint(MinionSkillContext* context, engine::Ref<engine::Node> point) {
    if (context && point) context->SetSkillData(minion_keys::FirePoint, point);
}

// Gives each rarity value a neutral default, so a rarity without a row adds nothing.
void DazuVaziProjectileSkill::ResetParameters() {
    _hasUncommon = _hasEpic = false;
    _splitChance = _uncommonPierceBonus = _epicStackPerHit = _epicMaxStack = 0;
    _mythicDmgBonus = _mythicKnockback = 0;
    _splitCount = _rareBonusShots = _legendaryPierce = 0;
    _splitDamageCoef = kDefaultSplitCoefficient;
}

void DazuVaziProjectileSkill::OnInitialize(MinionSkillContext* context) {
    _epicHitCounts.clear();
    ResetParameters();
    // Rows are applied in turn, so a later row of the same rarity overwrites the earlier one's
    // values.
    for (const MinionSkillDataSO* row : SpecialRows(context)) {
        switch (row->skillRarity) {
            case EMinionRarity::Uncommon:
                _hasUncommon = true;
                _splitChance = row->arg1;
                _splitCount = TruncateCount(row->arg2);
                _splitDamageCoef = row->arg3 > 0 ? row->arg3 : kDefaultSplitCoefficient;
                _uncommonPierceBonus = row->arg4;
                break;
            case EMinionRarity::Rare:
                _rareBonusShots = TruncateCount(row->arg1);
                break;
            case EMinionRarity::Epic:
                _hasEpic = true;
                _epicStackPerHit = row->arg1;
                _epicMaxStack = row->arg2;
                break;
            case EMinionRarity::Legendary:
                _legendaryPierce = TruncateCount(row->arg1);
                break;
            case EMinionRarity::Mythic:
                _mythicDmgBonus = row->arg1;
                _mythicKnockback = row->arg2;
                break;
        }
    }
}

void DazuVaziProjectileSkill::OnExecute(MinionSkillContext* context, engine::Node* target) {
    if (!target || _isBurstExecuting) return;
    BaseMinionController* host = Host(context);
    if (!host) return;
    // Raised before the routine starts, so a second attack is refused until the burst ends or is
    // cleaned up. The routine shares ownership of the skill and context across its waits, but
    // holds only a Ref to the target and must test whether it is gone.
    _isBurstExecuting = true;
    _burst = FireBurstAsync(*host, Self<DazuVaziProjectileSkill>(), context->shared_from_this(),
                            engine::Ref<engine::Node>(target));
}

bool DazuVaziProjectileSkill::IsCarrierOnField() {
    auto spawns = Managers::Find<UnitSpawnManager>();
    return spawns && spawns->GetSpawnedUnit(EUnitType::Carrier) != nullptr;
}

// Runs on the minion: it ends at any wait when the minion goes, and cleanup stops it.
engine::Routine DazuVaziProjectileSkill::FireBurstAsync(BaseMinionController&,
                                                        std::shared_ptr<DazuVaziProjectileSkill> self,
                                                        std::shared_ptr<MinionSkillContext> context,
                                                        engine::Ref<engine::Node> target) {
    // The destructor runs on an early co_return too, so the flag does not stay raised. Locals are
    // destroyed before the coroutine's parameters, so self still owns the skill at that point.
    struct BurstEnd {
        DazuVaziProjectileSkill* skill;
        ~BurstEnd() { skill->EndBurst(); }
    } end{self.get()};
    const MinionSkillDataSO* base = context->BaseAttackData;
    // A base row asking for 4 shots and a rare bonus of 2 give 6; without a base row the count
    // starts from 3.
    const int32_t shots =
        self->_rareBonusShots + (base ? TruncateCount(base->arg2) : static_cast<int32_t>(kDefaultShots));
    const float coefficient = (base ? base->arg3 : kDefaultCoefficient) + self->_mythicDmgBonus;
    const float spreadLow = base ? base->arg4 : kDefaultSpreadLow;
    const float spreadHigh = base ? base->arg5 : kDefaultSpreadHigh;
    int32_t pierce = self->_legendaryPierce;
    // The Carrier is looked up once, before the lead wait, so its coming or going mid-burst does
    // not change the piercing.
    if (self->_hasUncommon && IsCarrierOnField()) pierce += TruncateCount(self->_uncommonPierceBonus);
    MinionProjectile* shotTemplate = ShotTemplate(context.get(), minion_keys::ProjectilePrefab);
    const engine::Vec2 start = PointOr(context.get(), minion_keys::FirePoint);
    const engine::Vec2 baseDirection =
        target ? minion_math::UnitOrZero(target->Position() - start) : engine::Vec2{};
    co_await engine::Delay(kBurstLeadSeconds);
    // A pooled enemy that died still exists: the burst goes on at it.
    if (!target || !context->Transform()) co_return;
    // Computed after the lead wait and once per burst, so its shots all carry the same damage.
    const float damage = CoefficientDamage(context.get(), coefficient);
    for (int32_t i = 0; i < shots; ++i) {
        const float angle = engine::Random::Global().Range(spreadLow, spreadHigh);
        const engine::Vec2 direction =
            minion_math::UnitOrZero(minion_math::RotatedDegrees(baseDirection, angle));
        self->FireProjectile(context.get(), shotTemplate, start, direction, target.Get(), damage, pierce);
        // No gap follows the last shot: three shots leave at about 0.5, 0.6 and 0.7 seconds.
        if (i < shots - 1) {
            co_await engine::Delay(kShotGapSeconds);
            if (!context->Transform()) co_return;
        }
    }
    // Reached only when the loop has run to its end; the early exits leave the time untouched.
    context->LastAttackTime = Now();  // the next cooldown counts from the burst's end
}

void DazuVaziProjectileSkill::EndBurst() {
    _isBurstExecuting = false;
    _burst = {};
}

void DazuVaziProjectileSkill::FireProjectile(MinionSkillContext* context, MinionProjectile* shotTemplate,
                                             engine::Vec2 start, engine::Vec2 direction, engine::Node* target,
                                             float damage, int32_t pierce) {
    const EUnitRaceType race = context->RaceType();
    if (!shotTemplate) {
        // Without a template the damage goes straight to the target, with no flight, piercing or
        // call to OnProjectileHit.
        ApplySingleDamage(target, damage, race, context, true);
        return;
    }
    MinionProjectile* shot = MinionProjectile::Spawn(shotTemplate, start);
    if (!shot) return;
    shot->Initialize(direction, damage, race, context->MinionId());
    if (pierce != 0) shot->SetPierce(pierce);
    if (!_hasEpic && !_hasUncommon) return;
    // Weak pointers let a shot outlive the skill or its context without keeping either alive; a
    // hit after that does nothing.
    std::weak_ptr<DazuVaziProjectileSkill> weakSelf = Self<DazuVaziProjectileSkill>();
    std::weak_ptr<MinionSkillContext> weakContext = context->shared_from_this();
    shot->OnHitWithEnemy.Connect(context->Controller.Get(), [weakSelf, weakContext, damage](
                                                                engine::Vec2 at, BaseEnemyController* enemy) {
        auto self = weakSelf.lock();
        auto live = weakContext.lock();
        if (self && live) self->OnProjectileHit(live.get(), enemy, at, damage);
    });
}

void DazuVaziProjectileSkill::OnProjectileHit(MinionSkillContext* context, BaseEnemyController* enemy,
                                              engine::Vec2, float baseDamage) {
    if (!enemy || !enemy->IsAlive()) return;
    if (_hasEpic) {
        // Keyed by the enemy's life, so a pooled enemy that comes back counts as new.
        int32_t& hits = _epicHitCounts[EnemyHandle(enemy).Key()];
        // The count is read before it is raised, so the first hit adds nothing. With 10 per hit
        // and a cap of 25, later hits add 10, 20, then 25 percent: at 200 damage, 20, 40 and 50.
        const float bonus = std::min(_epicStackPerHit * static_cast<float>(hits), _epicMaxStack);
        if (bonus > 0)
            ApplySingleDamage(enemy->GetNode(), bonus * baseDamage / 100, context->RaceType(), context,
                              false);
        ++hits;
    }
    // The chance is in percent and rolled anew on each hit, so one piercing shot may split more
    // than once.
    if (_hasUncommon && _splitCount > 0 && _splitChance > 0 &&
        engine::Random::Global().Range(0.0f, 100.0f) < _splitChance)
        SpawnSplitProjectiles(context, enemy->GetNode()->Position());
}

// Split shots fly every way through everything they meet; they neither stack nor split again.
void DazuVaziProjectileSkill::SpawnSplitProjectiles(MinionSkillContext* context, engine::Vec2 origin) {
    MinionProjectile* shotTemplate =
        ShotTemplate(context, minion_keys::SplitProjectilePrefab, minion_keys::ProjectilePrefab);
    if (!shotTemplate) return;
    // Worked out from the split coefficient at the time of the hit, not from the damage of the
    // shot that split.
    const float damage = CoefficientDamage(context, _splitDamageCoef);
    for (int32_t i = 0; i < _splitCount; ++i) {
        // Each direction has its own roll, so the shots are not evenly spaced; 90 degrees becomes
        // about 1.571 radians.
        const float a = engine::Random::Global().Range(0.0f, 360.0f) / minion_math::kDegreesPerRadian;
        MinionProjectile* shot = MinionProjectile::Spawn(shotTemplate, origin);
        if (!shot) continue;
        shot->Initialize(engine::Vec2{std::cos(a), std::sin(a)}, damage, context->RaceType(),
                         context->MinionId());
        shot->SetPierce(-1);
    }
}

void DazuVaziProjectileSkill::OnCleanup() {
    _epicHitCounts.clear();
    // Stopped before the handle is dropped; lowering the flag then lets the skill execute again.
    _burst.Stop();
    _burst = {};
    _isBurstExecuting = false;
}

}  // namespace cb
