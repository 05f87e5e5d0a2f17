// The duel screens' rules that need no running game: which lineup cells are open and what the next
// one costs, the enemy tooltip's lines, keys, colours and rounding, the reward charge's minutes, a
// chest's rates, the milestone road's tiers and which cards the mode puts in play.
#include <gtest/gtest.h>

#include "battle/cards/card_data_so.h"
#include "core/text/localization_manager.h"
#include "engine/app/frame_fixture.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "modes/vanguard/chips/vanguard_chip_service.h"
#include "modes/vanguard/screens/vanguard_gacha_rate_popup.h"
#include "modes/vanguard/screens/vanguard_lobby_panel.h"
#include "modes/vanguard/screens/vanguard_ranking_popup.h"
#include "modes/vanguard/screens/vanguard_stage_resist_tooltip.h"
#include "modes/vanguard/screens/vanguard_tier_milestone_ui.h"
#include "modes/vanguard/vanguard_card_info.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_patrol_service.h"
#include "modes/vanguard/vanguard_save_data.h"

namespace cb::testing {
namespace {

// Cells are numbered row by row, three to a row: slot 4 is row 1, column 1, and slot 5 is row 1,
// column 2. The cost answers three states at once: 0 for a cell already open, -1 for one that
// can't be bought yet, and a price for the next cell of its row.
TEST(VanguardLineupCells, TheFirstColumnIsOpenAndTheOthersAreBoughtInOrder) {
    VanguardSaveData save;
    auto cells = VanguardChipService::Make();
    // Only the save record is given. The null arguments leave the service without an option table,
    // so the prices below are its built-in ones.
    cells->Initialize(&save, nullptr, nullptr, 0, nullptr);
    constexpr auto Exclusive = EVanguardChipKind::Exclusive;
    for (int slot : {0, 3, 6}) EXPECT_TRUE(cells->IsSlotUnlocked(Exclusive, slot)) << slot;
    EXPECT_FALSE(cells->IsSlotUnlocked(Exclusive, 4));
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 4), 80) << "column 1's price without the option table";
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 5), -1) << "column 2 waits for column 1 of its row";
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 3), 0);
    // The purchase is written straight into the record, with no second Initialize. The service
    // must read the record at each question for the next lines to see slot 4 open.
    save.vanguardUnlockedExclusiveSlots = {4};
    EXPECT_TRUE(cells->IsSlotUnlocked(Exclusive, 4));
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 5), 150);
    // Slot 2 is row 0, column 2, so it waits for slot 1. Owning slot 4 counts for row 1 alone.
    EXPECT_EQ(cells->GetSlotUnlockCost(Exclusive, 2), -1) << "another row's purchase opens nothing here";
    EXPECT_TRUE(cells->IsSlotUnlocked(EVanguardChipKind::General, 8)) << "General cells are always open";
    EXPECT_EQ(cells->GetSlotUnlockCost(EVanguardChipKind::General, 8), 0);
}

// Slot 1 is the next cell for sale in row 0, so its refusal can come only from what the service
// lacks. Slot 0 and the General cell are refused because they are open from the start.
TEST(VanguardLineupCells, ABuyWithoutAWalletOrPriceIsRefused) {
    VanguardSaveData save;
    auto cells = VanguardChipService::Make();
    cells->Initialize(&save, nullptr, nullptr, 0, nullptr);
    EXPECT_FALSE(cells->UnlockSlotAsync(EVanguardChipKind::Exclusive, 1).Result()) << "no wallet";
    EXPECT_FALSE(cells->UnlockSlotAsync(EVanguardChipKind::Exclusive, 0).Result()) << "already open";
    EXPECT_FALSE(cells->UnlockSlotAsync(EVanguardChipKind::General, 1).Result());
    // A refused purchase must leave the record as it was, or the player would own a cell that was
    // never paid for.
    EXPECT_TRUE(save.vanguardUnlockedExclusiveSlots.empty());
}

// Races and rates are paired by index: Human takes -0.2 and Machine 0.15, while Nature, the third
// race, finds no third rate. A negative rate reads as a weakness in the first colour and a
// positive one as a resistance in the second.
TEST(VanguardResistTooltip, LinesFollowThePairedRatesWithTheirTextsAndColours) {
    using R = EUnitRaceType;
    LocalizationManager::GetLocalizedText("Stage_Effects_01");  // the first lookup loads the texts
    const std::string weak = LocalizationManager::GetLocalizedTextFormat("Stage_Effects_01", 20);
    const std::string resists = LocalizationManager::GetLocalizedTextFormat("Stage_Effects_09", 15);
    // The expected texts take 20 and 15, so the rate's sign chooses the sentence and the colour,
    // and the number itself is shown without it. The last argument, 1, adds no line here.
    const std::string two = VanguardStageResistTooltip::BuildStageResistRichText(
        {R::Human, R::Machine, R::Nature}, {-0.2f, 0.15f}, 1);
    EXPECT_EQ(two, "<color=#87CFFA>" + weak + "</color>\n<color=#FF4545>" + resists + "</color>")
        << "Nature has no rate and is left out";
    // The last argument at 1.5 brings the health line. Alien is dropped for its zero rate and None
    // for having no text, though its rate is 0.3, so the health line stands alone with no line
    // break before it.
    EXPECT_EQ(VanguardStageResistTooltip::BuildStageResistRichText({R::Alien, R::None}, {0, 0.3f}, 1.5f),
              LocalizationManager::GetLocalizedText("Stage_Effects_Health"))
        << "a zero rate and a race with no text leave no line";
    // With no race line and the last argument at 1, the move speed text is the fallback. It is
    // missing from the first case, where race lines exist.
    EXPECT_EQ(VanguardStageResistTooltip::BuildStageResistRichText({}, {}, 1),
              LocalizationManager::GetLocalizedText("Stage_Effects_MoveSpeed"));
    // A race without a text number gives nullopt rather than 0, so that the caller can tell it
    // apart and leave its line out.
    EXPECT_EQ(VanguardStageResistTooltip::RaceKeyNumber(R::Ancient), 3);
    EXPECT_EQ(VanguardStageResistTooltip::RaceKeyNumber(R::None), std::nullopt);
}

// 12.5 goes down to 12 and 13.5 up to 14, each to its even neighbour. Rounding halves away from
// zero would give 13 for the first, so std::round can't stand in here. The sign is dropped, and
// -0.2 shows as 20.
TEST(VanguardResistTooltip, PercentagesRoundHalvesToEven) {
    EXPECT_EQ(VanguardStageResistTooltip::ResistPercent(0.125f), 12);
    EXPECT_EQ(VanguardStageResistTooltip::ResistPercent(0.135f), 14);
    EXPECT_EQ(VanguardStageResistTooltip::ResistPercent(-0.2f), 20);
}

// The time left is rounded up to a full minute: 59 min 30 s shows 60 and a single second shows 1,
// so 0 appears only when nothing is left to wait. Whole minutes must stay as they are, which
// rounding up in single precision would break: a 63 that lies slightly too high would become 64.
TEST(VanguardLobbyCharge, MinutesToTheNextChargeRoundUpFromTheWholeTime) {
    using engine::TimeSpan;
    EXPECT_EQ(VanguardLobbyPanel::ChargeMinutes(TimeSpan::FromSeconds(59 * 60 + 30)), 60);
    EXPECT_EQ(VanguardLobbyPanel::ChargeMinutes(TimeSpan::FromMinutes(63)), 63)
        << "63 minutes of ticks in single precision lie just above 63";
    EXPECT_EQ(VanguardLobbyPanel::ChargeMinutes(TimeSpan::FromMinutes(115)), 115);
    EXPECT_EQ(VanguardLobbyPanel::ChargeMinutes(TimeSpan::FromSeconds(1)), 1);
    EXPECT_EQ(VanguardLobbyPanel::ChargeMinutes(TimeSpan()), 0);
}

// Rows come in the order of rarity, not of weight or of assignment: Common with 30 stands before
// Rare with 60, and Transcend with 10 comes last. Rarities left at their default weight get no
// row, hence three. The weights sum to 100, so each share in percent equals its weight here.
TEST(VanguardChestRates, RaritiesOfWeightShowTheirShareLowestFirst) {
    VanguardChipDropDataSO chest;
    chest.rareWeight = 60;
    chest.commonWeight = 30;
    chest.transcendWeight = 10;
    const auto rows = VanguardGachaRatePopup::BuildProbabilities(chest);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].rarityType, EChipRarityType::Common);
    EXPECT_FLOAT_EQ(rows[0].probability, 30);
    EXPECT_EQ(rows[1].rarityType, EChipRarityType::Rare);
    EXPECT_FLOAT_EQ(rows[1].probability, 60);
    EXPECT_EQ(rows[2].rarityType, EChipRarityType::Transcend);
    // A default chest has no weight at all. The sum is the divisor of every share, so this case
    // has to be caught before dividing.
    EXPECT_TRUE(VanguardGachaRatePopup::BuildProbabilities(VanguardChipDropDataSO{}).empty())
        << "a chest whose weights sum to 0 shows no rows";
}

// 305 lies between 301 and 403, which are both used as tiers, so comparing with the lowest and
// highest number would let it through. The check has to know the tiers themselves, since a cast
// puts any such number into the enum without complaint.
TEST(VanguardMilestones, OnlyTheLadderTiersAreRoadRows) {
    for (EVanguardTier tier : {EVanguardTier::Bronze2, EVanguardTier::Gold3, EVanguardTier::Ultimate})
        EXPECT_TRUE(VanguardTierMilestoneUI::IsDefinedTier(tier));
    EXPECT_FALSE(VanguardTierMilestoneUI::IsDefinedTier(EVanguardTier::None));
    EXPECT_FALSE(VanguardTierMilestoneUI::IsDefinedTier(static_cast<EVanguardTier>(305)));
}

// A chain card passes only with a season set, a rank above 2, at least one parent and every parent
// in the set. Each check below breaks one of these conditions and leaves the others met, so a
// failure points to its rule.
TEST(VanguardCardInfo, ChainBonusesNeedRankThreeAndEverySeasonParent) {
    CardDataSO chain;
    chain.cardType = ECardType::Chain;
    chain.cardRank = 3;
    chain.parentCardIDs = {11, 12};
    const std::set<int32_t> season = {11, 12};
    const std::set<int32_t> half = {11};
    EXPECT_TRUE(VanguardManager::IsChainBonusEligible(&chain, &season));
    EXPECT_FALSE(VanguardManager::IsChainBonusEligible(&chain, &half));
    EXPECT_FALSE(VanguardManager::IsChainBonusEligible(&chain, nullptr));
    chain.cardRank = 2;
    EXPECT_FALSE(VanguardManager::IsChainBonusEligible(&chain, &season)) << "rank 2 is not above 2";
    // The rank goes back to 3 first, so that the empty parent list is the only reason left to
    // refuse. Asking whether all parents are in the season would be true for an empty list, hence
    // the need for a rule of its own.
    chain.cardRank = 3;
    chain.parentCardIDs.clear();
    EXPECT_FALSE(VanguardManager::IsChainBonusEligible(&chain, &season)) << "no parents, no bonus";
    // A combo card is judged by its target unit: Thor must be among the deployed units in the last
    // argument, while Marine passes with that set empty.
    CardDataSO combo;
    combo.cardType = ECardType::Combo;
    combo.targetUnit = EUnitType::Thor;
    EXPECT_FALSE(VanguardCardInfoProvider::IsActivated(combo, season, {}));
    EXPECT_TRUE(VanguardCardInfoProvider::IsActivated(combo, season, {EUnitType::Thor}));
    combo.targetUnit = EUnitType::Marine;
    EXPECT_TRUE(VanguardCardInfoProvider::IsActivated(combo, season, {}))
        << "the hero always counts as deployed";
    // A common card is in play with nothing deployed.
    CardDataSO common;
    common.cardType = ECardType::Common;
    EXPECT_TRUE(VanguardCardInfoProvider::IsActivated(common, season, {}));
}

// A displayed rank is not the position in the list. Each entry goes into the first bracket whose
// demands it meets, and takes that bracket's first free rank: with 10 chaos the second entry
// misses the higher brackets and gets 51, and the third, in the same bracket, gets 52.
TEST(VanguardRankingBoard, EntriesRankInTheFirstBracketTheyQualifyForAndNeverRepeat) {
    const auto brackets = VanguardRankingBoardPanel::BuildHeaderInfoList();
    constexpr int32_t U = 601;
    std::vector<VanguardRankingItem> items(5);
    // Pairs of tier and chaos, best first. The last two have no chaos, so their tier alone decides
    // the bracket, which starts at 101 for one and at 401 for the other.
    const std::pair<int32_t, int32_t> tierChaos[] = {{U, 60}, {U, 10}, {U, 8}, {503, 0}, {101, 0}};
    for (size_t i = 0; i < items.size(); ++i) std::tie(items[i].tier, items[i].chaos) = tierChaos[i];
    VanguardRankingBoardPanel::ApplyDisplayRanks(items, brackets);
    const int32_t expected[] = {1, 51, 52, 101, 401};
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].rank, expected[i]) << i;
    // Headers and entries share one flat list. Index 0 is the header of ranks 1 to 10, index 1 the
    // entry ranked 1, and index 2 already the next header, as that bracket is empty.
    const auto scroll = VanguardRankingBoardPanel::BuildScrollItems(items, brackets);
    EXPECT_EQ(scroll.size(), brackets.size() + items.size())
        << "every bracket has its header, empty ones too";
    EXPECT_TRUE(scroll[0].isHeader);
    EXPECT_FALSE(scroll[1].isHeader);
    EXPECT_TRUE(scroll[2].isHeader) << "nobody reached ranks 11 to 20";
    // 500 is the last rank shown exactly; everything after it reads "500+".
    EXPECT_EQ(VanguardRankingDisplaySlot::OwnRankText(500), "500");
    EXPECT_EQ(VanguardRankingDisplaySlot::OwnRankText(501), "500+");
}

// A band is given by its first rank and the first rank of the next band, which is not part of it:
// 4 and 11 cover 4 to 10, and 4 and 5 cover rank 4 alone, shown without a dash. A 0 in second
// place means the band has no end.
TEST(VanguardRankingRewards, BandsReadTheirRanksAndTagTheirOwnPlayer) {
    EXPECT_EQ(VanguardRankingRewardSlot::BandText(4, 11), "4-10");
    EXPECT_EQ(VanguardRankingRewardSlot::BandText(4, 5), "4");
    EXPECT_EQ(VanguardRankingRewardSlot::BandText(401, 0), "401-");
    EXPECT_TRUE(VanguardRankingRewardSlot::HoldsRank(4, 11, 10));
    EXPECT_FALSE(VanguardRankingRewardSlot::HoldsRank(4, 11, 11));
    EXPECT_TRUE(VanguardRankingRewardSlot::HoldsRank(401, 0, 9000));
    EXPECT_FALSE(VanguardRankingRewardSlot::HoldsRank(1, 2, -1)) << "no known rank tags no band";
}

// FrameTest is needed for nodes and components, and for TakeErrors, which hands over the errors
// logged during the test.
class VanguardTableNotes : public engine::testing::FrameTest {};

TEST_F(VanguardTableNotes, AMissingRoadOrRewardTableIsReportedInTheGamesOwnWords) {
    std::vector<std::string> warnings;
    // The sink writes into a local vector, so it has to be removed before the test returns. It
    // keeps warnings only; the error is fetched through TakeErrors.
    const int sink = engine::Log::AddSink([&warnings](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    // The component is added in code, so its _slotPrefab and _scrollContent are unset, which gives
    // the one error expected below. The road runs before the reward panel because the warnings are
    // compared by position.
    engine::Node::Create("Road")->AddComponent<VanguardTierMilestoneUI>()->InitList(EVanguardTier::None);
    EXPECT_TRUE(VanguardTierMilestoneUI::GetMilestoneList().empty()) << "no resource service, no rows";
    engine::Node::Create("Rewards")->AddComponent<VanguardRankingRewardPanel>()->InitPanel(-1);
    engine::Log::RemoveSink(sink);
    const std::vector<std::string> errors = TakeErrors();
    ASSERT_EQ(errors.size(), 1u);
    // The message is searched for inside the line, so anything the log puts around it doesn't
    // matter.
    EXPECT_NE(errors[0].find("[VanguardTierMilestoneUI] _slotPrefab/_scrollContent가 비어 있습니다."),
              std::string::npos)
        << errors[0];
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(
        warnings[0].find(
            "[VanguardTierMilestoneUI] 마일스톤 SO를 찾지 못함: ScriptableObjects/VanguardTierMilestoneData"),
        std::string::npos)
        << warnings[0];
    EXPECT_NE(
        warnings[1].find(
            "[VanguardRankingRewardPanel] 보상 SO를 찾지 못함: ScriptableObjects/VanguardRankingRewardData"),
        std::string::npos)
        << warnings[1];
}

// The list runs from the highest tier down, so a slot's top gauge leads to the next higher tier
// and its bottom gauge to the next lower one. The first slot has no top gauge and the last no
// bottom one. A top fill needs a tier below the highest reached, a bottom fill a tier that is
// reached: Gold 2 fills its bottom and leaves its top empty.
TEST_F(VanguardTableNotes, TheRoadChecksTheTiersReachedAndFillsTheGaugeUpToTheHighest) {
    using T = EVanguardTier;
    struct Row {
        T tier;
        bool check, topBack, topFill, bottomBack, bottomFill;
    };
    // Top to bottom, the highest tier reached being Gold 2.
    const Row rows[] = {{T::Platinum3, false, false, false, true, false},
                        {T::Gold2, true, true, false, true, true},
                        {T::Gold3, true, true, true, true, true},
                        {T::Silver2, true, true, true, false, false}};
    for (size_t i = 0; i < std::size(rows); ++i) {
        engine::Node* node = engine::Node::Create("Slot");
        auto* slot = node->AddComponent<VanguardTierMilestoneSlot>();
        // Creates a named child and returns it as the reference type the slot's fields hold. It
        // captures this round's node, so the parts of one slot never land under another.
        auto part = [node](const char* name) { return engine::Ref<engine::Node>(node->AddChild(name)); };
        slot->_achievedCheck = part("Check");
        slot->_topGaugeBackground = part("TopBack");
        slot->_topGaugeFill = part("TopFill");
        slot->_bottomGaugeBackground = part("BottomBack");
        slot->_bottomGaugeFill = part("BottomFill");
        slot->_rewardBox = part("Reward");
        // Init switches the parts on and off, so all of them must be assigned before it. The last
        // two arguments mark the first and last slot of the road.
        slot->Init({rows[i].tier, ECurrencyType::None, 0}, T::Gold2, i == 0, i + 1 == std::size(rows));
        const Row& row = rows[i];
        EXPECT_EQ(slot->_achievedCheck->ActiveSelf(), row.check) << i;
        EXPECT_EQ(slot->_topGaugeBackground->ActiveSelf(), row.topBack) << i;
        EXPECT_EQ(slot->_topGaugeFill->ActiveSelf(), row.topFill) << i;
        EXPECT_EQ(slot->_bottomGaugeBackground->ActiveSelf(), row.bottomBack) << i;
        EXPECT_EQ(slot->_bottomGaugeFill->ActiveSelf(), row.bottomFill) << i;
        EXPECT_FALSE(slot->_rewardBox->ActiveSelf()) << "no currency, no reward";
    }
}

// All times are set back from one reading of the clock, in ticks. The service reads the clock
// itself a moment later, so the cases stay clear of the hour boundaries from below, and the later
// checks allow for the time that passes.
TEST(VanguardPatrol, WholeHoursPayUpToTheCapAndSixHoursBringACharge) {
    VanguardSaveData save;
    save.isPatrolInitialized = true;
    const int64_t hour = engine::TimeSpan::kTicksPerSecond * 3600;
    const int64_t now = engine::DateTime::SystemUtcNow().Ticks();
    auto at = [](int64_t ticks) { return engine::DateTime(ticks, engine::DateTimeKind::Utc).ToBinary(); };
    // The service gets its record, tier and hour cap through functions. The table pays 100 Gold
    // per patrol hour and 60 of the other currency per fast patrol.
    VanguardPatrolService patrol([&save] { return &save; }, nullptr, nullptr, nullptr,
                                 [] { return EVanguardTier::Silver1; }, [] { return 8; },
                                 {{1, ECurrencyType::Gold, EPatrolType::Normal, 100, 0, 0},
                                  {2, ECurrencyType::VanguardStandardDS, EPatrolType::Fast, 60, 0, 0}});
    // Unfinished hours pay nothing, so the 40 minutes add nothing to 3 x 100.
    save.lastPatrolCheckTime = at(now - 3 * hour - 40 * 60 * engine::TimeSpan::kTicksPerSecond);
    EXPECT_EQ(patrol.CalculateAccumulatedRewards()[ECurrencyType::Gold], 300) << "3 h 40 min pays 3 hours";
    save.lastPatrolCheckTime = at(now - 20 * hour);
    EXPECT_EQ(patrol.CalculateAccumulatedRewards()[ECurrencyType::Gold], 800) << "the cap is 8 hours";
    save.fastPatrolCharges = 3;
    // 14 hours hold two whole periods of 6 and leave 2 hours over. From 3 charges the cap of 4
    // accepts one, yet the stored time moves on by 12 hours, to 2 hours ago.
    save.lastFastPatrolChargeTime = at(now - 14 * hour);
    EXPECT_EQ(patrol.GetRemainingFastPatrolCharges(), 4);
    EXPECT_EQ(engine::DateTime::FromBinary(save.lastFastPatrolChargeTime).Ticks(), now - 2 * hour)
        << "both periods are spent though the cap took only one";
    // One charge is used, from 4 to 3. At the cap the old charge time means nothing, so it
    // restarts here; otherwise the 2 hours already passed would shorten the next recharge.
    EXPECT_EQ(patrol.ExecuteFastPatrol()[ECurrencyType::VanguardStandardDS], 60);
    EXPECT_EQ(save.fastPatrolCharges, 3);
    EXPECT_GE(engine::DateTime::FromBinary(save.lastFastPatrolChargeTime).Ticks(), now)
        << "leaving the full state starts the recharge now";
    // A season that began 13 hours ago, told in local time nine hours ahead of UTC.
    const engine::TimeSpan deviceOffset = engine::DateTime::LocalUtcOffset();
    // The offset is shared by the whole process, so it is put back right after the call that needs
    // it.
    engine::DateTime::SetLocalUtcOffset(engine::TimeSpan::FromHours(9));
    const engine::DateTime localStart(now - 13 * hour + 9 * hour, engine::DateTimeKind::Local);
    // The flag is cleared so that the service takes the season's start as its new beginning.
    save.isPatrolInitialized = false;
    patrol.InitializePatrolTimer(localStart);
    engine::DateTime::SetLocalUtcOffset(deviceOffset);
    EXPECT_EQ(engine::DateTime::FromBinary(save.lastPatrolCheckTime).Ticks(), now - 13 * hour)
        << "the start counts in UTC";
    // 13 hours give two periods and 1 hour over, hence 5 hours to the next. The 3 charges held
    // before are gone: kept, they would have reached the cap of 4.
    EXPECT_EQ(patrol.GetRemainingFastPatrolCharges(), 2);
    EXPECT_NEAR(static_cast<double>(patrol.GetTimeUntilNextCharge().Ticks()) / hour, 5, 0.01)
        << "the next charge in 5 hours";
    EXPECT_EQ(patrol.CalculateAccumulatedRewards()[ECurrencyType::Gold], 800);
    VanguardSaveData fresh;
    // Without a function for the cap the service falls back to 8 hours.
    VanguardPatrolService idle([&fresh] { return &fresh; }, nullptr, nullptr, nullptr, nullptr, nullptr, {});
    EXPECT_TRUE(idle.CalculateAccumulatedRewards().empty()) << "nothing accrues before the season's start";
    EXPECT_EQ(idle.MaxAccumHours(), 8);
}

}  // namespace
}  // namespace cb::testing
