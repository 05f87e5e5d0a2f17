/*
 * Holds the skill rows that apply to a minion and answers its skills' questions about position,
 * range, cooldown and damage inputs. SetSkillTierData stores the rows and picks three of them, and
 * the cooldown and radius getters then read the picked base attack. Position, rental and distance
 * are asked of the live controller and target at each call. A missing controller, row or
 * non-positive value yields a fallback, so the getters also work before the rows are set and after
 * Cleanup.
 */
#include "battle/minions/minion_skill_context.h"

#include "battle/minions/base_minion_controller.h"
#include "battle/minions/minion_field_math.h"
#include "engine/scene/node.h"
#include "meta/minions/minion_rows.h"
#include "meta/minions/minion_save_data.h"

namespace cb {

MinionSkillContext::MinionSkillContext(BaseMinionController* controller, const MinionDataSO* data,
                                       std::shared_ptr<MinionSaveData> saveData, engine::Node* heroTransform)
    : Controller(controller), Data(data), SaveData(std::move(saveData)), HeroTransform(heroTransform) {}

void MinionSkillContext::SetSkillTierData(EMinionRarity effectiveRarity,
                                          const std::vector<const MinionSkillDataSO*>* unlockedData) {
    EffectiveRarity = effectiveRarity;
    // A null list keeps the rows already held, so only the rarity changes and the picks are made
    // again.
    if (unlockedData && unlockedData != &UnlockedSkillData) UnlockedSkillData = *unlockedData;
    PickTierRows();
}

// The base attack and the special of the highest tier, the first of equal tiers winning; the base
// special is the special row with the lowest id.
void MinionSkillContext::PickTierRows() {
    // Cleared first, so a list without specials leaves HasSpecialSkill false instead of keeping an
    // earlier pick.
    BaseAttackData = SpecialSkillData = BaseSpecialSkillData = nullptr;
    for (const MinionSkillDataSO* row : UnlockedSkillData) {
        if (!row) continue;
        if (row->isBaseAttack) {
            if (!BaseAttackData || row->skillRarity > BaseAttackData->skillRarity) BaseAttackData = row;
            continue;
        }
        // The strict comparison keeps the earlier row on a tie: for specials 11 (tier 1), 12 (tier
        // 3) and 13 (tier 3), this picks 12 while the base special is 11.
        if (!SpecialSkillData || row->skillRarity > SpecialSkillData->skillRarity) SpecialSkillData = row;
        if (!BaseSpecialSkillData || row->id < BaseSpecialSkillData->id) BaseSpecialSkillData = row;
    }
}

std::vector<const MinionSkillDataSO*> MinionSkillContext::GetSkillDataByRarity(bool isBaseAttack) const {
    std::vector<const MinionSkillDataSO*> rows;
    for (const MinionSkillDataSO* row : UnlockedSkillData)
        if (row && row->isBaseAttack == isBaseAttack) rows.push_back(row);
    return rows;
}

void MinionSkillContext::Cleanup() {
    Controller = {};
    Data = nullptr;
    SaveData.reset();
    HeroTransform = {};
    CurrentTarget = {};
    // These point into row data the context does not own, so they are dropped, not deleted.
    BaseAttackData = SpecialSkillData = BaseSpecialSkillData = nullptr;
    SkillData.clear();
    UnlockedSkillData.clear();
    EffectiveRarity = EMinionRarity::Uncommon;
}

engine::Node* MinionSkillContext::Transform() const {
    BaseMinionController* controller = Controller.Get();
    return controller ? controller->GetNode() : nullptr;
}

engine::Vec2 MinionSkillContext::Position() const {
    engine::Node* node = Transform();
    return node ? node->Position() : engine::Vec2{};
}

bool MinionSkillContext::IsRental() const {
    BaseMinionController* controller = Controller.Get();
    return controller && controller->IsRental();
}

float MinionSkillContext::RentalAttack() const {
    BaseMinionController* controller = Controller.Get();
    return controller ? controller->RentalAttack() : 0;
}

float MinionSkillContext::AttackCooldown() const {
    return BaseAttackData && BaseAttackData->arg1 > 0 ? BaseAttackData->arg1 : DefaultCooldown;
}

float MinionSkillContext::AttackRange() const { return Data && Data->range > 0 ? Data->range : DefaultRange; }

// LastAttackTime starts at -1.5, so at clock 0 a 1.5 cooldown is ready at once, while a cooldown
// of 3 must wait until 1.5.
bool MinionSkillContext::IsCooldownReady() const {
    return AttackCooldown() <= minion_math::Now() - LastAttackTime;
}

float MinionSkillContext::DistanceToTarget() const {
    engine::Node* self = Transform();
    engine::Node* target = CurrentTarget.Get();
    // The largest float puts a missing minion or target out of any ordinary range, where 0 would
    // pass IsTargetInRange.
    if (!self || !target) return std::numeric_limits<float>::max();
    return engine::Vec2::Distance(self->Position(), target->Position());
}

bool MinionSkillContext::IsTargetInRange() const { return DistanceToTarget() <= AttackRange(); }

EUnitRaceType MinionSkillContext::RaceType() const { return Data ? Data->raceType : EUnitRaceType::None; }

float MinionSkillContext::SkillRadius() const {
    return BaseAttackData && BaseAttackData->arg2 > 0 ? BaseAttackData->arg2 : DefaultSkillRadius;
}

int32_t MinionSkillContext::MinionId() const { return Data ? Data->id : 0; }

}  // namespace cb
