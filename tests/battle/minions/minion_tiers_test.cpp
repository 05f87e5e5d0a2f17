// What the rarity tiers add to each kind's special: the sums, caps and floors of the skill rows.
#include <gtest/gtest.h>

#include "battle/minions/battlecruiser/battlecruiser_missile_skill.h"
#include "battle/minions/golem/sandstorm_cone_skill.h"
#include "battle/minions/medic/medic_hero_buff_skill.h"
#include "battle/minions/scv/scv_repair_skill.h"
#include "battle/minions/turtle/turtle_projectile_skill.h"
#include "minion_field_fixture.h"

namespace cb::testing {
namespace {

// Each test feeds made-up special rows to a skill's static calculators and checks the resulting
// numbers, with no minion spawned. Context sets the rarity to Mythic, the highest tier used here,
// so that no row is held back by its tier. What a test leaves out matters as much as what it
// gives: a missing row must leave its effect off or at its default.
class MinionTiersTest : public MinionFieldTest {
protected:
    // A context holding the rows at Mythic, as a minion of that rarity would.
    MinionSkillContext& Context(std::vector<const MinionSkillDataSO*> rows) {
        // The contexts live on the heap behind unique pointers, so a reference handed to a test
        // stays valid when the vector grows, and they last until the fixture goes.
        auto& context =
            contexts_.emplace_back(std::make_unique<MinionSkillContext>(nullptr, nullptr, nullptr, nullptr));
        context->SetSkillTierData(EMinionRarity::Mythic, &rows);
        return *context;
    }
    const MinionSkillDataSO* Special(EMinionSkillType type, EMinionRarity rarity, std::vector<float> args) {
        // The id is counted up before use, so rows start at 101 and no two in a test share an id.
        return Skill(++nextId_, type, false, rarity, std::move(args));
    }

private:
    std::vector<std::unique_ptr<MinionSkillContext>> contexts_;
    int32_t nextId_ = 100;
};

TEST_F(MinionTiersTest, TheTurtlesBarrageGrowsByItsEpicShells) {
    const auto type = EMinionSkillType::TurtleProjectile;
    auto& context = Context({Special(type, EMinionRarity::Uncommon, {10, 3, 380, 0.5f}),
                             Special(type, EMinionRarity::Epic, {2})});
    const auto params = TurtleProjectileSkill::CalculateSkillParams(&context);
    // The Uncommon row gives 3 shells and the Epic row 2 more, 5 in all; the same Uncommon row
    // gives the delay of 0.5 and the cooldown of 10.
    EXPECT_EQ(params.attackCount, 5);
    EXPECT_FLOAT_EQ(params.attackDelay, 0.5f);
    EXPECT_FALSE(params.hasAoE);
    EXPECT_FLOAT_EQ(TurtleProjectileSkill::GetSkillCooldown(&context), 10);
}

TEST_F(MinionTiersTest, TheBattlecruisersExtraMissilesAddUpAndItsExplosionTakesADefaultRadius) {
    const auto type = EMinionSkillType::BattlecruiserMissile;
    auto& context = Context(
        {Special(type, EMinionRarity::Uncommon, {10, 9, 400}), Special(type, EMinionRarity::Rare, {2}),
         Special(type, EMinionRarity::Epic, {150, 0}), Special(type, EMinionRarity::Legendary, {3})});
    const auto params = BattlecruiserMissileSkill::CalculateAttackParams(&context);
    // 9 from Uncommon, 2 from Rare and 3 from Legendary make 14.
    EXPECT_EQ(params.missileCount, 14);
    EXPECT_TRUE(params.hasAoE);
    // The Epic row holds 0 as its radius, which counts as not set and gives 1.5 rather than an
    // explosion without size.
    EXPECT_FLOAT_EQ(params.aoeRadius, 1.5f);
    EXPECT_FLOAT_EQ(params.igniteDuration, 10);  // the Uncommon arg1 serves both
    // The context is at Mythic but holds no Mythic row: the row brings the effect, not the rarity.
    EXPECT_FALSE(params.hasPathDamage);
}

TEST_F(MinionTiersTest, TheGolemsStormLengthensAndItsIntervalStopsAtItsFloor) {
    const auto type = EMinionSkillType::SandstormCone;
    // There is no Uncommon row, so the values start from the skill's own defaults. The Mythic row
    // has no arguments, so its presence alone must be enough, and reading it must not reach past
    // its empty list.
    auto& context =
        Context({Special(type, EMinionRarity::Rare, {2}), Special(type, EMinionRarity::Legendary, {1}),
                 Special(type, EMinionRarity::Legendary, {1}), Special(type, EMinionRarity::Mythic, {})});
    const auto params = SandstormConeSkill::CalculateSkillParams(&context);
    EXPECT_FLOAT_EQ(params.duration, 7);
    EXPECT_FLOAT_EQ(params.interval, SandstormConeSkill::kMinInterval);
    EXPECT_FLOAT_EQ(params.igniteDuration, SandstormConeSkill::kLastingIgniteSeconds);
}

TEST_F(MinionTiersTest, TheScvsFlameCooldownNeverFallsBelowZero) {
    const auto type = EMinionSkillType::SCVRepair;
    auto& context = Context(
        {Special(type, EMinionRarity::Uncommon, {20, 10, 20}), Special(type, EMinionRarity::Epic, {25})});
    // The Epic row takes 25 off a cooldown of 20, which would be -5, and the result is held at 0.
    EXPECT_FLOAT_EQ(SCVRepairSkill::GetSkillCooldown(&context), 0);
    const auto flame = SCVRepairSkill::CalculateFlameParams(&context);
    EXPECT_FLOAT_EQ(flame.duration, 10);
    EXPECT_FLOAT_EQ(flame.accelPercent, 20);
    EXPECT_FALSE(flame.hasDamageBuff);
}

TEST_F(MinionTiersTest, TheMedicsBuffSumsItsTiers) {
    const auto type = EMinionSkillType::MedicHeroBuff;
    auto& context =
        Context({Special(type, EMinionRarity::Uncommon, {15, 20, 20, 4}),
                 Special(type, EMinionRarity::Rare, {10}), Special(type, EMinionRarity::Epic, {15}),
                 Special(type, EMinionRarity::Legendary, {5}), Special(type, EMinionRarity::Mythic, {2})});
    const auto buff = MedicHeroBuffSkill::CalculateBuffParams(&context);
    // Uncommon and later tiers add up: damage 20 + 10, cooldown speed 20 + 15, duration 4 + 2. The
    // critical chance comes from the Legendary row alone.
    EXPECT_FLOAT_EQ(buff.damagePercent, 30);
    EXPECT_FLOAT_EQ(buff.cooldownAccelPercent, 35);
    EXPECT_FLOAT_EQ(buff.critChanceBonus, 5);
    EXPECT_FLOAT_EQ(buff.duration, 6);
    EXPECT_FLOAT_EQ(MedicHeroBuffSkill::GetSkillCooldown(&context), 15);
}

}  // namespace
}  // namespace cb::testing
