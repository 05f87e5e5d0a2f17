// The duel's opponent half over the battle's real enemy service and snake templates: the round's
// snakes spawn at the half's offset, placeholders are skipped, a snake that cannot spawn ends the
// round's spawning false after its retries, and a later pass spawns only the snakes still missing.
#include <gtest/gtest.h>

#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/flow_fixture.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"

namespace cb {
namespace {

constexpr int32_t kSnake = 4002;
constexpr int32_t kNoSuchEnemy = 999999;

class VanguardFieldTest : public testing::FlowTest {
protected:
    ~VanguardFieldTest() override { VanguardOpponentField::Clear(); }

    bool Spawn() {
        engine::Task<bool> spawn = VanguardOpponentField::SpawnOpponentRoundSnakesAsync();
        EXPECT_GE(FramesUntil([&spawn] { return spawn.IsDone(); }, 900), 0);
        return spawn.IsDone() && spawn.Result();
    }
};

TEST_F(VanguardFieldTest, AMissingSnakeEndsTheRoundFalseAndTheNextPassSpawnsOnlyWhatIsMissing) {
    VanguardOpponentField::EnsureCreated();
    ASSERT_TRUE(VanguardOpponentField::Exists());
    const std::vector<int32_t> broken{0, kSnake, kNoSuchEnemy, kSnake};
    VanguardOpponentField::SetRoundSnakeIds(&broken);
    EXPECT_FALSE(Spawn()) << "the second valid id never spawns";
    const auto* snakes = VanguardOpponentField::OpponentSnakes();
    ASSERT_NE(snakes, nullptr);
    ASSERT_EQ(snakes->size(), 1u) << "the snake spawned before the failure stays";
    BaseSnakeController* first = (*snakes)[0].Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsOpponent);
    EXPECT_EQ(first->FieldOffset, VanguardOpponentField::FieldOffset());

    const std::vector<int32_t> mended{kSnake, kSnake, kSnake};
    VanguardOpponentField::SetRoundSnakeIds(&mended);
    EXPECT_TRUE(Spawn());
    ASSERT_EQ(snakes->size(), 3u);
    EXPECT_EQ((*snakes)[0].Get(), first) << "only the places still missing are spawned";
    EXPECT_FLOAT_EQ(VanguardOpponentField::OpponentSnakeRemainingRatio(), 1);

    VanguardOpponentField::Clear();
    EXPECT_EQ(VanguardOpponentField::OpponentSnakes(), nullptr);
    EXPECT_EQ(VanguardOpponentField::RoundSnakeCount(), 3) << "the round's ids outlive the half";
    EXPECT_TRUE(Spawn()) << "without a half there is nothing to spawn";
}

}  // namespace
}  // namespace cb
