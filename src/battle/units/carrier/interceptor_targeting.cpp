// The drone's choice of a new target while it hunts: the nearest enemy of its Carrier's side, spread
// so that no crowd of drones chases one enemy, and the weakest chest body when chest priority is on.
#include <unordered_map>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/detection/detection_manager.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

// When more than one of the other drones already chases `chosen`, the nearest enemy in range that
// at most one of them chases, if there is one.
BaseEnemyController* SpreadFromCrowd(const InterceptorController* self, BaseEnemyController* chosen,
                                     const DetectionManager::EnemyList& inRange,
                                     const CarrierController& carrier, engine::Vec2 here) {
    // Keyed by plain address and rebuilt on each call, so no count outlives the choice it serves.
    // The drone itself is left out, so its own present target does not count against that enemy.
    std::unordered_map<const BaseEnemyController*, int> chasers;
    for (const LifeRef<InterceptorController>& other : carrier.ActiveInterceptors())
        if (InterceptorController* drone = other.Get(); drone && drone != self && drone->IsActive())
            if (BaseEnemyController* t = drone->CurrentTarget()) ++chasers[t];
    auto count = [&chasers](const BaseEnemyController* e) {
        auto found = chasers.find(e);
        return found == chasers.end() ? 0 : found->second;
    };
    // One other drone on the enemy is accepted. With two others chasing it the count is 2, and the
    // search below looks for someone else.
    if (count(chosen) <= 1) return chosen;
    BaseEnemyController* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : inRange) {
        BaseEnemyController* e = ref.Get();
        // The chosen enemy has a count above 1 here, so this filter drops it too. If nobody
        // passes, best stays null and the crowded choice stands.
        if (!e || !e->IsAlive() || e->IsAmbushing() || e->IsStealthed() || count(e) > 1) continue;
        const float d = (e->Position() - here).LengthSquared();
        if (!best || d < bestDistance) {
            best = e;
            bestDistance = d;
        }
    }
    return best ? best : chosen;
}

}  // namespace

void InterceptorController::FindNewTarget() {
    DetectionManager* detection = _detectionManager.Get();
    // The manager is looked up when the stored handle is empty and then kept. Without one the
    // method leaves the current target as it was.
    if (!detection) detection = (_detectionManager = Managers::Find<DetectionManager>()).Get();
    if (!detection) return;
    CarrierController* carrier = Carrier();
    const float range = carrier ? carrier->BaseRange : kNoCarrierSearchFactor * _attackRange;
    const bool side = carrier && carrier->IsOpponent;
    const engine::Vec2 here = GetNode()->Position();
    DetectionManager::EnemyRef nearest = detection->GetNearestEnemyFromPosition(here, range, false, side);
    // With nobody in range the search widens to the whole field, so the drone still gets a target.
    // The in-range list below may then be empty, which skips the spreading.
    if (!nearest)
        nearest = detection->GetNearestEnemyFromPosition(here, DetectionManager::kFarAway, false, side);
    BaseEnemyController* chosen = nearest.Get();
    if (chosen) {
        DetectionManager::EnemyList inRange =
            detection->GetEnemiesInRangeFromPosition(here, range, false, side);
        if (!inRange.empty() && carrier) chosen = SpreadFromCrowd(this, chosen, inRange, *carrier, here);
        // A chest body replaces the spread choice without a crowd check or a range limit, but only
        // once some enemy has been found at all.
        if (isChestBodyAttackActive)
            if (BaseEnemyController* chest =
                    GetChestBodyTarget(detection->GetDetectedEnemiesSnapshot(false), side))
                chosen = chest;
    }
    // With nothing found this stores an empty handle, which clears the old target.
    _currentTarget = LifeRef<BaseEnemyController>(chosen);
    _hasReachedTarget = false;
}

BaseEnemyController* InterceptorController::GetChestBodyTarget(
    const std::vector<engine::Ref<BaseEnemyController>>& enemies, bool side) {
    BaseEnemyController* best = nullptr;
    for (const auto& ref : enemies) {
        // The cast gives null for an empty handle and for enemies of other kinds, so both drop out
        // in the next test.
        auto* body = dynamic_cast<SnakeBody*>(ref.Get());
        if (!body || !body->IsAlive() || body->IsStealthed() || body->BodyType() == ESnakeBodyType::Normal ||
            body->IsOpponent != side)
            continue;
        // On equal health the earlier body stays: 40, 25, 25 picks the second.
        if (!best || body->CurrentHealth < best->CurrentHealth) best = body;
    }
    return best;
}

}  // namespace cb
