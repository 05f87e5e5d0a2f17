// The prize wheel: its slot table from the event's rows, and spins that always end on the slot the
// host chose, however the physics runs, with one completion each.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/app/random.h"
#include "engine/scene/node.h"
#include "events/kit/roulette_wheel.h"

namespace cb::testing {
namespace {

// The reward amount contains the slot index, so rows stay distinguishable after sorting.
RouletteSlotRow Slot(int32_t slotIndex, int32_t weight) {
    RouletteSlotRow row;
    row.slotIndex = slotIndex;
    row.weight = weight;
    row.rewardType = ECurrencyType::Gold;
    row.rewardAmount = 100 + slotIndex;
    return row;
}

// A board of eight slots, 45 degrees each, with a bare node as the wheel and no scene or assets
// behind it.
class RouletteWheelTest : public ::testing::Test {
protected:
    RouletteWheelTest() {
        // A fixed seed before anything is drawn, so that a failing spin can be repeated.
        engine::Random::SeedGlobal(7);
        root = engine::Node::Create("Board");
        view = root->AddComponent<RouletteBoardView>();
        view->wheel = engine::Ref<engine::Node>(root->AddChild("Wheel"));
        controller = root->AddComponent<RouletteController>();
        data = std::make_shared<RouletteProbabilityDataSO>();
        std::vector<RouletteSlotRow> rows;
        // Slot 5 is the rare one: 300 of a total weight of 7300, about 4 percent, against nearly
        // 14 percent for each other slot.
        for (int32_t i = 0; i < 8; ++i) rows.push_back(Slot(i, i == 5 ? 300 : 1000));
        data->PopulateFromLuckyRollData(rows);
        controller->Initialize(engine::Ref<RouletteBoardView>(view), data);
    }
    // The view and the controller are raw pointers to components of this node and must not be used
    // after it is destroyed.
    ~RouletteWheelTest() override { root->DestroyImmediate(); }

    // Steps the physics until the wheel rests or hands its last stretch to the snap.
    void RunToRest() {
        // The step limit keeps a wheel that never rests from hanging the run; the caller then
        // finds it still spinning and fails.
        for (int step = 0; step < 200000 && controller->IsSpinning(); ++step) controller->StepForTest();
    }

    engine::Node* root = nullptr;
    RouletteBoardView* view = nullptr;
    RouletteController* controller = nullptr;
    std::shared_ptr<RouletteProbabilityDataSO> data;
};

TEST(RouletteProbabilityDataTest, RowsTakeTheirSlotOrderAndEvenAngles) {
    RouletteProbabilityDataSO table;
    // The rows come in the order 2, 0, 1 on purpose. Sorted, the slot with weight 20 must stand
    // first, and three slots lie 360 / 3 = 120 degrees apart.
    table.PopulateFromLuckyRollData({Slot(2, 10), Slot(0, 20), Slot(1, 30)});
    ASSERT_EQ(table.SlotCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table.GetProbability(i).Index, i);
        EXPECT_FLOAT_EQ(table.GetProbability(i).Angle, 120.0f * static_cast<float>(i));
    }
    EXPECT_FLOAT_EQ(table.GetProbability(0).Weight, 20);
    table.PopulateFromLuckyRollData({});
    EXPECT_EQ(table.SlotCount(), 3);  // no rows keep the slots
    // A table that was never filled has nothing to draw from and answers -1, so callers must check
    // the index before using it.
    EXPECT_EQ(RouletteProbabilityDataSO().GetRandomIndex(), -1);
}

// Results lie above -180 and up to 180. From 350 to 10 the plain difference is -340, and a full
// turn added gives 20. Exactly half a turn stays positive, while 181 becomes -179.
TEST(RouletteProbabilityDataTest, SignedDifferencesTakeTheShortWay) {
    struct Case {
        float from, to, expected;
    };
    for (const Case c :
         {Case{10, 30, 20}, Case{350, 10, 20}, Case{10, 350, -20}, Case{0, 180, 180}, Case{0, 181, -179}})
        EXPECT_FLOAT_EQ(RouletteController::SignedDelta(c.from, c.to), c.expected)
            << c.from << " to " << c.to;
}

// Every slot, the rare one's special stops included, ends where the host asked.
TEST_F(RouletteWheelTest, EverySpinEndsOnItsSlot) {
    // Each spin starts where the one before it ended, so three rounds try every target from
    // different angles and with different random draws.
    for (int round = 0; round < 3; ++round)
        for (int32_t target = 0; target < data->SlotCount(); ++target) {
            int completions = 0;
            int32_t reported = -1;
            controller->SpinToIndex(target, [&](int32_t index) {
                ++completions;
                reported = index;
            });
            // A spin is ignored while another one turns, so this also shows that the previous
            // round really ended.
            ASSERT_TRUE(controller->IsSpinning());
            RunToRest();
            ASSERT_FALSE(controller->IsSpinning());
            // The physics leaves the wheel inside the slot, or a snap finishes it; a skip lands it.
            controller->SkipToResult();
            if (completions == 0) {
                const float off = RouletteController::SignedDelta(controller->WheelAngle(),
                                                                  data->GetProbability(target).Angle);
                EXPECT_LT(std::abs(off), controller->SlotAngleSize() * 1.5f) << "slot " << target;
                continue;
            }
            EXPECT_EQ(completions, 1);
            EXPECT_EQ(reported, target);
            const float off =
                RouletteController::SignedDelta(controller->WheelAngle(), data->GetProbability(target).Angle);
            // Half a slot is 22.5 degrees to either side of the centre; anything beyond that would
            // show a neighbouring slot.
            EXPECT_LT(std::abs(off), controller->SlotAngleSize() / 2) << "slot " << target;
        }
}

TEST_F(RouletteWheelTest, ASkipLandsExactlyAndCompletesOnce) {
    int completions = 0;
    controller->SpinToIndex(3, [&](int32_t) { ++completions; });
    // Enough steps to get the wheel moving, so that the second spin meets one under way.
    for (int i = 0; i < 50; ++i) controller->StepForTest();
    // The 100 separates two failures: a value above 100 means this callback ran, a 2 means the
    // first one ran twice.
    controller->SpinToIndex(6, [&](int32_t) { completions += 100; });  // ignored while turning
    controller->SkipToResult();
    controller->SkipToResult();
    EXPECT_EQ(completions, 1);
    // Slot 3 stands at 3 * 45 = 135 degrees. A skip lands on the slot's centre, hence the narrow
    // tolerance.
    EXPECT_NEAR(controller->WheelAngle(), data->GetProbability(3).Angle, 1e-3);
    EXPECT_FALSE(controller->IsSpinning());
}

TEST_F(RouletteWheelTest, OnlyRareSlotsGetASpecialStop) {
    // The completion callback may be null. The mode is chosen when the spin starts, so it can be
    // read before any physics step.
    controller->SpinToIndex(5, nullptr);
    EXPECT_NE(controller->CurrentSpinMode(), 0);
    // Ends the first spin; without this the next SpinToIndex would be ignored and the mode of slot
    // 5 read again.
    controller->SkipToResult();
    controller->SpinToIndex(4, nullptr);
    EXPECT_EQ(controller->CurrentSpinMode(), 0);
    // No step has run yet, so this is the speed the wheel starts with.
    EXPECT_GE(controller->CurrentVelocity(), 10);
    controller->SkipToResult();
}

}  // namespace
}  // namespace cb::testing
