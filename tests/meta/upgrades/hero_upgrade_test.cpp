// The hero's ranks over a small table and the real wallet and save service: steps, promotion and
// its events, totals, the last rank, and the saved record.
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "upgrades_fixture.h"

namespace cb::testing {
namespace {

using P = EHeroUpgradeParameter;

// Builds one rank row. Types, rates and maxima are parallel lists read by option index, and the
// caller may give them different lengths on purpose. The price is the same for each row, 100 gold
// and 1 kit a step, so a wallet total tells how many steps were paid. The name "rank_<id>" is what
// the promotion log shows.
HeroUpgradeDataSO Rank(int32_t id, std::vector<P> types, std::vector<float> rates,
                       std::vector<int32_t> maxima, float sub) {
    HeroUpgradeDataSO row;
    row.rankID = id;
    row.rankName = "rank_" + std::to_string(id);
    row.parameterTypes = std::move(types);
    row.parameterIncreaseRates = std::move(rates);
    row.maxUpgradeCounts = std::move(maxima);
    // Sized from the row's own list, because the argument was moved from above. The texts
    // therefore match the types in number, even where the maxima list is longer.
    row.upgradeDisplayTexts.assign(row.parameterTypes.size(), "option");
    row.goldCost = 100;
    row.marineKitCost = 1;
    row.subDmgInc = sub;
    return row;
}

class HeroUpgradeTest : public UpgradesTest {
protected:
    // The base fixture has already started the managers on the packed content, so this body
    // replaces the rank table before any test step runs.
    HeroUpgradeTest() {
        // Rank 2 lists three maxima but only two of each other list: its third option is no option.
        HeroUpgradeDataSO second = Rank(2, {P::Damage, P::CriticalRate}, {3, 1}, {1, 1, 1}, 10);
        // Rank 3 stands first on purpose: ranks must be found by their ID, not by their place in
        // the table.
        heroes->SetRankTable({Rank(3, {P::Damage}, {5}, {2}, 99),
                              Rank(1, {P::Damage, P::CriticalDamage}, {2, 4}, {2, 1}, 5), second});
        heroes->LoadProgress(1, {});
        wallet->SetCurrency(ECurrencyType::Gold, 10000);
        wallet->SetCurrency(ECurrencyType::MarineKit, 100);
        // Both subscriptions use the one recorder, so its log also shows the order between step
        // and promotion events.
        EventManager::Subscribe<HeroUpgradeEventData>(GameEventType::HeroUpgradeCompleted, this->Listener(),
                                                      &Recorder::OnStep);
        EventManager::Subscribe<HeroRankPromotionEventData>(GameEventType::HeroRankPromotion,
                                                            this->Listener(), &Recorder::OnPromotion);
    }
    struct Recorder : engine::Component {
        std::vector<std::string> log;
        // The logged count already includes the step: the first step of an option reads "count 1".
        void OnStep(const HeroUpgradeEventData& e) {
            log.push_back("step " + std::to_string(e.RankID) + "_" + std::to_string(e.OptionIndex) +
                          " count " + std::to_string(e.CurrentUpgradeCount));
        }
        void OnPromotion(const HeroRankPromotionEventData& e) {
            log.push_back("promote " + e.PreviousRankName + " > " + e.NewRankName);
        }
    };
    // Creates the recorder on the first call and returns that same one afterwards.
    Recorder* Listener() {
        if (!recorder) recorder = engine::Node::Create("recorder")->AddComponent<Recorder>();
        return recorder;
    }
    // This initializer runs before the constructor body, so the first Listener() call there finds
    // null and creates the node.
    Recorder* recorder = nullptr;
};

TEST_F(HeroUpgradeTest, StepsPayFillTheRankAndPromoteOnce) {
    EXPECT_FALSE(heroes->CanPromote());
    EXPECT_TRUE(heroes->UpgradeOption(1, 0));
    EXPECT_TRUE(heroes->UpgradeOption(1, 0));
    // A refusal must cost nothing: the wallet below shows two payments, 10000 - 2 * 100 gold and
    // 100 - 2 kits.
    EXPECT_FALSE(heroes->UpgradeOption(1, 0));  // at its maximum
    // Two steps taken out of the rank's 2 + 1.
    EXPECT_FLOAT_EQ(heroes->CurrentRankProgress(), 2.0f / 3);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 9800);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::MarineKit), 98);

    EXPECT_TRUE(heroes->UpgradeOption(1, 1));  // the third step completes rank 1
    // No separate promotion call is made: the step that fills the rank promotes within
    // UpgradeOption.
    EXPECT_EQ(heroes->CurrentRankID(), 2);
    // The refused third try left no entry, and the promotion comes after the step that caused it.
    EXPECT_EQ(recorder->log, (std::vector<std::string>{"step 1_0 count 1", "step 1_0 count 2",
                                                       "step 1_1 count 1", "promote rank_1 > rank_2"}));
    EXPECT_EQ(heroes->TotalUpgradeCount(), 3);
    EXPECT_EQ(heroes->TotalRequiredUpgradesForNextRank(), 6);  // 3 of rank 1 and 3 of rank 2
    EXPECT_EQ(heroes->TotalRequiredUpgradesForPreviousRank(), 3);
    // The passed rank's steps keep counting; its auxiliary bonus now counts too.
    EXPECT_FLOAT_EQ(heroes->GetParameterTotalBonus(P::Damage), 4);
    // One step at a rate of 4. Damage above comes to the same sum from two steps at a rate of 2.
    EXPECT_FLOAT_EQ(heroes->GetParameterTotalBonus(P::CriticalDamage), 4);
    // Rank 1's 5 only: rank 2 is current but not yet passed, so its 10 stays out.
    EXPECT_FLOAT_EQ(heroes->GetAuxiliaryProjectileDamageBonus(), 5);

    EXPECT_FALSE(heroes->CurrentRankData()->IsUpgradeOptionValid(2));
    // Gold and kits are still plentiful here, so the refusal comes from the option and not from
    // the price.
    EXPECT_FALSE(heroes->CanUpgradeOption(2, 2));
    EXPECT_EQ(heroes->RequiredUpgradesForPromotion(), 3);  // every listed maximum counts
}

TEST_F(HeroUpgradeTest, TheLastRankFillsButNeverPromotesNorCountsItsBonus) {
    heroes->LoadProgress(3, {});
    EXPECT_TRUE(heroes->UpgradeOption(3, 0));
    EXPECT_TRUE(heroes->UpgradeOption(3, 0));
    EXPECT_FALSE(heroes->CanPromote());
    EXPECT_TRUE(heroes->IsMaxUpgrade());
    EXPECT_EQ(heroes->CurrentRankID(), 3);
    // With no next rank the requirement equals the steps taken. Summing the maxima would give 3 +
    // 3 + 2 = 8, against the two steps made since the empty load.
    EXPECT_EQ(heroes->TotalRequiredUpgradesForNextRank(), heroes->TotalUpgradeCount());
    // The bonus follows the ranks below the current one, not recorded steps: the progress was
    // loaded empty, yet 5 + 10 count.
    EXPECT_FLOAT_EQ(heroes->GetAuxiliaryProjectileDamageBonus(), 15);  // ranks 1 and 2, never 3's 99
}

TEST_F(HeroUpgradeTest, AShortWalletTakesNothing) {
    wallet->SetCurrency(ECurrencyType::MarineKit, 0);
    EXPECT_FALSE(heroes->CanUpgradeOption(1, 0));
    EXPECT_FALSE(heroes->UpgradeOption(1, 0));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 10000);
    EXPECT_EQ(heroes->GetOptionUpgradeCount(1, 0), 0);

    // The kits go between the two spends: the gold comes back and no step is counted.
    wallet->SetCurrency(ECurrencyType::MarineKit, 100);
    // The thief reacts to a fall in gold only, so the refund that follows does not set it off
    // again.
    SetKitThief(ECurrencyType::MarineKit);
    // Shows that the price check passes, so the refusal below can only come from the spend itself.
    ASSERT_TRUE(heroes->CanUpgradeOption(1, 0));
    EXPECT_FALSE(heroes->UpgradeOption(1, 0));
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), 10000);
    EXPECT_EQ(heroes->GetOptionUpgradeCount(1, 0), 0);
}

TEST_F(HeroUpgradeTest, TheRecordKeepsOrderDropsBadKeysAndLoadsTheLaterDuplicate) {
    HeroOptionCounts counts;
    // Keys read rank_option. Rank 2 goes in before rank 1 so that a container or record that sorts
    // its keys would fail the order check below.
    counts["2_1"] = 1;
    counts["1_0"] = 2;
    counts["x_1"] = 9;
    counts["1_2_3"] = 9;
    heroes->LoadProgress(2, counts);
    auto record = heroes->BuildSaveRecord();
    ASSERT_EQ(record->upgradeOptions.size(), 2u);
    EXPECT_EQ(record->currentRankID, 2);
    EXPECT_EQ(record->upgradeOptions[0].rankID, 2);
    EXPECT_EQ(record->upgradeOptions[1].upgradeCount, 2);

    HeroSaveDataType loaded;
    loaded.currentRankID = 2;
    // The later entry replaces the earlier one, giving 2; adding them up would give 3.
    loaded.upgradeOptions = {{1, 0, 1}, {1, 0, 2}};
    heroes->LoadProgress(loaded.currentRankID, HeroUpgradeManager::CountsFromRecord(loaded));
    EXPECT_EQ(heroes->GetOptionUpgradeCount(1, 0), 2);
}

// The packed ladder: ranks from 1 without gaps, three real options each, a first rank that takes
// more than one step.
TEST_F(UpgradesTest, ThePackedRanksFormALadder) {
    // Uses the base fixture, so these are the packed ranks and not the small table. The loop stops
    // at the first ID without a row, which leaves rank one past the last row found.
    int32_t rank = 1;
    for (; heroes->GetRankData(rank); ++rank) {
        const HeroUpgradeDataSO* row = heroes->GetRankData(rank);
        for (int32_t option = 0; option < HeroUpgradeManager::kOptionSlots; ++option)
            EXPECT_TRUE(row->IsUpgradeOptionValid(option)) << "rank " << rank;
        // Exactly three maxima, one for each real option, since every listed maximum counts
        // towards promotion.
        EXPECT_EQ(row->maxUpgradeCounts.size(), 3u);
        EXPECT_FALSE(HeroUpgradeParameterExtensions::GetIconPath(row->GetParameterType(0)).empty());
    }
    // The loop ends on the first absent ID, so a value above 3 means that at least ranks 1 to 3
    // exist.
    EXPECT_GT(rank, 3);
    EXPECT_GT(heroes->GetRankData(1)->TotalUpgradesForPromotion(), 1);
}

}  // namespace
}  // namespace cb::testing
