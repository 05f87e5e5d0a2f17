// The rules that Thor, the Carrier, the Archon and the Dragoon share: the chip extra attacks with
// their chances, counts and waits, the own cooldown clocks, and upgrade parameters that keep the
// unit row's value when missing.
#include "battle/units/unit_pattern.h"

#include "units_fixture.h"

namespace cb::testing {
namespace {

// A unit whose extra attack only counts when it came.
class CountingUnit : public UnitController {
public:
    std::vector<double> attackTimes;
    bool hasTarget = true;

    EUnitType UnitType() const override { return EUnitType::Thor; }
    EAttackType AttackType() const override { return EAttackType::Lightning; }
    bool CanDetectStealth() const override { return false; }
    engine::Task<> InitializeAsync(UnitRow, int32_t slotIndex) override {
        co_await InitializeBase(slotIndex);
    }
    bool PerformChipExtraAttack() {
        if (!hasTarget) return false;
        attackTimes.push_back(engine::Time::GameTime());
        return true;
    }

protected:
    engine::Task<> InitializeUnitSpecific(UnitRow) override { co_return; }
    void UpdateUnitSpecific() override {}
    void AttackTarget(BaseEnemyController*) override {}
};

class UnitPatternTest : public UnitsTest {
protected:
    UnitPatternTest() : UnitsTest(false) {
        unit_ = engine::Ref<CountingUnit>(engine::Node::Create("Unit")->AddComponent<CountingUnit>());
    }
    engine::Task<bool> Walk(std::vector<AppliedChipEffect> effects, int32_t spacingMs) {
        return unit_pattern::RunExtraAttackWalk(
            unit_, std::move(effects),
            unit_pattern::ChipExtraAttackPass{EChipEffectType::AdditionalAttackOnAttack, 500, spacingMs});
    }
    static AppliedChipEffect Effect(float chance, float count) {
        return {EChipEffectType::AdditionalAttackOnAttack, chance, count};
    }
    engine::Ref<CountingUnit> unit_;
};

TEST_F(UnitPatternTest, ACertainEffectMakesItsTruncatedCountOfSpacedExtraAttacks) {
    const double start = engine::Time::GameTime();
    engine::Task<bool> walk = Walk({Effect(100, 2.7f)}, 2000);
    Seconds(5);
    ASSERT_TRUE(walk.IsDone());
    EXPECT_TRUE(walk.Result());
    ASSERT_EQ(unit_->attackTimes.size(), 2u);
    EXPECT_NEAR(unit_->attackTimes[0] - start, 0.5, 0.05);
    EXPECT_NEAR(unit_->attackTimes[1] - unit_->attackTimes[0], 2.0, 0.05);
}

// The second effect is rolled only once the first one's attacks and waits are over; a chance of 0
// stays silent, and an attack without a target is skipped without its spacing.
TEST_F(UnitPatternTest, EffectsAreRolledOneAfterTheOther) {
    const double start = engine::Time::GameTime();
    engine::Task<bool> walk = Walk({Effect(100, 1), Effect(0, 5), Effect(100, 1)}, 1000);
    Seconds(4);
    ASSERT_TRUE(walk.IsDone());
    ASSERT_EQ(unit_->attackTimes.size(), 2u);
    EXPECT_NEAR(unit_->attackTimes[1] - start, 0.5 + 1.0 + 0.5, 0.05);

    unit_->attackTimes.clear();
    unit_->hasTarget = false;
    const double again = engine::Time::GameTime();
    walk = Walk({Effect(100, 3)}, 1000);
    Seconds(1);
    EXPECT_TRUE(walk.IsDone());
    EXPECT_LT(engine::Time::GameTime() - again, 1.1);
    EXPECT_TRUE(unit_->attackTimes.empty());
}

TEST_F(UnitPatternTest, AUnitThatDiesOrGoesDuringTheWaitMakesNoExtraAttack) {
    engine::Task<bool> walk = Walk({Effect(100, 2)}, 0);
    Seconds(0.2);
    unit_->CurrentState = EUnitState::Dead;
    Seconds(1);
    ASSERT_TRUE(walk.IsDone());
    EXPECT_FALSE(walk.Result());
    EXPECT_TRUE(unit_->attackTimes.empty());

    unit_->CurrentState = EUnitState::Idle;
    walk = Walk({Effect(100, 2)}, 0);
    unit_->GetNode()->Destroy();
    Seconds(1);
    ASSERT_TRUE(walk.IsDone());
    EXPECT_FALSE(walk.Result());
}

// Elapsed clocks stamp the start of the cooldown, deadline clocks its end; each leaves a reduction
// pending while the unit is ready, and shortens what remains while it cools.
TEST_F(UnitPatternTest, OwnCooldownClocks) {
    Seconds(20);
    const float now = static_cast<float>(engine::Time::GameTime());
    const float cooldown = 10;

    float clock = now - 4, pending = 0;  // 6 s remain
    unit_pattern::ReduceElapsedClock(clock, pending, cooldown, 2);
    EXPECT_FLOAT_EQ(clock, now - 6);
    EXPECT_EQ(pending, 0);
    unit_pattern::ReduceElapsedClock(clock, pending, cooldown, -1);
    EXPECT_FLOAT_EQ(clock, now - 6);

    clock = now - 12;  // ready
    unit_pattern::ReduceElapsedClock(clock, pending, cooldown, 3);
    EXPECT_FLOAT_EQ(clock, now - 12);
    EXPECT_EQ(pending, 3);

    // 50 % of the 6 s that remain at an acceleration of 1, then of 2 (with 2 s of 10 left).
    clock = now - 4;
    unit_pattern::AccelerateElapsedClock(clock, cooldown, 1, 50);
    EXPECT_NEAR(now - clock, 7, 1e-3);
    clock = now - 4;
    unit_pattern::AccelerateElapsedClock(clock, cooldown, 2, 50);
    EXPECT_NEAR((now - clock) * 2, 10 - 1, 1e-3);
    clock = now - 12;
    unit_pattern::AccelerateElapsedClock(clock, cooldown, 1, 50);
    EXPECT_FLOAT_EQ(clock, now - 12);

    float next = now + 6;
    pending = 0;
    unit_pattern::ReduceDeadlineClock(next, pending, 2);
    EXPECT_FLOAT_EQ(next, now + 4);
    unit_pattern::AccelerateDeadlineClock(next, 25);
    EXPECT_NEAR(next - now, 3, 1e-3);
    next = now - 1;
    unit_pattern::ReduceDeadlineClock(next, pending, 2);
    EXPECT_FLOAT_EQ(next, now - 1);
    EXPECT_EQ(pending, 2);
    unit_pattern::AccelerateDeadlineClock(next, 25);
    EXPECT_FLOAT_EQ(next, now - 1);
}

TEST(UnitPatternParameters, AMissingOrUnreadableParameterKeepsTheRowsValue) {
    struct Case {
        std::optional<std::string> text;
        float expected;
    };
    const Case cases[] = {{"1.75", 1.75f}, {"0", 0.0f},   {std::nullopt, 1.4f}, {"", 1.4f},
                          {"wide", 1.4f},  {"2x", 1.4f},  {"inf", 1.4f},        {"nan", 1.4f},
                          {"-0.5", -0.5f}, {"1e1", 10.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(unit_pattern::ParameterOr(c.text, 1.4f), c.expected) << c.text.value_or("(none)");
}

}  // namespace
}  // namespace cb::testing
