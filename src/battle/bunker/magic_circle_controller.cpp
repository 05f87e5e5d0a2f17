/*
 * Runs a timed slow on the living enemies. Initialize arms it, Update renews the slow until the
 * duration is spent, and End, reached from Update, Deactivate or OnDestroy, emits OnDeactivated.
 */
#include "battle/bunker/magic_circle_controller.h"

#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/stage/stage_manager.h"
#include "core/managers/managers.h"
#include "engine/app/time.h"
#include "engine/physics/circle_collider.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(MagicCircleController);

void MagicCircleController::Initialize(float slowdownPercent, float duration, float radius) {
    _slowdownPercent = slowdownPercent;
    _duration = duration;
    _radius = radius;
    _elapsedTime = 0;
    _isActive = true;
    _enemyManager = Managers::Find<EnemyManager>();
    // The circle is already active at this point, so without an enemy manager it still runs out
    // its time and reports its end, but slows nobody.
    if (!_enemyManager) return;
    if (_collider) {
        _collider->SetRadius(_radius);
        _collider->SetTrigger(false);
        _collider->SetEnabled(false);
    }
    if (auto stages = Managers::Find<StageManager>()) {
        const bool is360 = stages->Is360AttackModeEnabled;
        if (_vfxNormal) _vfxNormal->SetActive(!is360);
        if (_vfxCenter) _vfxCenter->SetActive(is360);
    }
}

void MagicCircleController::Update() {
    if (!_isActive) return;
    _elapsedTime += engine::Time::Delta();
    if (_elapsedTime >= _duration) return End();
    if (!_enemyManager) return;
    // The slow covers the whole field; a short slow renewed every frame needs no list of who is inside.
    _enemyManager->GetAliveEnemiesNonAlloc(&_aliveEnemiesBuffer);
    const auto targets = _aliveEnemiesBuffer;
    // A slowdown of 30 percent is passed on as 0.3.
    for (const auto& enemy : targets)
        if (enemy && enemy->IsAlive() && enemy->GetNode()->ActiveInHierarchy())
            enemy->ApplyDebuff(EDebuffType::Slow, 1, 1, 0, {}, kSlowTickSeconds, _slowdownPercent * 0.01f);
}

void MagicCircleController::Deactivate() {
    if (_isActive) End();
}

void MagicCircleController::End() {
    // Cleared before the signal, so a listener that calls Deactivate or destroys the circle does
    // not cause a second report.
    _isActive = false;
    OnDeactivated.Emit();
}

void MagicCircleController::OnDestroy() { Deactivate(); }

}  // namespace cb
