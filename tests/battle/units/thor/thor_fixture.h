// The units' frames with a Thor from its real template and row, walkers with one collider each on
// the enemy layer, and the parts of Thor and its hammer that only tests reach.
#pragma once
#include <memory>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/debuffs/debuff_controller.h"
#include "battle/enemies/enemy_data_so.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/thor/thor_controller.h"
#include "battle/units/unit_row.h"
#include "battle/units/units_fixture.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/physics.h"

namespace cb {

// Static forwards into Thor and its hammer, so that a test needs no hooks of its own in the game
// code. The readers return the value as it stands at the call, which lets a test take one before a
// card or relic and compare the difference afterwards.
class ThorTestAccess {
public:
    static void Attack(ThorController* t, BaseEnemyController* target) { t->ExecuteAttack(target); }
    static void AttackNow(ThorController* t, BaseEnemyController* target) { t->AttackTarget(target); }
    // Feeds a relic row holding just a rank and two arguments through Thor's own hook; what the
    // arguments mean depends on the rank. Rank 0 with 20 and 150 adds 0.2 to the damage multiplier
    // and sets a blast damage of 150, while rank 10 with 3.9 and 50 gives 3 split explosions, the
    // fraction dropped, at a ratio of 50.
    static void Relic(ThorController* t, int32_t rank, float arg1, float arg2) {
        RelicSkillDataData row;
        row.rank = rank;
        row.arg1 = arg1;
        row.arg2 = arg2;
        t->OnApplyRelicRankEffect(row);
    }
    static float DamageMultiplier(const ThorController* t) { return t->_damageMultiplier; }
    static float AttackRadius(const ThorController* t) { return t->attackRadiusMultiplier; }
    // The sum of two parts that cards treat differently: creating a field overwrites the first,
    // lengthening it adds to the second. Cards of 3 and 5, then 2 twice, give 5 + 4 = 9.
    static float FieldDuration(const ThorController* t) {
        return t->_lightningFieldDuration + t->_additionalLightningFieldDuration;
    }
    static float StackStep(const ThorController* t) { return t->sameTargetStackDamageMultiplier; }
    static float StackCap(const ThorController* t) { return t->maxSameTargetStackDamageMultiplier; }
    static float CooldownAcceleration(const ThorController* t) { return t->_cooldownAcceleration; }
    static int32_t Bounces(const ThorController* t) { return t->_additionalBounces; }
    static float ExtraDuration(const ThorController* t) { return t->_relicHammerExtraDuration; }
    static int32_t SplitCount(const ThorController* t) { return t->_relicSplitExplosionCount; }
    static float SplitRatio(const ThorController* t) { return t->_relicSplitExplosionRatio; }
    // A reference, so a test can write the spin's length through it as well as read it.
    static float& SpinSeconds(ThorController* t) { return t->attackDuration; }
    static bool InFlight(const HammerProjectile* h) { return h->_inFlight; }
    static void EnableCircularSlash(ThorController* t) { t->isCircularSlashOnDurationEnd = true; }
    static void SetDamageRadius(ThorController* t, float radius) { t->_damageRadius = radius; }
    static engine::Vec2 RefractionStart(const ThorController* t) {
        return t->_chargingRefractionStartPosition;
    }
};

namespace testing {

class ThorTest : public UnitsTest {
protected:
    // With the slots, units are placed as in battle (beside the hero) and find their partners.
    explicit ThorTest(bool withSlots = false)
        : UnitsTest(withSlots,
                    {{"EffectManager", 230, "Gameplay", true, true, BindManager<EffectManager>()}}) {
        // The aim is static and outlives each test, so it is set straight up here and put back in
        // the destructor; a test that turns it leaves nothing to the next.
        MarineController::CurrentMarineGunDirection = {0, 1};
    }
    ~ThorTest() override { MarineController::CurrentMarineGunDirection = {0, 1}; }

    // A Thor that attacks on its own once an enemy comes in range, unless `holdFire`.
    ThorController* MakeThor(engine::Vec2 at = {0, -5.8f}, bool holdFire = false) {
        engine::Node* node = PrefabLibrary::Instantiate("Prefabs/Units/Thor", at.x, at.y);
        EXPECT_NE(node, nullptr);
        auto* thor = node->GetComponent<ThorController>();
        thor->InitializeAsync(UnitRow::LoadFirstInFolder(&Get<ResourceManager>(), EUnitType::Thor), 0)
            .Forget();
        // The initialization is a task nobody awaits; this frame lets it finish before the check
        // below.
        Frames(1);
        EXPECT_TRUE(thor->IsInitialized);
        // Moving keeps Thor from attacking by itself, yet a throw started through ThorTestAccess
        // still runs.
        if (holdFire) thor->CurrentState = EUnitState::Moving;
        return thor;
    }

    // The default health outlasts the tests' strikes and is exact as a float, so an untouched
    // enemy still compares equal to 100000. Making an enemy also runs a frame, in which everything
    // already placed moves on.
    BaseEnemyController* MakeEnemy(engine::Vec2 at, float health = 100000) {
        auto row = std::make_shared<EnemyDataSO>();
        row->enemyID = 11001;
        row->enemyType = EEnemyType::Normal;
        row->maxHealth = health;
        engine::Node* node = engine::Node::Create("Walker");
        node->SetLayer(*engine::Physics::World().Layers().Define("Enemy"));
        node->AddComponent<engine::CircleCollider>()->SetRadius(0.3f);
        node->AddComponent<DebuffController>();
        auto* enemy = node->AddComponent<BaseEnemyController>();
        // Placed before it is registered, so detection first meets it where the test wants it.
        node->SetPosition(at);
        enemy->InitializeAsync(row->enemyID, row).Forget();
        Get<DetectionManager>().RegisterEnemy(enemy);  // the wave spawner's part
        Frames(1);
        return enemy;
    }
};

}  // namespace testing
}  // namespace cb
