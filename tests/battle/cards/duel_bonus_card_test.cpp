// The duel's catch-up bonus card: drawn with the match's generator from the side's upgrades,
// preferring those the player's season has not given, over a table of three hero upgrades.
#include <gtest/gtest.h>

#include "cards_fixture.h"

namespace cb {
namespace {

using testing::CardsTest;

class DuelBonusCardTest : public CardsTest {
protected:
    DuelBonusCardTest() {
        EXPECT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[
            {"cardID":11,"cardType":1,"targetUnit":0,"effectTypes":["CommonIncreaseDamage"],"effectValues":[5],"weight":10,"maxCount":5},
            {"cardID":12,"cardType":1,"targetUnit":0,"effectTypes":["CommonIncreaseDamage"],"effectValues":[5],"weight":10,"maxCount":5},
            {"cardID":13,"cardType":1,"targetUnit":0,"effectTypes":["CommonIncreaseDamage"],"effectValues":[5],"weight":10,"maxCount":5}]})"));
        RunStage(2010);
        field_.Place(0, EUnitType::Marine);
    }
    // The bonus drawn for the player with a generator of that seed.
    int32_t Bonus(uint64_t seed) {
        engine::Random match(seed);
        const CardDataSO* card = Cards().GetVanguardBonusCard(false, &match, nullptr);
        return card ? card->cardID : 0;
    }
};

TEST_F(DuelBonusCardTest, TheCardTheSeasonHasNotGivenIsPreferred) {
    field_.seasonCards = {11, 13};
    for (uint64_t seed = 1; seed <= 8; ++seed) EXPECT_EQ(Bonus(seed), 12) << "seed " << seed;
}

TEST_F(DuelBonusCardTest, APlayerOwningEverySeasonCardStillGetsOneAndTheSameSeedTheSameCard) {
    field_.seasonCards = {11, 12, 13};
    std::set<int32_t> drawn;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const int32_t card = Bonus(seed);
        EXPECT_TRUE(card >= 11 && card <= 13) << "seed " << seed << " gave " << card;
        EXPECT_EQ(Bonus(seed), card) << "seed " << seed;
        drawn.insert(card);
    }
    EXPECT_GT(drawn.size(), 1u);  // the draw is over all three, not the first alone
}

}  // namespace
}  // namespace cb
