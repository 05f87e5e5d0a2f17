// The Stormcaller's electric orb volley: after enough storm hits, one orb per offset of the skin
// skill's set, each at a random enemy in range (every enemy once before any twice).
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/pools/object_pool_manager.h"
#include "battle/units/templer/electric_orb_controller.h"
#include "battle/units/templer/templer_controller.h"
#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "meta/skins/skin_skill_effect_config_so.h"

namespace cb {

namespace {
constexpr float kAimEpsilon = 1e-5f;
}  // namespace

void TemplerController::OnProjectileHitEnemy() {
    if (!_hasElectricOrbSkill) return;
    if (++_electricOrbAttackCounter < _electricOrbAttackRequired) return;
    _electricOrbAttackCounter = 0;
    TriggerElectricOrbs();
}

void TemplerController::TriggerElectricOrbs() {
    if (!_electricOrbTemplate || !_skinSkillEffectConfig) return;
    const engine::Vec2 here = GetNode()->Position();
    std::vector<EnemyRef> eligible;
    for (const EnemyRef& ref : GetFieldAliveEnemies()) {
        const BaseEnemyController* enemy = ref.Get();
        if (enemy && enemy->IsAlive() && !enemy->IsStealthed() &&
            (enemy->Position() - here).Length() <= BaseRange)
            eligible.push_back(ref);
    }
    if (eligible.empty()) return;
    const std::vector<SkinSkillOffset>& offsets =
        _skinSkillEffectConfig->GetElectricOrbPositions(_electricOrbCount);
    std::vector<EnemyRef> unpicked = eligible;
    engine::Random& random = engine::Random::Global();
    if (!_objectPoolManager) return;
    ObjectPool<ElectricOrbController>* pool = _objectPoolManager->GetPool(_electricOrbTemplate.Get());
    if (!pool) return;
    for (const SkinSkillOffset& offset : offsets) {
        EnemyRef target;
        if (!unpicked.empty()) {
            const size_t at = random.Below(static_cast<uint32_t>(unpicked.size()));
            target = unpicked[at];
            unpicked.erase(unpicked.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
            target = eligible[random.Below(static_cast<uint32_t>(eligible.size()))];
        }
        if (!target) continue;
        const engine::Vec2 from = here + offset.Plane();
        const engine::Vec2 toTarget = target->Position() - from;
        const float distance = toTarget.Length();
        const engine::Vec2 direction = distance <= kAimEpsilon ? engine::Vec2{} : toTarget * (1 / distance);
        ElectricOrbController* orb = pool->Get();
        if (!orb) continue;
        orb->Initialize(UnitRace(), this, from, direction, _skinSkillEffectConfig->ElectricOrbSpeed(),
                        _skinSkillEffectConfig->ElectricOrbMaxDistance(),
                        _skinSkillEffectConfig->ElectricOrbDamageMultiplier());
    }
}

}  // namespace cb
