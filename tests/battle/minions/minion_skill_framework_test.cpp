// The skill framework: which rows a minion's rarity brings into play, what the context answers
// without them, the registry of kinds, and which enemies a cone holds.
#include <gtest/gtest.h>

#include "battle/minions/cone_attack_helper.h"
#include "battle/minions/minion_skill_registry.h"
#include "minion_field_fixture.h"

namespace cb::testing {
namespace {

// Each test hands the framework small made-up input and checks the answer: rows built in place for
// a context, kinds asked of the registry, or one walker set against a cone. The contexts are built
// from four null pointers, so what they answer comes from the rows and stored data alone. Only the
// cone test runs frames, as its enemies must be in the field to be found.
class MinionSkillFrameworkTest : public MinionFieldTest {};

TEST_F(MinionSkillFrameworkTest, TheHighestTierWinsAndTheLowestSpecialIsTheBaseSpecial) {
    MinionSkillContext context(nullptr, nullptr, nullptr, nullptr);
    const EMinionSkillType type = EMinionSkillType::TurtleProjectile;
    std::vector<const MinionSkillDataSO*> rows = {
        Skill(11, type, true, EMinionRarity::Uncommon), Skill(12, type, true, EMinionRarity::Rare),
        Skill(13, type, true, EMinionRarity::Rare), Skill(21, type, false, EMinionRarity::Uncommon),
        Skill(22, type, false, EMinionRarity::Epic)};
    // Rows 12 and 13 tie at Rare, so the earlier one wins; among the specials 21 is the lowest
    // tier and 22 the highest.
    context.SetSkillTierData(EMinionRarity::Epic, &rows);
    EXPECT_EQ(context.BaseAttackData->id, 12);  // the first of the highest tier
    EXPECT_EQ(context.SpecialSkillData->id, 22);
    EXPECT_EQ(context.BaseSpecialSkillData->id, 21);
    // Both specials are kept, 21 as well as the winning 22, so later tiers can add to earlier
    // ones.
    EXPECT_EQ(context.GetSkillDataByRarity(false).size(), 2u);
}

TEST_F(MinionSkillFrameworkTest, AContextWithoutRowsOrTargetAnswersWithItsDefaults) {
    MinionSkillContext context(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FLOAT_EQ(context.AttackCooldown(), 1.5f);
    EXPECT_FLOAT_EQ(context.SkillRadius(), 2);
    // Without a target the distance is the largest float, so the range check fails without a case
    // of its own.
    EXPECT_EQ(context.DistanceToTarget(), std::numeric_limits<float>::max());
    EXPECT_FALSE(context.IsTargetInRange());
    context.SetSkillData("FirePoint", 3);
    EXPECT_EQ(context.GetSkillData<std::string>("FirePoint", "none"), "none");  // the wrong type
    // The failed read as a string leaves the stored int where it was.
    EXPECT_EQ(context.GetSkillData<int>("FirePoint", 0), 3);
}

TEST_F(MinionSkillFrameworkTest, EveryRequestMakesANewSkillAndTypesWithoutAClassGiveNone) {
    EXPECT_EQ(MinionSkillRegistry::CreateSkill(EMinionSkillType::BasicMelee), nullptr);
    EXPECT_EQ(MinionSkillRegistry::CreateSkill(EMinionSkillType::None), nullptr);
    auto first = MinionSkillRegistry::CreateSkill(EMinionSkillType::PelkSpear);
    auto second = MinionSkillRegistry::CreateSkill(EMinionSkillType::PelkSpear);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    // The new creator asks the registry for another kind, so a request may be made from inside a
    // request; the kind that comes back shows which creator ran.
    MinionSkillRegistry::Register(EMinionSkillType::PelkSpear, [] {
        return MinionSkillRegistry::CreateSkill(EMinionSkillType::SCVRepair);
    });
    auto replaced = std::dynamic_pointer_cast<BaseMinionSkill>(
        MinionSkillRegistry::CreateSkill(EMinionSkillType::PelkSpear));
    EXPECT_EQ(replaced->SkillType(), EMinionSkillType::SCVRepair);
}

TEST_F(MinionSkillFrameworkTest, AConeHoldsItsEdgeItsTipAndEverythingAt360) {
    // The angle is the full width of the cone, so 90 reaches 45 degrees to either side of forward.
    // The enemy at {1, 0.9} stands about 48 degrees off and is out, while {-1.5, -1} is about 1.8
    // away, within the radius of 2.
    struct Case {
        engine::Vec2 enemy;
        float coneAngle;
        bool inside;
    } cases[] = {
        {{1, 1}, 90, true},             // exactly on the edge: 45 degrees off the forward line
        {{1, 0.9f}, 90, false},         // just outside it
        {{0.005f, -0.004f}, 10, true},  // at the tip, whatever its direction
        {{-1.5f, -1}, 360, true},
        {{0, 2.1f}, 360, false},  // beyond the radius
    };
    for (const Case& c : cases) {
        BaseEnemyController* enemy = Walker(c.enemy);
        Frames(1);
        const auto& found = ConeAttackHelper::GetEnemiesInCone({0, 0}, {0, 1}, c.coneAngle, 2, false);
        EXPECT_EQ(std::find(found.begin(), found.end(), enemy) != found.end(), c.inside)
            << c.enemy.x << "," << c.enemy.y << " in a cone of " << c.coneAngle;
        // The walker is destroyed and also taken out of detection, so the cases do not pile up
        // enemies.
        enemy->GetNode()->Destroy();
        Get<DetectionManager>().UnregisterEnemy(enemy);
        Frames(1);
    }
}

}  // namespace
}  // namespace cb::testing
