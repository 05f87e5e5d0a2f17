// The faults the minions' skills were known for: a Zealot attack waiting for a hit event that never
// comes, the DarkPriest's transition wisps left burning on the field, and delayed hits landing on
// whatever enemy a pooled object has become meanwhile.
#include <gtest/gtest.h>

#include "battle/flow/effects/effect_manager.h"
#include "battle/minions/dark_priest/minion_dark_trap_component.h"
#include "battle/minions/zealot/zealot_projectile_skill.h"
#include "minion_field_fixture.h"

namespace cb::testing {
namespace {

class MinionFaultsTest : public MinionFieldTest {};

// With no hit event (a clip without it, or no animator at work) the armed attack goes after a
// limit instead of holding the Zealot for the rest of the battle.
TEST_F(MinionFaultsTest, AZealotAttackWithoutItsHitEventIsReleasedAfterALimit) {
    hero->SetPosition({0, -3});
    BaseEnemyController* target = Walker({-1, 0});
    const EMinionSkillType type = EMinionSkillType::ZealotProjectile;
    auto* zealot =
        Spawn(Row(2501, type), {-1, 0}, {Skill(1, type, true, EMinionRarity::Uncommon, {1, 1, 100})});
    zealot->GetAnimator()->SetEnabled(false);
    Seconds(1);
    auto* skill = static_cast<ZealotProjectileSkill*>(zealot->Skill());
    EXPECT_TRUE(skill->HasPendingAttack());
    EXPECT_FLOAT_EQ(Lost(target), 0);
    Seconds(ZealotProjectileSkill::kPendingAttackTimeout + 1);
    EXPECT_GT(Lost(target), 0);
}

// A trap that splits sends four wisps to where the small traps land; each is stopped on arrival.
TEST_F(MinionFaultsTest, TheDarkPriestsTransitionWispsEndWhenTheyArrive) {
    hero->SetPosition({0, -5});
    Walker({0.5f, -3});
    const EMinionSkillType type = EMinionSkillType::DarkPriestTrap;
    auto* priest = Spawn(Row(2503, type), {-1, 0},
                         {Skill(1, type, true, EMinionRarity::Uncommon, {0.2f, 5, 100, 3, 2}),
                          Skill(2, type, false, EMinionRarity::Epic, {1})});
    ASSERT_TRUE(engine::Ref<BaseMinionController>(priest));
    size_t mostWisps = 0;
    bool split = false;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Frames(1);
        if (frame == 20) priest->Deactivate();  // one trap, or a few, are enough
        mostWisps = std::max(mostWisps, Get<EffectManager>().ActiveEffectCount(3015));
        std::vector<MinionDarkTrapComponent*> traps;
        Get<ObjectPoolManager>().Container()->GetComponentsInChildren(traps, false);
        for (MinionDarkTrapComponent* trap : traps) split = split || trap->VisualScale() < 1;
    }
    EXPECT_TRUE(split);
    EXPECT_GE(mostWisps, 4u);
    Seconds(1);
    EXPECT_EQ(Get<EffectManager>().ActiveEffectCount(3015), 0u);
}

// The Ghost's shot lands 0.9 s after it leaves: on the life it was fired at, or on nothing.
TEST_F(MinionFaultsTest, TheGhostsDelayedShotSparesTheNextLifeOfAPooledEnemy) {
    for (bool reused : {false, true}) {
        hero->SetPosition({0, -5});
        BaseEnemyController* target = Walker({0, 0});
        const EMinionSkillType type = EMinionSkillType::GhostSniper;
        auto* ghost = Spawn(Row(2102, type, 13), {-1, 0},
                            {Skill(1, type, true, EMinionRarity::Uncommon, {12, 0.8f, 100, 0.5f})});
        Frames(3);  // the cycle starts at once and fires its first shot
        if (reused) target->NextSpawnVersion();
        Seconds(1.2);
        EXPECT_EQ(Lost(target) > 0, !reused) << (reused ? "reused" : "same life");
        ghost->GetNode()->Destroy();
        target->GetNode()->Destroy();
        Get<DetectionManager>().UnregisterEnemy(target);
        Frames(2);
    }
}

}  // namespace
}  // namespace cb::testing
