// The shape the area and missile units share: the chip's extra attacks (rolls, attempt counts,
// pauses, the unit falling mid-routine), the relic ranks that count and the skin value helpers.
#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/family/family_unit_controller.h"
#include "units_fixture.h"

namespace cb::testing {
namespace {

// A unit of the family that only counts its extra attacks and the time each came at.
class RollUnit : public FamilyUnitController {
public:
    AdditionalAttackTiming timing;
    std::vector<float> attackTimes;
    bool hasTarget = true;
    engine::Ref<BaseEnemyController> target;

    EUnitType UnitType() const override { return EUnitType::Turret; }
    EAttackType AttackType() const override { return EAttackType::Missile; }
    bool CanDetectStealth() const override { return false; }
    engine::Task<> InitializeAsync(UnitRow, int32_t slot) override { co_await InitializeBase(slot); }

protected:
    AdditionalAttackTiming GetAdditionalAttackTiming() const override { return timing; }
    EnemyRef PickAdditionalAttackTarget() override { return hasTarget ? target : EnemyRef{}; }
    engine::Task<> MakeAdditionalAttack(EnemyRef) override {
        attackTimes.push_back(engine::Time::GameTime());
        co_return;
    }

private:
    engine::Task<> InitializeUnitSpecific(UnitRow) override { co_return; }
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController*) override {}
};

class FamilyTest : public UnitsTest {
protected:
    RollUnit* MakeUnit() {
        auto* unit = engine::Node::Create("Unit")->AddComponent<RollUnit>();
        unit->InitializeAsync({}, 0).Forget();
        auto* enemy = engine::Node::Create("Enemy")->AddComponent<BaseEnemyController>();
        enemy->CurrentHealth = enemy->FinalMaxHealth = 100;
        unit->target = engine::Ref<BaseEnemyController>(enemy);
        Frames(1);
        return unit;
    }
    static AppliedChipEffect Chip(float chance, float count) {
        return {EChipEffectType::AdditionalAttackOnAttack, chance, count};
    }
};

TEST_F(FamilyTest, ACertainRollMakesTheTruncatedCountOfAttemptsWithPausesBetween) {
    RollUnit* unit = MakeUnit();
    const float start = engine::Time::GameTime();
    unit->RunAdditionalAttacks({Chip(100, 2.9f)}).Forget();
    Seconds(2);
    ASSERT_EQ(unit->attackTimes.size(), 2u);
    EXPECT_NEAR(unit->attackTimes[0] - start, 0.5f, 0.02f);
    EXPECT_NEAR(unit->attackTimes[1] - unit->attackTimes[0], 0.3f, 0.02f);
}

TEST_F(FamilyTest, TwoEffectsRollApartAndFireOneAfterTheOther) {
    RollUnit* unit = MakeUnit();
    unit->timing = {500, 1000, FamilyUnitController::EAdditionalPause::AfterHit};
    // A chance of 0 fires only on a draw of exactly 0; the other effect still fires.
    unit->RunAdditionalAttacks({Chip(100, 1), Chip(0, 5), Chip(100, 1)}).Forget();
    Seconds(4);
    ASSERT_EQ(unit->attackTimes.size(), 2u);
    // The first waits its pause after the hit, then the second its own start delay.
    EXPECT_NEAR(unit->attackTimes[1] - unit->attackTimes[0], 1.5f, 0.03f);
}

TEST_F(FamilyTest, PausesFollowTheUnitsRuleWhenNoTargetIsFound) {
    struct Case {
        FamilyUnitController::EAdditionalPause pause;
        float finished;  // seconds after the start at which the routine is over
    };
    const Case cases[] = {
        {FamilyUnitController::EAdditionalPause::BetweenAttempts, 0.5f + 2 * 0.3f},
        {FamilyUnitController::EAdditionalPause::AfterHit, 0.5f},
    };
    for (const Case& c : cases) {
        RollUnit* unit = MakeUnit();
        unit->hasTarget = false;
        unit->timing = {500, 300, c.pause};
        engine::Task<> routine = unit->RunAdditionalAttacks({Chip(100, 3)});
        Seconds(c.finished - 0.1);
        EXPECT_FALSE(routine.IsDone());
        Seconds(0.15);
        EXPECT_TRUE(routine.IsDone());
        EXPECT_TRUE(unit->attackTimes.empty());
    }
}

TEST_F(FamilyTest, AUnitThatFallsDuringTheStartDelayMakesNoAttack) {
    RollUnit* unit = MakeUnit();
    engine::Task<> routine = unit->RunAdditionalAttacks({Chip(100, 3)});
    Seconds(0.2);
    unit->CurrentState = EUnitState::Dead;
    Seconds(1);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_TRUE(unit->attackTimes.empty());
    // Destroyed outright, the same.
    RollUnit* other = MakeUnit();
    engine::Task<> second = other->RunAdditionalAttacks({Chip(100, 3)});
    Seconds(0.2);
    other->GetNode()->Destroy();
    Seconds(1);
    EXPECT_TRUE(second.IsDone());
}

TEST_F(FamilyTest, OnlyRelicRanksZeroFiveAndTenCarryASkillStep) {
    for (int32_t rank = 0; rank <= 11; ++rank) {
        RelicSkillDataData row;
        row.rank = rank;
        EXPECT_EQ(FamilyUnitController::IsRelicStepRank(row), rank == 0 || rank == 5 || rank == 10) << rank;
    }
}

}  // namespace
}  // namespace cb::testing
