// The chip walk of a hit: each equipped chip effect adds its percentage only in the situation that
// it names, with the enemy registry and the unit slots of a real battle behind it.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "battle/enemies/snake/snake_body.h"
#include "battle/flow/enemies/enemy_manager.h"
#include "battle/flow/statistics/game_statistics_manager.h"
#include "core/data/balance_data_manager.h"
#include "meta/chips/chip.h"
#include "meta/chips/chip_effect_manager.h"
#include "meta/chips/chip_manager.h"
#include "units_fixture.h"

namespace cb {
namespace {

using testing::BareEnemy;
using testing::CountingWalker;
using testing::UnitsTest;

enum class Situation { Calm, EliteAlive, ThreeAttacking };

class ChipWalkTest : public UnitsTest {
protected:
    ChipWalkTest()
        : UnitsTest(
              true,
              {
                  {"BalanceDataManager", 130, "System", false, true,
                   testing::BindManager<BalanceDataManager>()},
                  {"EnemyManager", 220, "Gameplay", true, true, testing::BindManager<EnemyManager>()},
                  {"GameStatisticsManager", 265, "Gameplay", true, true,
                   testing::BindManager<GameStatisticsManager>()},
                  {"ChipEffectManager", 333, "System", true, true, testing::BindManager<ChipEffectManager>()},
              }) {
        inventory = engine::Node::Create("Chips")->AddComponent<ChipManager>();
        Get<ChipEffectManager>().SetChipManager(inventory);
    }
    ~ChipWalkTest() override { Get<ChipEffectManager>().SetChipManager(nullptr); }

    // The one chip in the sockets: global, or for the unit named.
    void Equip(EChipEffectType type, float value, float subValue, std::optional<EUnitType> target) {
        auto chip = std::make_shared<Chip>(
            1, EChipRarityType::Common, EquipmentType::Weapon,
            target ? std::vector<EUnitType>{*target} : std::vector<EUnitType>{}, type, value, subValue, "");
        inventory->UnequipChip(EquipmentType::Weapon, 0, false);
        ASSERT_EQ(inventory->EquipChip(chip, 0), ChipEquipResult::Success);
        Get<ChipEffectManager>().RefreshAllEffects();
    }

    void Enter(Situation situation) {
        EnemyManager& enemies = Get<EnemyManager>();
        if (situation == Situation::EliteAlive) {
            auto* elite = BareEnemy<CountingWalker>({0, 5}, "Elite");
            auto row = std::make_shared<EnemyDataSO>();
            row->enemyType = EEnemyType::Elite;
            elite->EnemyData = row;
            enemies.RegisterEnemy(elite);
        }
        if (situation == Situation::ThreeAttacking) {
            for (float t : {0.75f, 0.8f, 0.95f, 0.5f}) {  // the last one is not near enough yet
                auto* body = BareEnemy<SnakeBody>({0, 5}, "Body");
                body->SetCurrentPositionT(t);
                enemies.RegisterEnemy(body);
            }
        }
    }

    ChipManager* inventory = nullptr;
};

TEST_F(ChipWalkTest, EachEffectAddsItsPercentOnlyInTheSituationItNames) {
    using E = EChipEffectType;
    // The race rows below hit with the hero, a human.
    ASSERT_EQ(Get<DamageCalculationManager>().GetUnitRaceType(EUnitType::Marine), EUnitRaceType::Human);
    struct Case {
        E effect;
        float value, subValue;
        std::optional<EUnitType> unit;  // who hits (and whom the chip is for); none for a global query
        std::string parameter;
        Situation situation;
        float percent;
    };
    const std::optional<EUnitType> none;
    const Case cases[] = {
        {E::ExplosionDamagePercent, 20, 0, EUnitType::Turret, "splashDamage", Situation::Calm, 20},
        {E::ExplosionDamagePercent, 20, 0, EUnitType::Turret, "", Situation::Calm, 0},
        {E::ImpactDamagePercent, 15, 0, EUnitType::Turret, "", Situation::Calm, 15},
        {E::ImpactDamagePercent, 15, 0, EUnitType::Turret, "splashDamage", Situation::Calm, 0},
        {E::TurretDamagePercent, 12, 0, EUnitType::Turret, "splashDamage", Situation::Calm, 12},
        {E::TurretMissileCountAndDamage, 2, 30, EUnitType::Turret, "", Situation::Calm, 30},
        {E::BunkerCriticalDamageBoost, 50, 40, none, "", Situation::Calm, 0},  // no bunker
        {E::AllDamagePercent, 10, 0, none, "", Situation::Calm, 10},
        {E::AllDamagePercentWithCardBonus, 10, 2, none, "", Situation::Calm, 10},  // no cards
        {E::EliteBossDamageBoost, 25, 0, none, "", Situation::Calm, 0},
        {E::EliteBossDamageBoost, 25, 0, none, "", Situation::EliteAlive, 25},
        {E::EliteBossDamageBoost, 25, 0, EUnitType::Marine, "", Situation::EliteAlive, 25},
        {E::HumanRaceDamagePercent, 8, 0, EUnitType::Marine, "", Situation::Calm, 8},
        {E::AlienRaceDamagePercent, 8, 0, EUnitType::Marine, "", Situation::Calm, 0},
        {E::HumanRaceDamagePercent, 8, 0, none, "", Situation::Calm, 0},
        {E::DeployedUnitDamageBoost, 5, 0, none, "", Situation::Calm, 0},  // no other unit deployed
        {E::MarineDamagePercent, 18, 0, EUnitType::Marine, "", Situation::Calm, 18},
        {E::HeroDamageTypeNatureWithDamage, 9, 0, EUnitType::Marine, "", Situation::Calm, 9},
        {E::HeroProjectileCountAndDamage, 1, 22, EUnitType::Marine, "", Situation::Calm, 22},
        {E::HeroPenetrationAndDamage, 1, 14, EUnitType::Marine, "", Situation::Calm, 14},
        {E::NinjaDamageAndParalyze, 11, 0, EUnitType::Ninja, "", Situation::Calm, 11},
        {E::ThorDamagePercent, 13, 0, EUnitType::Thor, "", Situation::Calm, 13},
        {E::CarrierDamagePercent, 7, 0, EUnitType::Carrier, "", Situation::Calm, 7},
        {E::EarlyGameDamageBoost, 3, 40, none, "", Situation::Calm, 40},  // within the first three minutes
        {E::AllSplashDamagePercent, 6, 0, none, "splashDamage", Situation::Calm, 6},
        {E::AllSplashDamagePercent, 6, 0, none, "damage", Situation::Calm, 0},
        {E::AttackingEnemyCountDamageBoost, 4, 0, none, "", Situation::Calm, 0},
        {E::AttackingEnemyCountDamageBoost, 4, 0, none, "", Situation::ThreeAttacking, 12},
        {E::AttackingEnemyCountDamageBoost, 4, 0, EUnitType::Marine, "", Situation::ThreeAttacking, 12},
        {E::AttackPowerPercent, 50, 0, none, "", Situation::Calm, 0},  // counted in the attack, not here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("effect " + std::to_string(static_cast<int>(c.effect)) + ", parameter '" + c.parameter +
                     "', situation " + std::to_string(static_cast<int>(c.situation)));
        Equip(c.effect, c.value, c.subValue, c.unit);
        Enter(c.situation);
        const float fraction =
            Get<DamageCalculationManager>().GetChipPercentageDamageModifiersFast(c.unit, c.parameter, false);
        EXPECT_NEAR(fraction, c.percent / 100, 1e-5f);
        for (const auto& enemy : Get<EnemyManager>().AliveEnemies())
            if (enemy) Get<EnemyManager>().UnregisterEnemy(enemy.Get());
    }
}

TEST_F(ChipWalkTest, TheRandomRangeIsDrawnWithinItsBoundsAndSkippedWhenExcluded) {
    Equip(EChipEffectType::AllDamageRandomRange, 10, 30, std::nullopt);
    DamageCalculationManager& damage = Get<DamageCalculationManager>();
    EXPECT_EQ(damage.GetChipPercentageDamageModifiersFast(std::nullopt, "", true), 0);
    std::set<float> drawn;
    for (int draw = 0; draw < 20; ++draw) {
        const float fraction = damage.GetChipPercentageDamageModifiersFast(std::nullopt, "", false);
        EXPECT_GE(fraction, 0.1f - 1e-6f);
        EXPECT_LE(fraction, 0.3f + 1e-6f);
        drawn.insert(fraction);
    }
    EXPECT_GT(drawn.size(), 10u) << "each hit draws anew";
}

// The walk is worked out ahead once the chips stand, and what depends on the moment is still asked
// at each hit: with the same chips worn, each situation, attacker and damage parameter gives the
// sum it names, whatever was asked before it.
TEST_F(ChipWalkTest, AWalkKeptFromHitToHitFollowsTheMomentAndTheHit) {
    using E = EChipEffectType;
    const struct {
        E effect;
        float value;
        std::optional<EUnitType> unit;
    } worn[] = {
        {E::AllDamagePercent, 10, std::nullopt},
        {E::EliteBossDamageBoost, 25, std::nullopt},
        {E::AllDamagePercent, 5, std::nullopt},
        {E::AttackingEnemyCountDamageBoost, 4, std::nullopt},
        {E::ExplosionDamagePercent, 20, EUnitType::Turret},
        {E::ImpactDamagePercent, 15, EUnitType::Turret},
        {E::AllSplashDamagePercent, 6, std::nullopt},
    };
    constexpr int32_t kOpenSlots = 5;  // of each kind of socket; the rest go in the armour's
    for (int32_t slot = 0; slot < static_cast<int32_t>(std::size(worn)); ++slot) {
        const auto& w = worn[slot];
        auto chip = std::make_shared<Chip>(
            slot, EChipRarityType::Common, slot < kOpenSlots ? EquipmentType::Weapon : EquipmentType::Armor,
            w.unit ? std::vector<EUnitType>{*w.unit} : std::vector<EUnitType>{}, w.effect, w.value, 0, "");
        ASSERT_EQ(inventory->EquipChip(chip, slot % kOpenSlots), ChipEquipResult::Success);
    }
    Get<ChipEffectManager>().RefreshAllEffects();

    const struct {
        std::optional<EUnitType> unit;
        std::string parameter;
        float own;  // what the attacker's own chips add
    } hits[] = {
        {std::nullopt, "", 0},
        {EUnitType::Marine, "", 0},
        {EUnitType::Turret, "splashDamage", 26},
        {EUnitType::Turret, "", 15},
        {EUnitType::Turret, "damage", 15},
        {EUnitType::Turret, "missileDamage", 0},  // a parameter of another name is neither
        {EUnitType::Archon, "", 6},               // its own parameter is the splash damage
        {EUnitType::Archon, "damage", 0},
        {std::nullopt, "splashDamage", 6},
    };
    const struct {
        Situation situation;
        float percent;  // what the global chips add in it
    } moments[] = {
        {Situation::Calm, 15},           {Situation::EliteAlive, 40}, {Situation::Calm, 15},
        {Situation::ThreeAttacking, 27}, {Situation::Calm, 15},
    };
    DamageCalculationManager& damage = Get<DamageCalculationManager>();
    for (const auto& moment : moments) {
        Enter(moment.situation);
        for (const auto& hit : hits) {
            SCOPED_TRACE("situation " + std::to_string(static_cast<int>(moment.situation)) + ", unit " +
                         std::to_string(hit.unit ? static_cast<int>(*hit.unit) : -1) + ", parameter '" +
                         hit.parameter + "'");
            EXPECT_NEAR(damage.GetChipPercentageDamageModifiersFast(hit.unit, hit.parameter, false),
                        (moment.percent + hit.own) / 100, 1e-5f);
        }
        for (const auto& enemy : Get<EnemyManager>().AliveEnemies())
            if (enemy) Get<EnemyManager>().UnregisterEnemy(enemy.Get());
    }
}

// Lists emptied with no change signal (no chip inventory behind the service when it rebuilds them,
// as at its clean-up) still end the walk worked out of them: the next hit reads no chip.
TEST_F(ChipWalkTest, AWalkEndsWithTheListsItWasWorkedOutOfEvenUnannounced) {
    Equip(EChipEffectType::AllDamagePercent, 10, 0, std::nullopt);
    DamageCalculationManager& damage = Get<DamageCalculationManager>();
    EXPECT_NEAR(damage.GetChipPercentageDamageModifiersFast(std::nullopt, "", false), 0.1f, 1e-6f);
    int announced = 0;
    ChipEffectManager& chips = Get<ChipEffectManager>();
    const uint64_t heard = chips.OnChipEffectsChanged.Connect(inventory, [&](EUnitType) { ++announced; });
    chips.SetChipManager(nullptr);
    chips.RefreshAllEffects();
    chips.OnChipEffectsChanged.Disconnect(heard);
    ASSERT_EQ(announced, 0) << "the lists were rebuilt with a change signal";
    EXPECT_EQ(damage.GetChipPercentageDamageModifiersFast(std::nullopt, "", false), 0);
}

}  // namespace
}  // namespace cb
