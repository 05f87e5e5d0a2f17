// The first stage's card policy where it needs no battle: the chest positions it scripts, and that
// outside the first battle it changes nothing.
#include <gtest/gtest.h>

#include "battle/cards/card_data_so.h"
#include "battle/enemies/enemy_types.h"
#include "tutorial/tutorial_stage1_card_policy.h"

namespace cb::testing {
namespace {

using K = ESnakeBodyType;
using Policy = TutorialStage1CardPolicy;

TEST(Stage1CardPolicy, ChestOrdinalsCountOnlyPlainChests) {
    const std::vector<K> body = {K::Normal, K::Chest, K::LuckyChest, K::Chest, K::Normal, K::Chest};
    EXPECT_EQ(Policy::FindChestSegmentIndex(body, 1), 1);
    EXPECT_EQ(Policy::FindChestSegmentIndex(body, 2), 3);
    EXPECT_EQ(Policy::FindChestSegmentIndex(body, 3), 5);
    EXPECT_EQ(Policy::FindChestSegmentIndex(body, 4), -1);
    EXPECT_EQ(Policy::FindChestSegmentIndex(body, 0), -1);
    EXPECT_EQ(Policy::FindChestSegmentIndex({}, 1), -1);
    // A snake with eight chests gets the epic chest and no roulette chest.
    const std::vector<K> eight(8, K::Chest);
    EXPECT_EQ(Policy::FindChestSegmentIndex(eight, Policy::kEpicChestOrdinal), 5);
    EXPECT_EQ(Policy::FindChestSegmentIndex(eight, Policy::kRouletteChestOrdinal), -1);
}

TEST(Stage1CardPolicy, OutsideTheFirstBattleNothingChanges) {
    CardDataSO a, b, c;
    a.cardID = 1, b.cardID = 2, c.cardID = 3;
    std::vector<const CardDataSO*> offer = {&a, &b, &c};
    EXPECT_FALSE(Policy::IsActive());
    EXPECT_EQ(Policy::ApplyFirstChoiceOverride(offer), offer);
    EXPECT_FALSE(Policy::ShouldForceFirstChoice());
    EXPECT_FALSE(Policy::ShouldExcludeMissileCards());
    Policy::ArmScriptedChest(K::EpicChest);
    EXPECT_FALSE(Policy::IsEpicChest());
    EXPECT_FALSE(Policy::ShouldSuppressCardFunnelEvent());
    CardDataSO turret;
    turret.targetUnit = EUnitType::Turret;
    EXPECT_TRUE(Policy::IsMissileCard(&turret));
    EXPECT_FALSE(Policy::IsMissileCard(nullptr));
}

}  // namespace
}  // namespace cb::testing
