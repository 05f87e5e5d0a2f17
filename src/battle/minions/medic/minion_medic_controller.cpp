/*
 * Fits the shared minion controller to the Medic by choosing the skill type, the target and what
 * the skill is given. ConfigureSkill puts the area template into the context, where the area
 * coroutine looks it up each time an area is laid. PerformAttack is a direct hit on one enemy and
 * does not touch the skill.
 */
#include "battle/minions/medic/minion_medic_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/minions/minion_skill_context.h"
#include "battle/minions/minion_skill_keys.h"
#include "engine/animation/animator.h"
#include "engine/log/log.h"
#include "engine/templates/component_registry.h"
#include "meta/minions/minion_rows.h"

namespace cb {

REGISTER_COMPONENT(Minion_Medic_Controller, MINION_CONTROLLER_OPTIONAL_FIELDS, "_firePoint");

void Minion_Medic_Controller::OnInitialized() {
    BaseMinionController::OnInitialized();
    CurrentBunker();
}

EMinionSkillType Minion_Medic_Controller::GetSkillType() const {
    // Missing data and data without a skill type both lead to the Medic's own skill.
    return _data && _data->skillType != EMinionSkillType::None ? _data->skillType
                                                               : EMinionSkillType::MedicHeroBuff;
}

void Minion_Medic_Controller::ConfigureSkill(IMinionSkill*, MinionSkillContext* context) {
    engine::Node* area = TemplateNodeAt(_areaEffectPrefab);
    engine::Log::Debug("[Minion_Medic] ConfigureSkill 호출됨. _areaEffectPrefab: {}",
                       area ? area->Name() : "null");
    if (area) {
        context->SetSkillData(minion_keys::AreaEffectPrefab, engine::Ref<engine::Node>(area));
        engine::Log::Debug("[Minion_Medic] AreaEffectPrefab 설정 완료: {}", area->Name());
    } else {
        // Only the look is lost: the area coroutine warns as well, but still deals its damage.
        engine::Log::Warn("[Minion_Medic] _areaEffectPrefab이 null입니다! 인스펙터에서 할당해주세요.");
    }
    StorePoint(context, minion_keys::FirePoint, _firePoint);
    StoreAnimator(context, true);
}

engine::Node* Minion_Medic_Controller::FindTarget() {
    // Range is measured from the bunker, not from where the Medic stands.
    return NearestEnemyFrom(GetBunkerPosition(), _data ? _data->range : DefaultRange);
}

void Minion_Medic_Controller::PerformAttack(engine::Node* target) {
    auto* enemy = target ? target->GetComponent<BaseEnemyController>() : nullptr;
    if (!enemy || !enemy->IsAlive() || enemy->IsStealthed()) return;
    const EUnitRaceType race = _data ? _data->raceType : EUnitRaceType::Human;
    enemy->TakeMinionDamage(CalculateDamage(), race, MinionId(), GetNode()->Position());
    // Reached only after a hit, so a dead or stealthed target starts no animation.
    PlayAttackAnimation();
}

}  // namespace cb
