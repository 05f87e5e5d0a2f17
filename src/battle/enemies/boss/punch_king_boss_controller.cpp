/*
 * Turns the damage a boss takes into points for the Punch King mode and makes it immune to debuffs
 * when the mode's enrage event comes. The damage entries share ReportHit, which measures what the
 * base class really applied. InitializeAsync builds a private immunity set from the row and
 * subscribes to the event; OnBossEnraged fills that set up, and Cleanup undoes both. The set
 * therefore exists only between the two, and its absence also tells that the boss is not in play.
 */
#include "battle/enemies/boss/punch_king_boss_controller.h"

#include <cmath>

#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/mode/battle_modes.h"
#include "core/events/event_manager.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(PunchKingBossController, "_immunityVisualObjects", "_shieldVisual",
                   "_absorptionEnhancementEffect", "_projectileDetectionArea", "_enrageEffectObject");

engine::Task<> PunchKingBossController::InitializeAsync(int32_t enemyID, EnemyRow enemyData) {
    // Removes a subscription left from an earlier initialisation, so that one event does not call
    // the handler twice, and none arrives while the base initialises.
    EventManager::Unsubscribe(GameEventType::PunchKingBossEnraged, this,
                              &PunchKingBossController::OnBossEnraged);
    co_await BaseEnemyController::InitializeAsync(enemyID, enemyData);
    _isEnraged = false;
    if (_enrageEffectObject) _enrageEffectObject->SetActive(false);
    // A fresh set drops the immunities an earlier enrage added. It is a copy, so enraging this
    // boss does not change the row's own list.
    _runtimeImmunDebuffTypes.emplace();
    if (EnemyData && EnemyData->immunDebuffTypes)
        _runtimeImmunDebuffTypes->insert(EnemyData->immunDebuffTypes->begin(),
                                         EnemyData->immunDebuffTypes->end());
    EventManager::Subscribe(GameEventType::PunchKingBossEnraged, this,
                            &PunchKingBossController::OnBossEnraged);
    // A row without a positive value leaves the mode's enrage time as it is.
    if (EnemyData && EnemyData->enemyArg3 > 0)
        BattleModes::Of(GameModeType::PunchKing).SetEnrageTime(EnemyData->enemyArg3);
}

engine::Task<> PunchKingBossController::PlayEnterAnimationAsync(engine::Vec2 targetPosition) {
    // No walk in: the boss stands at its target at once and the task is already complete when
    // awaited.
    GetNode()->SetPosition(targetPosition);
    co_return;
}

// Every landed hit scores, whichever entry it came through, with the damage the pipeline applied:
// a difference of two large float totals would lose small hits late in a run. A chip message may
// re-enter with a hit of its own, which reports itself and leaves this one's figure as it was.
template <class Hit>
void PunchKingBossController::ReportHit(Hit&& hit) {
    // Say the outer hit has applied 120 when an inner one of 30 comes in: the inner call starts
    // from 0, reports 30 and puts 120 back. It also keeps a hit from scoring twice if a base
    // version passes it on to another entry here: the inner call reports it, and the outer one
    // finds 0.
    float outer = LastAppliedDamage;
    LastAppliedDamage = 0;
    hit();
    float applied = LastAppliedDamage;
    LastAppliedDamage = outer;
    if (!(applied > 0)) return;
    // Points are whole and rounded down for each hit: 12.7 scores 12, and 0.6 scores 0.
    auto points = static_cast<int64_t>(std::floor(static_cast<double>(applied)));
    _reportedDamage += points;
    BattleModes::Of(GameModeType::PunchKing).AddDamage(points);
}

void PunchKingBossController::TakeDamage(float damage, EUnitRaceType race, bool isCritical, EUnitType unit,
                                         engine::Vec2 source) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // damage. A dead boss scores nothing.
    if (!(damage > 0) || !IsAlive()) return;
    ReportHit([&] { BaseEnemyController::TakeDamage(damage, race, isCritical, unit, source); });
}
void PunchKingBossController::TakeDamage(float damage, EUnitRaceType race, EUnitType unit,
                                         engine::Vec2 source) {
    if (!(damage > 0) || !IsAlive()) return;
    ReportHit([&] { BaseEnemyController::TakeDamage(damage, race, unit, source); });
}
void PunchKingBossController::TakeDamage(float damage, EUnitRaceType race, bool isCritical,
                                         engine::Vec2 source) {
    if (!(damage > 0) || !IsAlive()) return;
    ReportHit([&] { BaseEnemyController::TakeDamage(damage, race, isCritical, source); });
}
void PunchKingBossController::TakeDamage(float damage, EUnitRaceType race, engine::Vec2 source) {
    if (!(damage > 0) || !IsAlive()) return;
    ReportHit([&] { BaseEnemyController::TakeDamage(damage, race, source); });
}
void PunchKingBossController::TakeMinionDamage(float damage, EUnitRaceType race, int32_t minionId,
                                               engine::Vec2 source) {
    if (!(damage > 0) || !IsAlive()) return;
    ReportHit([&] { BaseEnemyController::TakeMinionDamage(damage, race, minionId, source); });
}

// Before initialisation and after Cleanup there is no set, and the answer is false for any type.
bool PunchKingBossController::IsDebuffImmune(EDebuffType type) const {
    return _runtimeImmunDebuffTypes && _runtimeImmunDebuffTypes->count(type) > 0;
}

void PunchKingBossController::OnBossEnraged() {
    // A repeated event does nothing, and neither does one that comes while the boss has no set to
    // fill.
    if (_isEnraged || !_runtimeImmunDebuffTypes) return;
    _isEnraged = true;
    for (EDebuffType type : engine::EnumValues<EDebuffType>())
        if (type != EDebuffType::None) _runtimeImmunDebuffTypes->insert(type);
    // The wider set answers only the question of immunity; debuffs already on the boss have to be
    // removed separately.
    if (_debuffController) _debuffController->ClearAllDebuffs();
    if (_enrageEffectObject) _enrageEffectObject->SetActive(true);
}

void PunchKingBossController::Cleanup() {
    // Unsubscribed first, so an enrage event cannot reach a boss that is being taken apart.
    EventManager::Unsubscribe(GameEventType::PunchKingBossEnraged, this,
                              &PunchKingBossController::OnBossEnraged);
    if (_enrageEffectObject) _enrageEffectObject->SetActive(false);
    _isEnraged = false;
    _runtimeImmunDebuffTypes.reset();
    BaseEnemyController::Cleanup();
}

}  // namespace cb
