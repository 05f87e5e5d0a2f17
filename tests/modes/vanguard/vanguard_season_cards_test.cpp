// A duel season's cards, drawn by the packed grant rules from the packed card table: the rank-2
// rules find cards of their rank for every unit, and the season leaves each unit standing on every
// parent of a rank-3 chain, which the duel then counts as a bonus its season has earned.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/cards/cards_fixture.h"
#include "modes/vanguard/vanguard_card_info.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_season_cards.h"

namespace cb::testing {
namespace {

class VanguardSeasonCardsTest : public CardsTest {
protected:
    VanguardSeasonCardsTest() : vanguard_(Managers::Instance()->CreateManager<VanguardManager>(342, false)) {
        std::vector<VanguardCardGrantRuleDataSO> rows;
        for (const auto& row :
             Managers::Find<ResourceManager>()->LoadAllResourcesInFolder<VanguardCardGrantRuleDataSO>(
                 VanguardCardGrantRuleTable::kFolder))
            if (row) rows.push_back(*row);
        VanguardCardGrantRuleTable::Build(&rows);
    }

    static VanguardCardGrantRuleDataSO Rule(int32_t id, ECardType type, int32_t rank, int32_t count) {
        VanguardCardGrantRuleDataSO rule;
        rule.id = id;
        rule.cardType = type;
        rule.cardRank = rank;
        rule.pickCount = count;
        return rule;
    }
    static bool IsRankTwo(const CardDataSO* card, ECardType type) {
        return card->cardType == type && card->cardRank == 2 &&
               card->cardID != VanguardManager::HIDDEN_CARD_ID;
    }
    // The unit's rank-3 chains that the season's cards make a bonus.
    std::vector<int32_t> EarnedChains(EUnitType unit, const std::set<int32_t>& season) {
        std::vector<int32_t> earned;
        for (const CardDataSO* card : Cards().GetArkUnitCards(unit))
            if (VanguardManager::IsChainBonusEligible(card, &season)) earned.push_back(card->cardID);
        return earned;
    }

    engine::Ref<VanguardManager> vanguard_;
};

TEST_F(VanguardSeasonCardsTest, EachRankTwoRuleDrawsACardOfItsRankForEveryUnit) {
    const std::vector<VanguardCardGrantRuleDataSO> rules = {Rule(10101, ECardType::Common, 2, 1),
                                                            Rule(10102, ECardType::Chain, 2, 1)};
    VanguardCardGrantRuleTable::Build(&rules);
    const std::vector<const CardDataSO*> picked = vanguard_->PickSeasonCardsByRule(Cards(), "VG-2027W05");
    const std::vector<EUnitType> units = vanguard_->GetSeasonCardGrantUnits();
    ASSERT_EQ(picked.size(), 2 * units.size()) << "two rules of one card each, no fill";
    for (size_t i = 0; i < units.size(); ++i) {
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
    std::set<std::vector<int32_t>> seasonsApart;
    for (const std::string season : {"VG-2027W01", "VG-2027W02", "VG-2027W03", "VG-2027W04"}) {
        const std::vector<const CardDataSO*> picked = vanguard_->PickSeasonCardsByRule(Cards(), season);
        std::set<int32_t> ids;
        for (const CardDataSO* card : picked) ids.insert(card->cardID);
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
            ASSERT_FALSE(earned.empty()) << season << " " << engine::EnumName(unit);
            EXPECT_TRUE(EarnedChains(unit, {}).empty()) << "nothing is earned before the grant";
            const CardDataSO* chain = Cards().GetCardData(earned.front());
            EXPECT_TRUE(VanguardCardInfoProvider::IsActivated(*chain, ids, {})) << chain->cardID;
        }
    }
    EXPECT_GT(seasonsApart.size(), 1u) << "another season, another set";
}

}  // namespace
}  // namespace cb::testing
