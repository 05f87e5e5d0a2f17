// The unit slots: the hero in the centre, placements taking the free slots in their order, the deploy
// limit, placements started together, and the hero hanging placed units on its muzzle.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/flow/effects/effect_manager.h"
#include "battle/units/marine/inject_sd_effect_system.h"
#include "battle/units/marine/marine_controller.h"
#include "battle/units/marine/marine_projectile_controller.h"
#include "core/managers/bellwick.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

class SlotsTest : public UnitsTest {
protected:
    SlotsTest() : UnitsTest(true) {}

    engine::Ref<UnitController> Place(EUnitType type) {
        engine::Task<engine::Ref<UnitController>> task = Get<UnitSpawnManager>().SpawnUnitAsync(type);
        Seconds(0.5);
        EXPECT_TRUE(task.IsDone());
        return task.IsDone() ? task.Result() : engine::Ref<UnitController>();
    }
    void StartEffects() {
        rows_.push_back({"EffectManager", 230, "Gameplay", true, true, BindManager<EffectManager>()});
        Managers::Instance()->CreateManager<EffectManager>(230, true);
        Seconds(0.3);
    }
};

TEST_F(SlotsTest, PlacementsFillTheSlotsInOrderAndRefuseTheSixth) {
    StartEffects();
    auto& slots = Get<UnitSpawnManager>();
    slots.InitializeAsync().Forget();
    Seconds(0.5);
    ASSERT_NE(slots.CenterMarine(), nullptr);
    EXPECT_EQ(slots.CenterMarine()->GetNode()->Position().y, UnitSpawnManager::kSlotY);
    const int expected[] = {0, 4, 1, 3};
    for (int slot : expected) {
        engine::Ref<UnitController> unit = Place(EUnitType::Marine);
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->SlotIndex, slot);
        EXPECT_EQ(unit->GetNode()->Parent(), slots.CenterMarine()->MuzzleTransform());
        EXPECT_EQ(unit->GetNode()->Name(), "Marine_Slot" + std::to_string(slot + 1));
    }
    EXPECT_EQ(slots.SpawnedUnitCount(), 5);
    EXPECT_FALSE(Place(EUnitType::Marine));
    EXPECT_EQ(slots.GetUnit(-1), nullptr);
    EXPECT_EQ(slots.GetUnit(5), nullptr);
}

// The card service starts placements without waiting: each must get a slot of its own.
TEST_F(SlotsTest, PlacementsInFlightNeverShareASlot) {
    auto& slots = Get<UnitSpawnManager>();
    slots.InitializeAsync().Forget();
    Seconds(0.2);
    // Without the effect service the hero's set-up is still waiting, so both stay in flight.
    engine::Task<engine::Ref<UnitController>> first = slots.SpawnUnitAsync(EUnitType::Marine, 0);
    engine::Task<engine::Ref<UnitController>> second = slots.SpawnUnitAsync(EUnitType::Marine, 0);
    EXPECT_TRUE(second.IsDone());
    EXPECT_FALSE(second.Result());
    EXPECT_TRUE(slots.IsSlotReserved(0));
    StartEffects();
    Seconds(0.5);
    ASSERT_TRUE(first.IsDone());
    EXPECT_TRUE(first.Result());
    EXPECT_FALSE(slots.IsSlotReserved(0));
    // A kind that cannot be made frees its slot.
    engine::Task<engine::Ref<UnitController>> bunker = slots.SpawnUnitAsync(EUnitType::Bunker, 1);
    Seconds(0.1);
    EXPECT_TRUE(bunker.IsDone());
    EXPECT_FALSE(bunker.Result());
    EXPECT_FALSE(slots.IsSlotReserved(1));
}

// An enemy that keeps what each hit dealt.
class RecordingEnemy : public BaseEnemyController {
public:
    std::vector<std::pair<float, bool>> hits;
    void TakeDamage(float damage, EUnitRaceType, bool isCritical, EUnitType, engine::Vec2) override {
        hits.emplace_back(damage, isCritical);
    }
};

// The attack that the per-kill chip earns the hero is flat damage of its volleys: the damage a
// bullet carries and the damage its hit deals both grow by it, whether or not the hit is critical.
TEST_F(SlotsTest, TheHerosKillBonusReachesItsBulletsAndTheirHits) {
    StartEffects();
    auto& slots = Get<UnitSpawnManager>();
    slots.InitializeAsync().Forget();
    Seconds(0.5);
    MarineController* hero = slots.CenterMarine();
    ASSERT_NE(hero, nullptr);
    const float critical =
        Get<DamageCalculationManager>().GetUnitCriticalInfo(EUnitType::Marine, false, false).multiplier;
    auto plain = [critical](float damage, bool isCritical) {
        return isCritical ? damage / critical : damage;
    };

    const DamageResult before = hero->CalculateProjectileDamage();
    Bellwick::Msg::Publish(OnAdditionalAtk{20});
    const DamageResult after = hero->CalculateProjectileDamage();
    EXPECT_NEAR(after.baseDamage - before.baseDamage, 20, 1e-3f);

    auto* enemy = engine::Node::Create("Enemy")->AddComponent<RecordingEnemy>();
    enemy->CurrentHealth = enemy->FinalMaxHealth = 1e6f;
    for (float bonus : {0.0f, 20.0f}) {
        auto* bullet = engine::Node::Create("Bullet")->AddComponent<MarineProjectileController>();
        bullet->InitializeWithDamageResult({0, 0}, {0, 1}, after, 10, 0, EUnitRaceType::Human, {}, 0, 3, 1, 0,
                                           0, 0, 0, nullptr, 0, false, false);
        bullet->AdditionalDamage = bonus;
        bullet->HitTarget(enemy, {0, 1});
    }
    ASSERT_EQ(enemy->hits.size(), 2u);
    EXPECT_NEAR(plain(enemy->hits[1].first, enemy->hits[1].second) -
                    plain(enemy->hits[0].first, enemy->hits[0].second),
                20, 1e-2f);
}

}  // namespace
}  // namespace cb::testing
