// A duel season's cards, drawn by the packed grant rules from the packed card table: the rank-2
// rules find cards of their rank for every unit, and the season leaves each unit standing on every
// parent of a rank-3 chain, which the duel then counts as a bonus its season has earned.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/cards/cards_fixture.h"
#include "modes/vanguard/vanguard_card_info.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_cards.h"

namespace cb::testing {
namespace {

// Googletest builds a new fixture for each test, so every test starts from the packed grant rules,
// even when the one before has put its own rules in the table.
class VanguardSeasonCardsTest : public CardsTest {
protected:
    VanguardSeasonCardsTest() : vanguard_(Managers::Instance()->CreateManager<VanguardManager>(342, false)) {
        std::vector<VanguardCardGrantRuleDataSO> rows;
        // The loaded rows come as pointers, and null ones are skipped before the dereference,
        // since the table is built from plain values.
        for (const auto& row :
             Managers::Find<ResourceManager>()->LoadAllResourcesInFolder<VanguardCardGrantRuleDataSO>(
                 VanguardCardGrantRuleTable::kFolder))
            if (row) rows.push_back(*row);
        VanguardCardGrantRuleTable::Build(&rows);
    }

    // Sets just the four fields a rule needs to draw or to raise the quota. Fixed cards are added
    // apart, by the lambda in the test that needs them.
    static VanguardCardGrantRuleDataSO Rule(int32_t id, ECardType type, int32_t rank, int32_t count) {
        VanguardCardGrantRuleDataSO rule;
        rule.id = id;
        rule.cardType = type;
        rule.cardRank = rank;
        rule.pickCount = count;
        return rule;
    }
    // The hidden card never passes, whatever its type and rank, so a rule that drew it would fail
    // the checks built on this.
    static bool IsRankTwo(const CardDataSO* card, ECardType type) {
        return card->cardType == type && card->cardRank == 2 &&
               card->cardID != VanguardManager::HIDDEN_CARD_ID;
    }
    // The unit's rank-3 chains that the season's cards make a bonus.
    std::vector<int32_t> EarnedChains(EUnitType unit, const std::set<int32_t>& season) {
        std::vector<int32_t> earned;
        // The result keeps the order of the unit's card list, and an empty season set stands for a
        // unit that has been granted nothing.
        for (const CardDataSO* card : Cards().GetArkUnitCards(unit))
            if (VanguardManager::IsChainBonusEligible(card, &season)) earned.push_back(card->cardID);
        return earned;
    }

    engine::Ref<VanguardManager> vanguard_;
};

TEST_F(VanguardSeasonCardsTest, EachRankTwoRuleDrawsACardOfItsRankForEveryUnit) {
    // The order matters: the common has to be granted before the chain rule runs, because the
    // chain drawn must have that common as its parent.
    const std::vector<VanguardCardGrantRuleDataSO> rules = {Rule(10101, ECardType::Common, 2, 1),
                                                            Rule(10102, ECardType::Chain, 2, 1)};
    VanguardCardGrantRuleTable::Build(&rules);
    const std::vector<const CardDataSO*> picked = vanguard_->PickSeasonCardsByRule(Cards(), "VG-2027W05");
    const std::vector<EUnitType> units = vanguard_->GetSeasonCardGrantUnits();
    // Stops the test on a wrong size, since the loop indexes the picks directly. With 12 units it
    // expects 24 cards.
    ASSERT_EQ(picked.size(), 2 * units.size()) << "two rules of one card each, no fill";
    for (size_t i = 0; i < units.size(); ++i) {
        // Picks come unit by unit and, within a unit, in rule order: unit 3 has its common at
        // index 6 and its chain at index 7.
        const CardDataSO* common = picked[2 * i];
        const CardDataSO* chain = picked[2 * i + 1];
        EXPECT_EQ(common->targetUnit, units[i]);
        EXPECT_TRUE(IsRankTwo(common, ECardType::Common)) << common->cardID;
        EXPECT_TRUE(IsRankTwo(chain, ECardType::Chain)) << chain->cardID;
        EXPECT_EQ(chain->parentCardIDs, std::vector<int32_t>{common->cardID})
            << "the chain grows from the common the rule before has drawn";
    }
}

TEST_F(VanguardSeasonCardsTest, EverySeasonGivesEachUnitItsQuotaAndTheParentsOfARankThreeChain) {
    const std::vector<EUnitType> units = vanguard_->GetSeasonCardGrantUnits();
    ASSERT_EQ(units.size(), 12u) << "the hero and the eleven units of the pool";
    // Holds each season's ids as one sorted list, so two seasons with the same cards fall together
    // even if they drew them in another order.
    std::set<std::vector<int32_t>> seasonsApart;
    for (const std::string season : {"VG-2027W01", "VG-2027W02", "VG-2027W03", "VG-2027W04"}) {
        const std::vector<const CardDataSO*> picked = vanguard_->PickSeasonCardsByRule(Cards(), season);
        std::set<int32_t> ids;
        for (const CardDataSO* card : picked) ids.insert(card->cardID);
        // The set drops repeats, so equal sizes mean that no card was granted twice in the season,
        // to one unit or across units.
        EXPECT_EQ(ids.size(), picked.size()) << season;
        seasonsApart.insert(std::vector<int32_t>(ids.begin(), ids.end()));
        for (EUnitType unit : units) {
            int32_t own = 0, commons = 0, chains = 0;
            for (const CardDataSO* card : picked)
                if (card->targetUnit == unit) {
                    own += 1;
                    commons += IsRankTwo(card, ECardType::Common);
                    chains += IsRankTwo(card, ECardType::Chain);
                }
            EXPECT_EQ(own, 9) << season << " " << engine::EnumName(unit) << ": the rules' quota";
            EXPECT_GE(commons, 1) << season << " " << engine::EnumName(unit);
            EXPECT_GE(chains, 1) << season << " " << engine::EnumName(unit);
            const std::vector<int32_t> earned = EarnedChains(unit, ids);
            // Must stop here when empty, because front() is called on the list below.
            ASSERT_FALSE(earned.empty()) << season << " " << engine::EnumName(unit);
            // The same chains checked against an empty season: this shows that the bonus comes
            // from the granted cards and not from the card table alone.
            EXPECT_TRUE(EarnedChains(unit, {}).empty()) << "nothing is earned before the grant";
            const CardDataSO* chain = Cards().GetCardData(earned.front());
            // The card info shown for a chain has to agree with the manager's bonus check for the
            // same set of ids.
            EXPECT_TRUE(VanguardCardInfoProvider::IsActivated(*chain, ids, {})) << chain->cardID;
        }
    }
    // Asks for at least two different sets among the four seasons, not for four different ones.
    EXPECT_GT(seasonsApart.size(), 1u) << "another season, another set";
}

// The packed rank-2 Promotion rule finds a promotion for every unit: the rank-2 promotions stand on
// no parent, since the season grants no rank-1 promotion that they could grow from.
TEST_F(VanguardSeasonCardsTest, ThePromotionRuleGrantsEveryUnitItsRankTwoPromotion) {
    // No rules are built here, so the picks come from the packed rules that the constructor
    // loaded.
    const std::vector<const CardDataSO*> picked = vanguard_->PickSeasonCardsByRule(Cards(), "VG-2027W06");
    for (EUnitType unit : vanguard_->GetSeasonCardGrantUnits()) {
        std::vector<const CardDataSO*> promotions;
        // Promotions of any rank are collected, so one of another rank beside the rank-2 one would
        // also break the count of one.
        for (const CardDataSO* card : picked)
            if (card->targetUnit == unit && card->cardType == ECardType::Promotion)
                promotions.push_back(card);
        ASSERT_EQ(promotions.size(), 1u) << engine::EnumName(unit);
        EXPECT_EQ(promotions.front()->cardRank, 2) << engine::EnumName(unit);
    }
}

// What each kind of rule does to each unit's cards, on the packed card table.
TEST_F(VanguardSeasonCardsTest, EachKindOfRuleDrawsItsOwnCardsOrOnlyRaisesTheQuota) {
    constexpr int32_t kHidden = VanguardManager::HIDDEN_CARD_ID;
    constexpr int32_t kHeroCommon = 201112, kHeroPromotion2 = 201312, kHeroPromotion3 = 201313;
    // Takes the rule by value and returns the changed copy, so a case can wrap Rule() in place.
    auto fixed = [](VanguardCardGrantRuleDataSO rule, std::vector<int32_t> ids) {
        rule.fixedCardIDs = std::move(ids);
        return rule;
    };
    // In the hidden card case the quota is 1 + 3 = 4 for the hero too, although the first rule
    // fixes two ids. In the promotion case the quota is 2 but a unit may hold one promotion of the
    // rank, so its other card is of another type.
    struct Case {
        const char* what;
        std::vector<VanguardCardGrantRuleDataSO> rules;
        size_t perUnit;                  // cards each unit ends with
        // Left empty where the case makes no claim about the order.
        std::vector<int32_t> heroFirst;  // the hero's first cards, in grant order
        size_t promotionsPerUnit;
    } cases[] = {
        {"a spawn rule raises the quota, and the fill gives commons and chains",
         {Rule(10101, ECardType::Spawn, 1, 2)},
         2,
         {},
         0},
        {"a rank-3 rule neither counts nor draws", {Rule(10101, ECardType::Common, 3, 4)}, 0, {}, 0},
        {"the hidden card comes only from a fixed list, first and once",
         {fixed(Rule(10101, ECardType::Common, 1, 1), {kHidden, kHeroCommon}),
          Rule(10102, ECardType::Common, 2, 3)},
         4,
         {kHidden},
         0},
        {"one promotion a unit and rank, a fixed one before the draw; a rank-3 one is passed over",
         {fixed(Rule(10101, ECardType::Promotion, 2, 2), {kHeroPromotion3, kHeroPromotion2})},
         2,
         {kHeroPromotion2},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        VanguardCardGrantRuleTable::Build(&c.rules);
        const std::vector<const CardDataSO*> picked = vanguard_->PickSeasonCardsByRule(Cards(), "VG-2027W07");
        // The total covers all units: 2 cards each for 12 units is 24, and the rank-3 case must
        // give an empty list.
        ASSERT_EQ(picked.size(), c.perUnit * vanguard_->GetSeasonCardGrantUnits().size());
        std::vector<int32_t> hero;
        for (const CardDataSO* card : picked) {
            if (card->targetUnit == EUnitType::Marine) hero.push_back(card->cardID);
            // A rank below 1 is read as rank 1 before it is held against the limit.
            EXPECT_LE(std::max(card->cardRank, 1), VanguardManager::MAX_GRANT_CARD_RANK) << card->cardID;
            EXPECT_NE(card->cardType, ECardType::Spawn);
        }
        // Expects the hidden card once only where heroFirst is exactly that card, and not at all
        // in the other cases. A case that lists more cards after it would need this condition
        // changed.
        EXPECT_EQ(std::count(hero.begin(), hero.end(), kHidden), c.heroFirst == std::vector{kHidden} ? 1 : 0);
        // Compares only as many cards as heroFirst names, so an empty list passes and the hero
        // must hold at least that many.
        EXPECT_TRUE(std::equal(c.heroFirst.begin(), c.heroFirst.end(), hero.begin()));
        for (EUnitType unit : vanguard_->GetSeasonCardGrantUnits())
            EXPECT_EQ(std::count_if(picked.begin(), picked.end(),
                                    [unit](const CardDataSO* card) {
                                        return card->targetUnit == unit &&
                                               card->cardType == ECardType::Promotion;
                                    }),
                      static_cast<std::ptrdiff_t>(c.promotionsPerUnit))
                << engine::EnumName(unit);
    }
}

// Every device draws the same cards because the seeds are texts of member names and plain numbers:
// a rule's pick k of a unit shuffles with "season|101|Unit|rank|Kind|k", the fill with
// "season|101|Unit|fill", each over the unit's candidates in id order.
TEST_F(VanguardSeasonCardsTest, TheSeedsSpellTheSeasonTheVersionTheUnitTheRuleAndThePick) {
    const std::string season = "VG-2027W08";
    // Rebuilds the candidates by hand. Only cards without parents are kept, as a single rule
    // starts with nothing granted that a child card could grow from.
    auto archonCards = [this](auto&& keep) {
        std::vector<const CardDataSO*> pool;
        for (const CardDataSO* card : Cards().GetArkUnitCards(EUnitType::Archon))
            if (card->parentCardIDs.empty() && keep(*card)) pool.push_back(card);
        // The same seed gives other cards when the starting order differs, so the pool is put in
        // id order before the draw.
        std::sort(pool.begin(), pool.end(), [](auto* a, auto* b) { return a->cardID < b->cardID; });
        return pool;
    };
    // The picks keep their grant order, so the comparisons below check the order as well as the
    // cards.
    auto archonPicks = [&](const std::vector<VanguardCardGrantRuleDataSO>& rules) {
        VanguardCardGrantRuleTable::Build(&rules);
        std::vector<const CardDataSO*> own;
        for (const CardDataSO* card : vanguard_->PickSeasonCardsByRule(Cards(), season))
            if (card->targetUnit == EUnitType::Archon) own.push_back(card);
        return own;
    };
    const auto commons = archonCards(
        [](const CardDataSO& c) { return c.cardType == ECardType::Common && std::max(c.cardRank, 1) == 1; });
    // The full seed here is "VG-2027W08|101|Archon|1|Common|0", with 0 for the first pick.
    // Renaming a unit or card type member would change the text and with it the cards drawn.
    EXPECT_EQ(archonPicks({Rule(10101, ECardType::Common, 1, 1)}),
              VanguardManager::PickDeterministic(commons, 1, season + "|101|Archon|1|Common|0"));
    const auto fill = archonCards([](const CardDataSO& c) {
        return (c.cardType == ECardType::Common || c.cardType == ECardType::Chain) &&
               std::max(c.cardRank, 1) <= 2;
    });
    // The spawn rule draws nothing itself, so all 3 cards come from the fill. They are taken in
    // one shuffle, which is why this seed has no pick number.
    EXPECT_EQ(archonPicks({Rule(10101, ECardType::Spawn, 1, 3)}),
              VanguardManager::PickDeterministic(fill, 3, season + "|101|Archon|fill"));
}

}  // namespace
}  // namespace cb::testing
