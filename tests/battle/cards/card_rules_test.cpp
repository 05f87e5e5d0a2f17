// The card table and the rules of which cards may be offered, over the game's own card table: the
// promotion every fourth card, the twelve-card cap, spawn cards and slots, parents, combo
// conditions, the exclusive pair, and what a pick counts.
#include <gtest/gtest.h>

#include "cards_fixture.h"

namespace cb {
namespace {

using testing::CardsTest;

constexpr int32_t kTurretSpawn = 202001;
constexpr int32_t kTurretRepeatable = 202111;
// The promotion ids run in sequence, and a test below computes them as this id plus pick / 4 - 1,
// so a gap in the sequence would break it.
constexpr int32_t kTurretPromotion1 = 202311;
constexpr int32_t kTurretPromotion2 = 202312;

bool HasType(const std::vector<const CardDataSO*>& cards, ECardType type) {
    return std::any_of(cards.begin(), cards.end(),
                       [type](const CardDataSO* c) { return c->cardType == type; });
}
// Cards of other units pass unchecked, and the result is also true when the unit has no card in
// the list at all, so a caller that needs the promotion to be there must count it separately.
bool OnlyPromotionsOf(const std::vector<const CardDataSO*>& cards, EUnitType unit) {
    return std::all_of(cards.begin(), cards.end(), [unit](const CardDataSO* c) {
        return c->targetUnit != unit || c->cardType == ECardType::Promotion;
    });
}

TEST_F(CardsTest, TheBalanceTableDropsAnUnknownEffectWithItsValue) {
    // The unknown name sits at index 1, so the value at index 1 must go with it. Dropping the name
    // alone would pair the missile count with 20 instead of 30.
    ASSERT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[
        {"cardID":1,"cardType":1,"targetUnit":1,"effectTypes":["CommonIncreaseDamage","NoSuchEffect","TurretIncreaseMissileCount"],
         "effectValues":[10,20,30]},
        {"cardID":2,"cardType":1,"targetUnit":1,"effectTypes":["CommonIncreaseDamage","CommonIncreaseAttackSpeed","2"],
         "effectValues":[5]}]})"));
    const CardDataSO* first = Cards().GetCardData(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->effectTypes, (std::vector{ECardEffectType::CommonIncreaseDamage,
                                               ECardEffectType::TurretIncreaseMissileCount}));
    EXPECT_EQ(first->effectValues, (std::vector<float>{10, 30}));
    // A number names its value; a missing value pairs with nothing.
    const CardDataSO* second = Cards().GetCardData(2);
    ASSERT_NE(second, nullptr);
    // The loader keeps lists of unequal length as they are, three effects against one value here,
    // so code that walks them in pairs has to stop at the shorter one.
    EXPECT_EQ(second->effectTypes.size(), 3u);
    EXPECT_EQ(second->effectValues, (std::vector<float>{5}));

    // The return value tells whether the text could be read as a table, not whether it held cards:
    // an empty "datas" succeeds and leaves no cards, while broken JSON or a missing "datas" fails.
    EXPECT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[]})"));
    EXPECT_TRUE(Cards().AllCards().empty()) << "an empty table is a table, not a reason to fall back";
    EXPECT_FALSE(Cards().LoadCardTableFromBalanceText("not json"));
    EXPECT_FALSE(Cards().LoadCardTableFromBalanceText(R"({"rows":[]})"));
}

TEST_F(CardsTest, ThePackedTableKeepsItsOrderAndEveryUnitHasItsPromotions) {
    std::vector<const CardDataSO*> all = Cards().AllCards();
    ASSERT_GT(all.size(), 100u);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const CardDataSO* a, const CardDataSO* b) {
        return a->cardID < b->cardID;
    }));
    for (EUnitType unit : engine::EnumValues<EUnitType>()) {
        // Bunker is exempt from both checks below; a new enum value is not, so it needs three
        // promotions and a repeatable card in the table.
        if (unit == EUnitType::Bunker) continue;
        std::vector<int32_t> promotionRanks;
        bool repeatable = false;
        for (const CardDataSO* card : Cards().GetUnitCards(unit)) {
            if (card->cardType == ECardType::Promotion) promotionRanks.push_back(card->cardRank);
            // A maxCount of 0 counts as repeatable here. A unit needs such a card so that its
            // other cards cannot run out before a promotion is due.
            if (card->cardType == ECardType::Common && card->maxCount == 0) repeatable = true;
        }
        // The comparison is exact, so a missing rank, a duplicate or promotions listed out of rank
        // order all fail.
        EXPECT_EQ(promotionRanks, (std::vector{1, 2, 3})) << engine::EnumName(unit);
        EXPECT_TRUE(repeatable) << engine::EnumName(unit);
    }
}

TEST_F(CardsTest, AUnitDueForPromotionIsOfferedOnlyItsPromotion) {
    RunStage(2010);
    field_.Place(0, EUnitType::Marine);
    field_.Place(4, EUnitType::Turret);
    // Three picks make the fourth card due as a promotion. The Marine has no picks yet, so the
    // Turret is alone in the set.
    for (int i = 0; i < 3; ++i) Take(kTurretRepeatable);
    EXPECT_EQ(Cards().GetPromotionEligibleUnits(), std::set{EUnitType::Turret});
    std::vector<const CardDataSO*> available = Cards().GetAvailableCards(Cards().GetPromotionEligibleUnits());
    EXPECT_TRUE(OnlyPromotionsOf(available, EUnitType::Turret));
    // The count rules out the empty case that the check above would let through, and also shows
    // that the later promotions are not offered along with the first.
    EXPECT_EQ(std::count_if(available.begin(), available.end(),
                            [](const CardDataSO* c) { return c->targetUnit == EUnitType::Turret; }),
              1);

    // The promotion is itself the fourth card, so it both raises the rank and ends the due state:
    // the common card is back on offer, and the second promotion has to wait for its own turn.
    Take(kTurretPromotion1);
    EXPECT_EQ(Cards().GetInGameUnitRank(EUnitType::Turret), 2);
    available = Cards().GetAvailableCards(Cards().GetPromotionEligibleUnits());
    EXPECT_NE(std::find(available.begin(), available.end(), Card(kTurretRepeatable)), available.end());
    EXPECT_EQ(std::find(available.begin(), available.end(), Card(kTurretPromotion2)), available.end());
}

TEST_F(CardsTest, TheTwelfthCardStartsUltraEnergyOnceAndEndsTheUnitsOffers) {
    RunStage(2010);
    field_.Place(4, EUnitType::Turret);
    // Picks 4, 8 and 12 are promotions: 4 / 4 - 1 adds 0 for 202311, 8 adds 1 for 202312, and 12
    // adds 2 for 202313. The size is checked after each pick, so a start that comes too early is
    // reported with its pick number.
    for (int pick = 1; pick <= 12; ++pick) {
        const bool promotion = pick % 4 == 0;
        Take(promotion ? kTurretPromotion1 + pick / 4 - 1 : kTurretRepeatable);
        EXPECT_EQ(field_.ultraEnergy.size(), pick == 12 ? 1u : 0u) << pick;
    }
    EXPECT_EQ(Cards().GetInGameUnitRank(EUnitType::Turret), 4);
    std::vector<const CardDataSO*> available = Cards().GetAvailableCards(Cards().GetPromotionEligibleUnits());
    EXPECT_TRUE(std::none_of(available.begin(), available.end(),
                             [](const CardDataSO* c) { return c->targetUnit == EUnitType::Turret; }));
    // This is a thirteenth card, taken although the unit is no longer offered any, to show that a
    // count beyond twelve does not start it again.
    Take(kTurretRepeatable);
    EXPECT_EQ(field_.ultraEnergy.size(), 1u) << "only the step from 11 to 12 starts it";
}

TEST_F(CardsTest, SpawnCardsNeedAFreeSlotAndNeverOutnumberIt) {
    RunStage(2010);
    // These four leave slot 2 as the only free one, which the Ninja takes at the end of the test.
    for (auto [slot, unit] : {std::pair{0, EUnitType::Marine},
                              {4, EUnitType::Archon},
                              {1, EUnitType::DrFrost},
                              {3, EUnitType::Thor}})
        field_.Place(slot, unit);
    std::vector<const CardDataSO*> available = Cards().GetAvailableCards({});
    EXPECT_EQ(std::find(available.begin(), available.end(), Card(203001)), available.end()) << "on the field";
    EXPECT_NE(std::find(available.begin(), available.end(), Card(kTurretSpawn)), available.end());
    std::vector<const CardDataSO*> spawns;
    for (const CardDataSO* card : available)
        if (card->cardType == ECardType::Spawn) spawns.push_back(card);
    // With fewer than three candidates, a draw of one card could come from a short list and would
    // prove nothing about the slot limit.
    ASSERT_GE(spawns.size(), 3u);
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(Cards().SelectCardsByWeight(spawns, 3).size(), 1u) << "one free slot, one spawn card";
    field_.Place(2, EUnitType::Ninja);
    EXPECT_FALSE(HasType(Cards().GetAvailableCards({}), ECardType::Spawn));
}

TEST_F(CardsTest, ChainCardsFollowAnyParentAndCombosTheirCondition) {
    RunStage(2010);
    field_.Place(0, EUnitType::Marine);
    field_.Place(4, EUnitType::Archon);
    // The eligible units and the offers are worked out anew on each call, so an answer reflects
    // the picks made so far. A unit due for promotion hides its other cards, so the number of
    // Archon picks between the checks matters.
    auto offered = [&](int32_t id) {
        std::vector<const CardDataSO*> available =
            Cards().GetAvailableCards(Cards().GetPromotionEligibleUnits());
        return std::find(available.begin(), available.end(), Card(id)) != available.end();
    };
    // 203213 merges the two branches 203211 and 203212: either one opens it.
    EXPECT_FALSE(offered(203211));
    Take(203113);
    EXPECT_TRUE(offered(203211));
    // A parent opens its child only once it has been taken; 203211 is merely on offer at this
    // point.
    EXPECT_FALSE(offered(203213));
    Take(203212);
    EXPECT_TRUE(offered(203213));

    // 203411 needs the hero at rank 2 and the Archon at its own rank 2.
    EXPECT_FALSE(offered(203411));
    // Four picks of the same common card bring the hero to rank 2, with no promotion card among
    // them.
    for (int i = 0; i < 4; ++i) Take(201112);
    Take(203111);  // the Archon's third card: its promotion is due
    // The Archon's fourth card after 203113, 203212 and 203111. It also ends the due state, which
    // would otherwise keep 203411 hidden.
    Take(203311);
    EXPECT_EQ(Cards().GetInGameUnitRank(EUnitType::Marine), 2);
    EXPECT_EQ(Cards().GetInGameUnitRank(EUnitType::Archon), 2);
    EXPECT_TRUE(offered(203411));
}

// Each shape of a chain of parent cards and what its panel draws, asked of any card of the chain.
TEST_F(CardsTest, ChainsTakeTheirShapeFromTheRootAndDrawFromIt) {
    // The tens digit groups the rows into separate chains. Most cases ask from a child, so the
    // root has to be found through the parents first.
    ASSERT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[
        {"cardID":10,"cardType":2},
        {"cardID":20,"cardType":2}, {"cardID":21,"cardType":2,"parentCardIDs":[20]},
        {"cardID":30,"cardType":2}, {"cardID":31,"cardType":2,"parentCardIDs":[30]},
        {"cardID":32,"cardType":2,"parentCardIDs":[31]},
        {"cardID":40,"cardType":2}, {"cardID":41,"cardType":2,"parentCardIDs":[40]},
        {"cardID":42,"cardType":2,"parentCardIDs":[41]}, {"cardID":43,"cardType":2,"parentCardIDs":[42]},
        {"cardID":50,"cardType":2}, {"cardID":51,"cardType":2,"parentCardIDs":[50]},
        {"cardID":52,"cardType":2,"parentCardIDs":[50]}, {"cardID":53,"cardType":2,"parentCardIDs":[50]},
        {"cardID":60,"cardType":2}, {"cardID":61,"cardType":2,"parentCardIDs":[60]},
        {"cardID":62,"cardType":2,"parentCardIDs":[60]}, {"cardID":63,"cardType":2,"parentCardIDs":[61,62]},
        {"cardID":70,"cardType":2,"parentCardIDs":[71]}, {"cardID":71,"cardType":2,"parentCardIDs":[70,99]}]})"));
    struct Case {
        int32_t asked;
        EChainCardPattern pattern;
        std::vector<int32_t> shown;
    };
    // A chain without a shape of its own falls back to Single and draws at most its first two
    // cards, so asking for 42 shows 40 and 41 but not 42 itself. Double draws the root and two
    // children, which leaves out 53. The parents of 70 lead back to itself and to 99, which has no
    // row, so the search must still end and give the card alone.
    const Case cases[] = {
        {10, EChainCardPattern::Single, {10}},
        {21, EChainCardPattern::Single, {20, 21}},
        {32, EChainCardPattern::LinearThree, {30, 31, 32}},
        {42, EChainCardPattern::Single, {40, 41}},  // four in a line
        {52, EChainCardPattern::Double, {50, 51, 52}},
        {61, EChainCardPattern::BranchMerge, {60, 61, 62, 63}},
        {70, EChainCardPattern::Single, {70}},  // a loop has no root
    };
    for (const Case& c : cases) {
        const CardDataSO* card = Cards().GetCardData(c.asked);
        ASSERT_NE(card, nullptr) << c.asked;
        const EChainCardPattern pattern = Cards().DetectChainPattern(card);
        EXPECT_EQ(pattern, c.pattern) << c.asked;
        EXPECT_EQ(Ids(Cards().GetChainDisplayCards(card, pattern)), c.shown) << c.asked;
    }
}

TEST_F(CardsTest, TheBetterTwinShutsOutTheOther) {
    RunStage(2010);
    field_.Place(0, EUnitType::Marine);
    std::vector<const CardDataSO*> cards{Card(201111), Card(201112), Card(201114)};
    // The list is changed in place: 201111 goes only when 201114 is in the same list, and the
    // remaining cards keep their order.
    CardManager::ApplyCard201111And201114ExclusiveLogic(cards);
    EXPECT_EQ(Ids(cards), (std::vector{201112, 201114}));
    std::vector<const CardDataSO*> without{Card(201111), Card(201112)};
    CardManager::ApplyCard201111And201114ExclusiveLogic(without);
    EXPECT_EQ(without.size(), 2u);
}

TEST_F(CardsTest, ConditionsAreReadFromTheirNames) {
    EXPECT_EQ(CardManager::ParseUnitRankType(EUnitRankType::Archon3), (std::pair{EUnitType::Archon, 3}));
    EXPECT_EQ(CardManager::ParseCombineCondition(EUnitRankType::AirMan4),
              (std::pair{std::optional{EUnitType::AirMan}, 4}));
    EXPECT_EQ(CardManager::ParseCombineCondition(EUnitRankType::None),
              (std::pair{std::optional<EUnitType>{}, 0}));
    // A value without a name must give the same empty condition as None, not a unit or a rank.
    EXPECT_EQ(CardManager::ParseCombineCondition(static_cast<EUnitRankType>(77)),
              (std::pair{std::optional<EUnitType>{}, 0}));
}

TEST_F(CardsTest, WeightsAreCeiledAndZeroWeightsDrawEvenly) {
    RunStage(2001);  // the first stage weighs the hero's cards by 1.5
    field_.Place(0, EUnitType::Marine);
    // The expected value is computed from the row, so the test survives a new weight. A weight of
    // 5, for example, would give 7.5 and be ceiled to 8.
    EXPECT_EQ(Cards().ApplyHordeDungeonCardProbabilityBuffs(Card(201111)),
              static_cast<int32_t>(std::ceil(1.5f * static_cast<float>(Card(201111)->weight))));
    // With a total weight of 0 a weighted draw has nothing to go by, yet a card must still come
    // back.
    CardDataSO a{.cardID = 1, .weight = 0}, b{.cardID = 2, .weight = 0};
    std::map<int32_t, int> seen;
    // An even draw gives each card about 100 of the 200, so a floor of 60 leaves wide room for
    // chance while still catching a draw that favours one card.
    for (int i = 0; i < 200; ++i) seen[Cards().SelectSingleCardByWeight({&a, &b})->cardID] += 1;
    EXPECT_GT(seen[1], 60);
    EXPECT_GT(seen[2], 60);
}

TEST_F(CardsTest, ASpawnCardCountsOnlyItsIdAndAPickAppliesPairsUpToTheShorterList) {
    RunStage(2010);
    field_.Place(0, EUnitType::Marine);
    Take(kTurretSpawn);
    // Since the spawn card does not count for its unit, it brings neither the promotion nor the
    // twelve-card cap any closer.
    EXPECT_EQ(Cards().GetUnitSelectionCount(EUnitType::Turret), 0);
    EXPECT_EQ(Cards().GetCardAcquiredCount(kTurretSpawn), 1);
    // The Marine holds slot 0, so the Turret lands in the next free one.
    EXPECT_EQ(field_.UnitSlotIndex(EUnitType::Turret), 1);

    ASSERT_TRUE(Cards().LoadCardTableFromBalanceText(R"({"datas":[
        {"cardID":9,"cardType":1,"targetUnit":0,"effectTypes":["CommonIncreaseDamage","CommonIncreaseAttackSpeed",
         "MarineIncreasePenetration"],"effectValues":[10,20]}]})"));
    // Cleared so that the size below counts only what card 9 applies: two pairs, since the third
    // effect has no value.
    field_.applied.clear();
    Take(9);
    ASSERT_EQ(field_.applied.size(), 2u);
    EXPECT_EQ(field_.applied[1].effect, ECardEffectType::CommonIncreaseAttackSpeed);
    // The pick counts once for the unit, however many effects it applies.
    EXPECT_EQ(Cards().GetUnitSelectionCount(EUnitType::Marine), 1);
}

TEST_F(CardsTest, TheRecommendationPicksThePreferredUnitsBestCardOnTheFirstStages) {
    field_.Place(0, EUnitType::Marine);
    field_.Place(4, EUnitType::Turret);
    // The best card is neither the first in the list nor the hero's first, so taking the first
    // match would give 0 or 1 instead of 2.
    std::vector<const CardDataSO*> choices{Card(202111), Card(201112), Card(201212), Card(kTurretSpawn)};
    RunStage(2003);
    EXPECT_EQ(Cards().GetRecommendedCardIndex(choices), 2)
        << "the hero first, its chain card over its common";
    RunStage(2006);
    // The field and the choices are the same as before; only the stage differs, and -1 means that
    // no card is recommended.
    EXPECT_EQ(Cards().GetRecommendedCardIndex(choices), -1);
}

}  // namespace
}  // namespace cb
