// The units' frames with the bunker standing (drones fly only while a battle runs), a Carrier
// from its real template and row, and plain walkers to shoot at.
#pragma once
#include <memory>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/bunker/base_system_manager.h"
#include "battle/units/carrier/carrier_controller.h"
#include "battle/units/carrier/interceptor_controller.h"
#include "battle/units/unit_row.h"
#include "battle/units/units_fixture.h"

namespace cb {

// Reaches the parts of the Carrier and its drone that no other class may touch.
class CarrierTestAccess {
public:
    // Goes straight to the attack step, so a test can strike a chosen enemy without waiting for
    // the Carrier's loop to pick one.
    static void Attack(CarrierController* c, BaseEnemyController* target) { c->ExecuteAttack(target); }
    static bool Ready(CarrierController* c) { return c->CanAttackNow(); }
    // The launch is a coroutine: the caller has to await the returned task or call Forget on it,
    // as the tests do.
    static engine::Task<> Launch(CarrierController* c) { return c->LaunchInterceptors(); }
    static void SetLaunchCount(CarrierController* c, int32_t n) { c->_launchCount = n; }
    static void SetMechaChip(CarrierController* c, float boostPerStep) {
        c->_mechaDroneKillChipActive = true;
        c->_mechaDroneKillDamageBoostPercent = boostPerStep;
    }
    // The count is stored before both loading steps, so they run with the new number of bombers
    // already in place.
    static void SetBombers(CarrierController* c, int32_t perSide) {
        c->_bombingFormationPerSide = perSide;
        c->LoadBombingFormationConfig();
        c->LoadTemplates();
    }
    static void TriggerBombing(CarrierController* c) { c->TriggerBombingFormation(); }
    static void Explode(CarrierController* c, engine::Vec2 at, float radius, float multiplier) {
        c->ApplyBombingExplosion(at, radius, multiplier);
    }
    static void Relic(CarrierController* c, const RelicSkillDataData& row) { c->OnApplyRelicRankEffect(row); }
    static void LaunchRelic(CarrierController* c, BaseEnemyController* target) {
        c->LaunchSpecialInterceptors(target);
    }
};

class InterceptorTestAccess {
public:
    // The last attack is dated back to -1000, long before any game time in a test, so the drone's
    // attack interval cannot hold this attack back.
    static void Attack(InterceptorController* d, BaseEnemyController* target) {
        d->_lastAttackTime = -1000;
        d->TryAttack(target);
    }
    static void SetState(InterceptorController* d, EInterceptorState state) { d->_currentState = state; }
    static void SetSpeed(InterceptorController* d, float speed) { d->_currentMoveSpeed = speed; }
};

namespace testing {

// Builds on the units' fixture and adds the bunker's manager, without which drones would not fly.
class CarrierTest : public UnitsTest {
protected:
    CarrierTest()
        : UnitsTest(false,
                    {{"BaseSystemManager", 200, "Gameplay", true, true, BindManager<BaseSystemManager>()}}) {}

    // Initialization is started and not awaited; the single frame afterwards lets it run before
    // the test goes on. The default place is centered on x = 0, well below the enemies the tests
    // put at y = 2.
    CarrierController* MakeCarrier(engine::Vec2 at = {0, -5.8f}) {
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Units/Carrier", at.x, at.y);
        EXPECT_NE(node, nullptr);
        auto* carrier = node->GetComponent<CarrierController>();
        carrier->InitializeAsync(UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Carrier), 0)
            .Forget();
        Frames(1);
        return carrier;
    }

    // The default health is high enough for an enemy to outlast a whole swarm, so a test that
    // needs a kill passes a small value instead.
    BaseEnemyController* MakeEnemy(engine::Vec2 at, float health = 100000) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 11001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = health;
        auto* enemy = engine::Node::Create("Walker")->AddComponent<BaseEnemyController>();
        // Placed before it is initialized and registered, so detection never sees the walker at
        // the origin.
        enemy->GetNode()->SetPosition(at);
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Get<DetectionManager>().RegisterEnemy(enemy);  // the wave spawner's part
        return enemy;
    }
};

}  // namespace testing
}  // namespace cb
