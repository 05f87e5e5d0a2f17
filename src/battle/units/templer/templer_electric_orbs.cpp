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
// Distances up to this count as zero when an orb is aimed, so SpawnElectricOrb never divides by
// zero.
constexpr float kAimEpsilon = 1e-5f;
}  // namespace

// Fires on the hit that reaches the requirement: with 5 required, hits one to four return early
// and the fifth sends the volley.
void TemplerController::OnProjectileHitEnemy() {
    if (!_hasElectricOrbSkill) return;
    if (++_electricOrbAttackCounter < _electricOrbAttackRequired) return;
    // Cleared before the volley, so one that finds nobody in range still uses up the hits that
    // earned it.
    _electricOrbAttackCounter = 0;
    TriggerElectricOrbs();
}

void TemplerController::TriggerElectricOrbs() {
    // SpawnElectricOrb reads the config without a check of its own and relies on this one.
    if (!_electricOrbTemplate || !_skinSkillEffectConfig) return;
    const engine::Vec2 here = GetNode()->Position();
    std::vector<EnemyRef> eligible;
    for (const EnemyRef& ref : GetFieldAliveEnemies()) {
        const BaseEnemyController* enemy = ref.Get();
        if (enemy && enemy->IsAlive() && !enemy->IsStealthed() &&
            (enemy->Position() - here).Length() <= BaseRange)
            eligible.push_back(ref);
    }
    // SelectTargetsForElectricOrbs draws an index below the list's size, so it must not be given
    // an empty list.
    if (eligible.empty()) return;
    const std::vector<SkinSkillOffset>& offsets =
        _skinSkillEffectConfig->GetElectricOrbPositions(_electricOrbCount);
    // One target per offset, so both lists share the index in the loop below.
    const std::vector<EnemyRef> targets = SelectTargetsForElectricOrbs(eligible, offsets.size());
    for (size_t i = 0; i < offsets.size(); ++i) SpawnElectricOrb(here + offsets[i].Plane(), targets[i].Get());
}

// Each pick takes an enemy not picked yet while there is one; then any enemy again.
std::vector<TemplerController::EnemyRef> TemplerController::SelectTargetsForElectricOrbs(
    const std::vector<EnemyRef>& eligible, size_t count) {
    // A working copy, because picks are erased from it while the full list is still needed for
    // repeats. With 3 eligible enemies and 5 orbs, the first three picks are all different and the
    // last two are drawn from all 3 again.
    std::vector<EnemyRef> unpicked = eligible;
    std::vector<EnemyRef> picks;
    engine::Random& random = engine::Random::Global();
    for (size_t i = 0; i < count; ++i) {
        if (unpicked.empty()) {
            picks.push_back(eligible[random.Below(static_cast<uint32_t>(eligible.size()))]);
            continue;
        }
        const size_t at = random.Below(static_cast<uint32_t>(unpicked.size()));
        picks.push_back(unpicked[at]);
        unpicked.erase(unpicked.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return picks;
}

void TemplerController::SpawnElectricOrb(engine::Vec2 from, BaseEnemyController* target) {
    if (!target || !_objectPoolManager) return;
    ObjectPool<ElectricOrbController>* pool = _objectPoolManager->GetPool(_electricOrbTemplate.Get());
    ElectricOrbController* orb = pool ? pool->Get() : nullptr;
    if (!orb) return;
    const engine::Vec2 toTarget = target->Position() - from;
    const float distance = toTarget.Length();
    // A unit vector towards the target: an offset of (3, 4) has length 5 and gives (0.6, 0.8). An
    // orb that starts on its target gets a zero direction.
    const engine::Vec2 direction = distance <= kAimEpsilon ? engine::Vec2{} : toTarget * (1 / distance);
    orb->Initialize(UnitRace(), this, from, direction, _skinSkillEffectConfig->ElectricOrbSpeed(),
                    _skinSkillEffectConfig->ElectricOrbMaxDistance(),
                    _skinSkillEffectConfig->ElectricOrbDamageMultiplier());
}

}  // namespace cb
