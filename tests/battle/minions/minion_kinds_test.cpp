// The kinds in a field with their real templates: what each special puts on the field.
#include <gtest/gtest.h>

#include "battle/minions/battlecruiser/battlecruiser_missile_skill.h"
#include "minion_field_fixture.h"

namespace cb::testing {
namespace {

class MinionKindsTest : public MinionFieldTest {};

TEST_F(MinionKindsTest, TheBattlecruisersBarrageAtMythicHitsWithMissilesBlastsAndPathDamage) {
    // The barrage is ready once game time, which counts from launch, has passed its cooldown.
    Seconds(BattlecruiserMissileSkill::kDefaultCooldown);
    hero->SetPosition({0, -5});
    BaseEnemyController* target = Walker({-1, 0});
    const auto type = EMinionSkillType::BattlecruiserMissile;
    auto* cruiser = Spawn(Row(2201, type, 11), {-1, 0},
                          {Skill(1, type, true, EMinionRarity::Uncommon, {2}),
                           Skill(2, type, false, EMinionRarity::Uncommon, {10, 9, 400}),
                           Skill(3, type, false, EMinionRarity::Rare, {2}),
                           Skill(4, type, false, EMinionRarity::Epic, {150, 1.5f}),
                           Skill(5, type, false, EMinionRarity::Legendary, {3}),
                           Skill(6, type, false, EMinionRarity::Mythic, {60})});
    Seconds(0.2);
    EXPECT_TRUE(cruiser->Skill()->IsExecuting());
    Seconds(3);
    EXPECT_FALSE(cruiser->Skill()->IsExecuting());
    EXPECT_GT(Lost(target), 0);
}

}  // namespace
}  // namespace cb::testing
