// The Ark result's rules: where the confirm button leads, what a stage pays (the gem bonus rounded
// in single precision, one doubling for both slots) and into which wallet, the bunker's health
// line, and the show's wait for the reward cells; and how the revive offer is paid.
#include <gtest/gtest.h>

#include "battle/flow/tables/stage_rows.h"
#include "modes/ark/ark_fixture.h"
#include "modes/ark/ui/result/ark_game_result_ui.h"
#include "modes/ark/ui/result/ark_game_retry_ui.h"

namespace cb::testing {
namespace {

using WayOut = ArkGameResultUI::EWayOut;

ArkStageDataSO Row(ECurrencyType type1, int32_t amount1, ECurrencyType type2, int32_t amount2) {
    ArkStageDataSO row;
    row.rewardType1 = type1;
    row.rewardAmount1 = amount1;
    row.rewardType2 = type2;
    row.rewardAmount2 = amount2;
    return row;
}

TEST(ArkResultRules, TheFirstTwentyStagesLeadToADrawAndLaterOnesOnWhileTheSeasonRuns) {
    struct Case {
        bool cleared;
        int32_t stage;
        bool active, hasNext;
        WayOut way;
    } cases[] = {
        {true, 6001, true, true, WayOut::Gacha},     {true, 6020, false, false, WayOut::Gacha},
        {true, 6021, true, true, WayOut::NextStage}, {true, 6021, false, true, WayOut::Lobby},
        {true, 6035, true, false, WayOut::Lobby},    {false, 6001, true, true, WayOut::Lobby},
        {false, 6030, true, true, WayOut::Lobby},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArkGameResultUI::ChooseWayOut(c.cleared, c.stage, c.active, c.hasNext), c.way)
            << c.stage << (c.cleared ? " cleared" : " lost") << (c.active ? " active" : "");
}

TEST(ArkResultRules, TheGemBonusRoundsInSinglePrecisionHalvesToEvenAndOneRollDoublesBoth) {
    struct Case {
        int32_t gems;
        float bonus;
        bool doubled;
        int32_t paid;
    } cases[] = {
        {10, 0.25f, false, 12},                        // 2.5 adds 2
        {10, 0.25f, true, 24},  {6, 0.25f, false, 8},  // 1.5 adds 2
        {5, 0.1f, false, 5},                           // 0.5 in single precision adds nothing
        {10, 0, true, 20},      {10, -0.5f, false, 10},
    };
    for (const Case& c : cases) {
        auto paid = ArkGameResultUI::StageRewards(
            Row(ECurrencyType::ArkGold, 50, ECurrencyType::ArkGem, c.gems), c.doubled, c.bonus);
        ASSERT_EQ(paid.size(), 2u);
        EXPECT_EQ(paid[0].paidAmount, c.doubled ? 100 : 50) << "the bonus is for gems alone";
        EXPECT_EQ(paid[1].tableAmount, c.gems);
        EXPECT_EQ(paid[1].paidAmount, c.paid) << c.gems << " x " << c.bonus;
    }
    EXPECT_TRUE(ArkGameResultUI::StageRewards(Row(ECurrencyType::None, 50, ECurrencyType::ArkGem, 0), true, 0)
                    .empty())
        << "an empty slot pays nothing";
}

TEST(ArkResultRules, TheHealthLineIsGreenWhenWholeYellowAboveHalfAndRedBelow) {
    EXPECT_FALSE(ArkGameResultUI::DescribeHealthLine(false, 80).shown);
    const auto whole = ArkGameResultUI::DescribeHealthLine(true, 100);
    EXPECT_EQ(whole.color, (engine::Color{0, 1, 0, 1}));
    const auto half = ArkGameResultUI::DescribeHealthLine(true, 50);
    EXPECT_EQ(half.color, (engine::Color{1, 0, 0, 1}));
    const auto above = ArkGameResultUI::DescribeHealthLine(true, 50.5f);
    EXPECT_EQ(above.color, (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
    EXPECT_NE(whole.text, above.text);
    // A share of the bunker's health reads as the text rounds it, not with every digit of the float.
    const auto most = ArkGameResultUI::DescribeHealthLine(true, 66.4f);
    EXPECT_NE(most.text.find("66%"), std::string::npos) << most.text;
    EXPECT_EQ(most.text.find("66.4"), std::string::npos) << most.text;
}

TEST(ArkResultRules, TheShowWaitsForThePopInsTheCountUpsAndTheBounces) {
    EXPECT_FLOAT_EQ(ArkGameResultUI::RewardPhaseSeconds(0, 0, false), 0.3f);
    EXPECT_FLOAT_EQ(ArkGameResultUI::RewardPhaseSeconds(2, 2, true), 2.11f);
    EXPECT_FLOAT_EQ(ArkGameResultUI::RewardPhaseSeconds(2, 0, false), 0.5f) << "nothing paid counts up";
    EXPECT_FLOAT_EQ(ArkGameResultUI::UnitRowPhaseSeconds(4), 0.55f);
}

TEST(ArkResultRules, TheReviveIsPaidByAnInjectionWhileOneIsHeld) {
    EXPECT_EQ(ArkGameRetryUI::DetermineRevivalType(1), EArkRevivalType::ArkRevivalInjection);
    EXPECT_EQ(ArkGameRetryUI::DetermineRevivalType(0), EArkRevivalType::GemPurchase);
}

class ArkResultPayTest : public ArkFixture {
protected:
    ArkResultPayTest() : ArkFixture("ark-result") { StartArk(); }
};

// A stage reward outside the four Ark currencies reaches the main wallet instead of being lost.
TEST_F(ArkResultPayTest, ArkCurrenciesGoToTheArkWalletAndOthersToTheMainOne) {
    const int32_t gold = wallet->GetCurrency(ECurrencyType::Gold);
    const int32_t arkGold = ark->GetCurrency(ECurrencyType::ArkGold);
    ArkGameResultUI::PayRewards({{ECurrencyType::ArkGold, 50, 50}, {ECurrencyType::Gold, 100, 100}}, *ark,
                                wallet.Get());
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGold), arkGold + 50);
    EXPECT_EQ(wallet->GetCurrency(ECurrencyType::Gold), gold + 100);
    // Two slots of one currency both pay in full.
    ArkGameResultUI::PayRewards({{ECurrencyType::ArkGem, 5, 5}, {ECurrencyType::ArkGem, 7, 7}}, *ark,
                                wallet.Get());
    EXPECT_EQ(ark->GetCurrency(ECurrencyType::ArkGem), 12);
}

}  // namespace
}  // namespace cb::testing
