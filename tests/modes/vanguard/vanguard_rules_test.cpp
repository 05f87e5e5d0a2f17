// The duel mode's rules that need no running game: the tier ladder with and without its rows, the
// stable hashes and the own clone's disguise and shuffled rounds, the settlement's score rows, the
// season entry's wipe, the stored duel offer, the damage tracker, the start gate and the result's
// compact numbers.
#include <gtest/gtest.h>

#include <set>

#include "battle/cards/card_data_so.h"
#include "battle/enemies/snake/base_snake_controller.h"
#include "battle/flow/stage/vanguard_stage_play_service.h"
#include "engine/app/frame_fixture.h"
#include "engine/app/random.h"
#include "engine/app/reset_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "modes/vanguard/battle/vanguard_damage_tracker.h"
#include "modes/vanguard/battle/vanguard_game_result_ui.h"
#include "modes/vanguard/battle/vanguard_opponent_field.h"
#include "modes/vanguard/battle/vanguard_reflection_box.h"
#include "modes/vanguard/battle/vanguard_snake_start_gate.h"
#include "modes/vanguard/vanguard_analytics.h"
#include "modes/vanguard/vanguard_manager.h"
#include "modes/vanguard/vanguard_rank_service.h"
#include "modes/vanguard/vanguard_save_data.h"
#include "modes/vanguard/vanguard_season_service.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "modes/vanguard/vanguard_unit_pool.h"

namespace cb::testing {
namespace {

using T = EVanguardTier;

// ---- the ladder ----

class VanguardLadder : public ::testing::Test {
protected:
    // The tier table is shared by the whole process. It is emptied before and after each test, so
    // that rows built here can't reach another test, nor another test's rows these.
    void SetUp() override { VanguardTierTable::Reset(); }
    void TearDown() override { VanguardTierTable::Reset(); }

    // Builds a row with only the fields the ladder reads here. An absolute row is a tier without
    // divisions to climb, as Ultimate is below.
    static VanguardTierDataSO Row(T tier, int32_t threshold, bool absolute = false, int32_t division = 1) {
        VanguardTierDataSO row;
        row.tier = tier;
        row.promoteThreshold = threshold;
        row.isAbsoluteRank = absolute;
        row.division = division;
        return row;
    }
};

// With an empty table the ladder falls back to built-in groups. Medals are one less than the
// threshold in hundreds: 300 gives 2, 400 gives 3 and 500 gives 4. The ends point to themselves,
// Bronze 2 downwards and Ultimate upwards, so a caller can step without leaving the ladder.
TEST_F(VanguardLadder, WithoutRowsTheGroupsGiveNeighboursMedalsAndThresholds) {
    // Ultimate has -1 medals, meaning no fixed number, and no threshold, as nothing comes after
    // it. Its cap of 10000 is 100 medals of 100 points. None gives zeros and stays None in both
    // directions.
    struct Case {
        T tier;
        T next;
        T prev;
        int32_t medals;
        int32_t threshold;
        int32_t bandCap;
    } cases[] = {
        {T::Bronze2, T::Bronze1, T::Bronze2, 2, 300, 300},
        {T::Bronze1, T::Silver2, T::Bronze2, 2, 300, 300},
        {T::Silver2, T::Silver1, T::Bronze1, 2, 300, 300},
        {T::Gold1, T::Platinum3, T::Gold2, 3, 400, 400},
        {T::Platinum3, T::Platinum2, T::Gold1, 4, 500, 500},
        {T::Platinum2, T::Platinum1, T::Platinum3, 4, 500, 500},
        {T::Diamond1, T::Ultimate, T::Diamond2, 4, 500, 500},
        {T::Ultimate, T::Ultimate, T::Diamond1, -1, 0, 10000},
        {T::None, T::None, T::None, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Names the tier in the message of any check that fails inside the loop.
        SCOPED_TRACE(VanguardTierUtil::MemberName(c.tier));
        EXPECT_EQ(VanguardTierMath::GetNextTier(c.tier), c.next);
        EXPECT_EQ(VanguardTierMath::GetPrevTier(c.tier), c.prev);
        EXPECT_EQ(VanguardTierMath::GetMedalCount(c.tier), c.medals);
        EXPECT_EQ(VanguardTierMath::GetPromoteThreshold(c.tier), c.threshold);
        EXPECT_EQ(VanguardTierMath::GetBandCapPoints(c.tier), c.bandCap);
    }
}

TEST_F(VanguardLadder, RowsDecideMedalsAndALaterRowOfOneTierReplacesTheEarlier) {
    // The second Bronze 1 row has to win: 400 gives 3 medals where 300 would give 2. Of the five
    // rows three remain, since the repeated tier counts once and None is dropped.
    VanguardTierTable::Build({Row(T::Bronze2, 150), Row(T::Bronze1, 300), Row(T::Bronze1, 400),
                              Row(T::Ultimate, 0, true), Row(T::None, 900)});
    EXPECT_EQ(VanguardTierMath::GetMedalCount(T::Bronze2), 0) << "150 / 100 is below 2";
    EXPECT_EQ(VanguardTierMath::GetMedalCount(T::Bronze1), 3);
    EXPECT_EQ(VanguardTierMath::GetMedalCount(T::Ultimate), -1);
    EXPECT_EQ(VanguardTierTable::RowsSorted()->size(), 3u) << "rows without a tier are left out";
    // With rows, the neighbours are the table's own: the last row has none after it.
    EXPECT_EQ(VanguardTierMath::GetNextTier(T::Bronze1), T::Ultimate);
    // Stepping down from the first row stays on it, as it does without a table.
    EXPECT_EQ(VanguardTierMath::GetPrevTier(T::Bronze2), T::Bronze2);
    // The row carries division 1 by default, yet an absolute tier shows no numeral.
    EXPECT_EQ(VanguardTierMath::GetDivisionRoman(T::Ultimate), "");
}

// A medal is 100 points, and the count is held between 0 and the tier's maximum: 4250 fills 42,
// 12345 stops at 100 for Ultimate, 1000 stops at 3 for Gold 2, and a negative score fills none.
TEST_F(VanguardLadder, MedalsPointsInsideADivisionAndTheDistanceBetweenTwoPlayers) {
    EXPECT_EQ(VanguardTierMath::GetFilledMedals(T::Ultimate, 12345), 100);
    EXPECT_EQ(VanguardTierMath::GetFilledMedals(T::Ultimate, 4250), 42);
    EXPECT_EQ(VanguardTierMath::GetFilledMedals(T::Gold2, -50), 0);
    EXPECT_EQ(VanguardTierMath::GetFilledMedals(T::Gold2, 1000), 3);
    // The ladder score adds up the thresholds of all tiers below. Silver 2 starts after two Bronze
    // divisions of 300 points, so 650 is 50 points into it, while Bronze 2 starts at 0.
    EXPECT_EQ(VanguardTierMath::GetScoreInDivision(T::Silver2, 650), 50);
    EXPECT_EQ(VanguardTierMath::GetScoreInDivision(T::Bronze2, 40), 40);
    // The distance is signed, from the first tier to the second, and negative when the second is
    // lower. From Bronze 2 to Ultimate it is 14, the sum of 2 Bronze, 2 Silver, 3 Gold, 3 Platinum
    // and 4 Diamond divisions. None has no place on the ladder and gives 0.
    EXPECT_EQ(VanguardTierMath::DivisionsApart(T::Gold3, T::Silver1), -1)
        << "Silver 1 stands just below Gold 3";
    EXPECT_EQ(VanguardTierMath::DivisionsApart(T::Bronze2, T::Ultimate), 14);
    EXPECT_EQ(VanguardTierMath::DivisionsApart(T::None, T::Gold3), 0);
}

TEST_F(VanguardLadder, ATierChangeAnimatesStepByStep) {
    using Step = VanguardTierMath::ProgressStep;
    // A promotion is split in two, as one bar can't cross a tier: first Gold 1 fills from 250 to
    // its threshold of 400, then Platinum 3 starts at 0 and runs to 40.
    auto steps = VanguardTierMath::BuildProgressSteps(T::Gold1, 250, T::Platinum3, 40);
    ASSERT_EQ(steps.size(), 2u);
    const Step& promote = steps[0];
    EXPECT_TRUE(promote.isPromote);
    EXPECT_EQ(promote.tier, T::Gold1);
    EXPECT_EQ(promote.fromPoints, 250);
    EXPECT_EQ(promote.toPoints, 400);
    EXPECT_EQ(promote.nextTier, T::Platinum3);
    EXPECT_EQ(steps[1].fromPoints, 0);
    EXPECT_EQ(steps[1].toPoints, 40);
    // Arriving with 0 points leaves nothing to animate in the new tier, so only the promotion step
    // remains. No change at all gives no steps.
    EXPECT_EQ(VanguardTierMath::BuildProgressSteps(T::Gold1, 250, T::Platinum3, 0).size(), 1u);
    EXPECT_TRUE(VanguardTierMath::BuildProgressSteps(T::Gold2, 120, T::Gold2, 120).empty());
    // On the way down the second step starts from the lower tier's full bar, 300 for Bronze 1, and
    // falls to 280.
    steps = VanguardTierMath::BuildProgressSteps(T::Silver2, 30, T::Bronze1, 280);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_TRUE(steps[0].isDemote);
    EXPECT_EQ(steps[1].fromPoints, 300) << "the lower tier is shown full";
    EXPECT_EQ(steps[1].toPoints, 280);
}

// These names must work with no text table behind them. A tier of None shows a dash rather than an
// empty label.
TEST_F(VanguardLadder, NamesWithoutTexts) {
    EXPECT_EQ(VanguardTierUtil::GetLegacyDisplayName(T::Ultimate), "Chaos");
    EXPECT_EQ(VanguardTierUtil::GetLegacyDisplayName(T::Diamond4), "Diamond 4");
    EXPECT_EQ(VanguardTierUtil::GetDivisionLabel(T::Bronze2), "2");
    EXPECT_EQ(VanguardTierUtil::GetLocalizedDisplayName(T::None), "-");
    // The whole token has to be a numeral: "IV" passes, and "4a" fails although it begins with a
    // digit.
    EXPECT_TRUE(VanguardTierUtil::IsDivisionToken("IV"));
    EXPECT_FALSE(VanguardTierUtil::IsDivisionToken("4a"));
    EXPECT_EQ(VanguardTierUtil::GetTierSprite(T::Gold2), "Sprites/VanguardTier/tier_gold");
    // Without tier rows the coefficient is 1, which leaves health unchanged.
    EXPECT_FLOAT_EQ(VanguardTierUtil::GetTierHpCoefficient(T::Gold2), 1);
}

// ---- the standing ----

TEST(VanguardRank, UnlocksFollowTheTierAndTheBestTierOfTheSeasonStays) {
    // The service keeps a pointer to this record, so the test can move the tier by writing to the
    // record between two questions.
    VanguardSaveData save;
    VanguardRankService rank;
    rank.Initialize(&save, nullptr);
    // Each feature has its own lowest tier: duels from 201, the patrol from 202 and the
    // leaderboard from 301. The rows take the tiers on both sides of each step.
    struct Case {
        int32_t tier;
        bool duel, patrol, leaderboard;
    } cases[] = {{102, false, false, false},
                 {201, true, false, false},
                 {202, true, true, false},
                 {301, true, true, true}};
    for (const Case& c : cases) {
        save.currentTier = c.tier;
        EXPECT_EQ(rank.IsDuelUnlocked(), c.duel) << c.tier;
        EXPECT_EQ(rank.IsAutoPatrolUnlocked(), c.patrol) << c.tier;
        EXPECT_EQ(rank.IsLeaderboardUnlocked(), c.leaderboard) << c.tier;
    }
    // Forget drops the returned task, and the checks read the record straight afterwards, so the
    // update has to be finished when the call returns.
    rank.UpdateFromServerAsync(403, 20, 0, false, 0, 3, 403).Forget();
    rank.UpdateFromServerAsync(402, 480, 0, false, 0, 4, 402).Forget();
    EXPECT_EQ(save.currentTier, 402);
    EXPECT_EQ(save.highestTierThisSeason, 403) << "a demotion keeps the season's best";
    // The top rank needs 100 chaos in tier 601. The capped flag is enough by itself, as the case
    // with 3 chaos shows.
    save.currentTier = 601;
    save.chaos = 99;
    EXPECT_FALSE(rank.IsMaxRankReached());
    save.chaos = 100;
    EXPECT_TRUE(rank.IsMaxRankReached());
    save.chaos = 3;
    save.chaosCapped = true;
    EXPECT_TRUE(rank.IsMaxRankReached());
}

// ---- season entry ----

ServerReply<VanguardEnterResponse> EnterReply(std::string seasonId, bool open = true) {
    // A successful reply: nothing sets an error here. The start date is fixed, which lets the
    // season test compare the recharge time exactly.
    ServerResponse<VanguardEnterResponse> reply;
    VanguardEnterResponse data;
    data.isOpen = open;
    data.seasonId = std::move(seasonId);
    data.startDate = "2027-01-05T00:00:00Z";
    reply.data = data;
    return reply;
}

// The record is filled with both kinds of data first. Tier, equipped units and match stages belong
// to the season and must go; token maximum, tutorial flag, owned cards and the pending duel
// outlive it and must stay.
TEST(VanguardSeason, ANewSeasonWipesItsProgressOnceAndKeepsWhatOutlivesIt) {
    VanguardSaveData save;
    save.currentTier = 403;
    save.equippedUnits = {{0, 1}};
    save.matchStageIds = {8001, 8002, 8003};
    save.maxDuelTokenHeld = 7;
    save.vanguardFirstEnterTutorialDone = true;
    save.AddVanguardCard(301101, 2);
    save.pendingDuel = VanguardPendingDuelData{"duel-1", 2, {}};
    int currencyResets = 0;
    VanguardSeasonService season;
    // The last argument is called when a season's currencies have to be reset. The count shows
    // that one new season calls it once.
    season.Initialize(&save, nullptr, nullptr, [&] { ++currencyResets; });
    bool isNew = false;
    ASSERT_TRUE(season.ApplyEnterReply(EnterReply("VG-2027W01"), isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(save.currentTier, 101);
    EXPECT_EQ(save.highestTierThisSeason, 101);
    EXPECT_TRUE(save.equippedUnits.empty());
    EXPECT_TRUE(save.matchStageIds.empty());
    EXPECT_EQ(save.vanguardExtraRewardCount, 10);
    EXPECT_EQ(save.lastSeasonStartDate, "2027-01-05T00:00:00Z");
    // Recharging is counted from the season's start, not from the moment of entry. Ticks are
    // compared in UTC, so the machine's time zone plays no part.
    EXPECT_EQ(engine::DateTime::FromBinary(save.lastExtraRewardChargeTime).Ticks(),
              engine::DateTime::Make(2027, 1, 5, 0, 0, 0, engine::DateTimeKind::Utc).Ticks());
    EXPECT_TRUE(save.vanguardEventShopTabNew);
    EXPECT_EQ(currencyResets, 1);
    EXPECT_EQ(save.maxDuelTokenHeld, 7);
    EXPECT_TRUE(save.vanguardFirstEnterTutorialDone);
    EXPECT_EQ(save.GetVanguardCardCount(301101), 2);
    EXPECT_NE(save.StoredDuelOffer(), nullptr);
    // Stands for progress made after the first entry. The server may send the same season again,
    // and a second wipe would throw that progress away.
    save.currentTier = 202;
    ASSERT_TRUE(season.ApplyEnterReply(EnterReply("VG-2027W01"), isNew));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(save.currentTier, 202) << "the same season wipes nothing";
}

// The good reply comes first, so that there is something to keep. A refusal returns false and
// stores its code, but the last reply must still be the season entered before.
TEST(VanguardSeason, ARefusalKeepsItsCodeAndTheLastGoodReply) {
    VanguardSaveData save;
    VanguardSeasonService season;
    season.Initialize(&save, nullptr, nullptr, nullptr);
    bool isNew = false;
    season.ApplyEnterReply(EnterReply("VG-2027W01"), isNew);
    ServerResponse<VanguardEnterResponse> refused;
    refused.hasError = true;
    refused.code = 7201;
    EXPECT_FALSE(season.ApplyEnterReply(refused, isNew));
    EXPECT_EQ(season.LastEnterErrorCode(), 7201);
    ASSERT_NE(season.LastEnterResponse(), nullptr);
    EXPECT_EQ(season.LastEnterResponse()->seasonId, "VG-2027W01");
    // A closed season and an empty id touch nothing.
    EXPECT_TRUE(season.ApplyEnterReply(EnterReply("VG-2027W02", false), isNew));
    // True here means only that the reply was no error. With an empty id no season begins, so
    // isNew is false and the stored id stays.
    EXPECT_TRUE(season.ApplyEnterReply(EnterReply(""), isNew));
    EXPECT_FALSE(isNew);
    EXPECT_EQ(save.lastSeasonId, "VG-2027W01");
}

// A closed season, an open one without an id, and a reply without a record are no entries.
TEST(VanguardSeason, OnlyAnOpenSeasonsEntryWithAnIdAndARecordIsLogged) {
    // The collector points to this local vector, so it is switched off with nullptr before the
    // test can return.
    std::vector<AnalyticsEventParams> sent;
    VanguardAnalytics::CollectForTesting(&sent);
    VanguardSaveData save;
    VanguardSeasonService season;
    season.Initialize(&save, nullptr, nullptr, nullptr);
    VanguardSeasonService withoutRecord;
    // This service has no save record. The same open reply that is logged further down must
    // produce nothing here.
    withoutRecord.Initialize(nullptr, nullptr, nullptr, nullptr);
    bool isNew = false;
    season.ApplyEnterReply(EnterReply("VG-2027W02", false), isNew);
    season.ApplyEnterReply(EnterReply(""), isNew);
    withoutRecord.ApplyEnterReply(EnterReply("VG-2027W02"), isNew);
    EXPECT_TRUE(sent.empty());
    season.ApplyEnterReply(EnterReply("VG-2027W02"), isNew);
    // A repeated entry is logged too; only the is_new_season flag tells the two apart.
    season.ApplyEnterReply(EnterReply("VG-2027W02"), isNew);
    VanguardAnalytics::CollectForTesting(nullptr);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].EventName, "vanguard_enter");
    const AnalyticsValue* first = sent[0].Parameters->Find("is_new_season");
    const AnalyticsValue* second = sent[1].Parameters->Find("is_new_season");
    // Both pointers are checked before they are read, since a missing parameter has no value to
    // look at.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(std::get<bool>(*first));
    EXPECT_FALSE(std::get<bool>(*second)) << "the same season again";
}

// ---- the own clone and the stable hashes ----

TEST(VanguardClone, HashesSeedsNamesAndShuffledRounds) {
    // An empty text gives the seed 0, while its hash is the starting value 2166136261. Each unit
    // is XORed in first and multiplied by 16777619 afterwards. The exact numbers are fixed here
    // because everything drawn from these hashes changes with them.
    EXPECT_EQ(VanguardManager::StableSeed(""), 0);
    EXPECT_EQ(VanguardManager::StableHash(""), 2166136261u);
    EXPECT_EQ(VanguardManager::StableHash("a"), 0xe40c292cu);
    // One UTF-16 code unit per character: a Korean syllable is one unit, not three bytes.
    EXPECT_EQ(VanguardManager::StableHash("가"), (2166136261u ^ 0xAC00u) * 16777619u);
    // The name is built from the candidate id alone, three capital letters and three digits, so
    // the same candidate keeps the same name however often it is shown.
    const std::string name = VanguardManager::BuildRandomDisplayNickname("cand-7");
    ASSERT_EQ(name.size(), 6u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(name[i] >= 'A' && name[i] <= 'Z') << name;
    for (int i = 3; i < 6; ++i) EXPECT_TRUE(name[i] >= '0' && name[i] <= '9') << name;
    EXPECT_EQ(VanguardManager::BuildRandomDisplayNickname("cand-7"), name);
    VanguardLoadoutDto loadout;
    // Nine slots are three rounds of three. The rounds rotate as whole blocks, and the order
    // inside a round stays: an even seed moves the line on by one round, an odd one by two, so
    // neither leaves the clone's rounds where they were.
    loadout.turretSlots = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(VanguardManager::ShuffleOwnCloneRounds(loadout, 10)->turretSlots,
              (std::vector<int32_t>{4, 5, 6, 7, 8, 9, 1, 2, 3}));
    EXPECT_EQ(VanguardManager::ShuffleOwnCloneRounds(loadout, 11)->turretSlots,
              (std::vector<int32_t>{7, 8, 9, 1, 2, 3, 4, 5, 6}));
    // In C++ -1 % 2 is -1, so a test for a remainder of 1 would take this seed for even and begin
    // with 4.
    EXPECT_EQ(VanguardManager::ShuffleOwnCloneRounds(loadout, -1)->turretSlots[0], 7) << "-1 is odd";
    loadout.turretSlots.resize(6);
    EXPECT_EQ(VanguardManager::ShuffleOwnCloneRounds(loadout, 10)->turretSlots.size(), 6u);
    // The source has to be written "LIVE"; in lower case the nickname comes back unchanged.
    EXPECT_EQ(VanguardManager::DisguiseOwnLiveCloneNickname("Kim", "live", "b"), "Kim") << "LIVE is exact";
    EXPECT_EQ(VanguardManager::ChipRarityToGrade(EChipRarityType::Legendary), "legend");
    // The grades are fewer than the rarities or named differently: Uncommon is reported as "rare".
    EXPECT_EQ(VanguardManager::ChipRarityToGrade(EChipRarityType::Uncommon), "rare");
}

// The same key always gives the same order, and a pick is the front part of it. The orders are
// written out in full, because a change to the hash or to the shuffle would deal different cards
// for a key already in use.
TEST(VanguardSeasonCards, TheSeededShuffleRepeatsAndTakesTheFirstOfItsOrder) {
    EXPECT_EQ(VanguardManager::StableHash("abc"), 440920331u);
    std::vector<CardDataSO> rows(5);
    std::vector<const CardDataSO*> pool;
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].cardID = static_cast<int32_t>(i);
        // The pool points into rows, which therefore must not grow after this loop.
        pool.push_back(&rows[i]);
    }
    auto ids = [](const std::vector<const CardDataSO*>& cards) {
        std::vector<int32_t> out;
        for (const CardDataSO* card : cards) out.push_back(card->cardID);
        return out;
    };
    EXPECT_EQ(ids(VanguardManager::PickDeterministic(pool, 5, "abc")), (std::vector<int32_t>{2, 3, 0, 1, 4}));
    // Asking for 9 out of 3 returns the 3 there are. The order is not the five-card order with
    // cards left out, as the shuffle depends on the size of the pool too.
    EXPECT_EQ(ids(VanguardManager::PickDeterministic({pool.begin(), pool.begin() + 3}, 9, "abc")),
              (std::vector<int32_t>{2, 1, 0}));
    EXPECT_EQ(ids(VanguardManager::PickDeterministic({pool[4]}, 1, "anything")), (std::vector<int32_t>{4}));
    // One missing parent is enough to refuse the card.
    rows[3].parentCardIDs = {1, 2};
    EXPECT_FALSE(VanguardManager::HasAllParentsPicked(rows[3], {1}));
    EXPECT_TRUE(VanguardManager::HasAllParentsPicked(rows[3], {1, 2}));
}

// The wire carries the score of the whole ladder, while medals count inside one division, so the
// tiers below must be taken off before dividing by 100.
TEST(VanguardMatch, TheOpponentsMedalsComeFromItsLadderScoreAndScoreRowsSkipNothingButZeros) {
    VanguardOpponentDto dto;
    dto.displayNickname = "Rival";
    dto.tier = 201;
    dto.score = 850;
    dto.atk = 320;
    const VanguardActiveMatch match =
        VanguardManager::BuildActiveMatch(EVanguardMode::Duel, "b-1", 5, dto, "c-1");
    EXPECT_EQ(match.opponent.medalCount, 2) << "850 - 600 = 250 inside Silver 2";
    EXPECT_EQ(match.opponent.attack, 320);
    // A newly built match has no round progress yet.
    EXPECT_FALSE(match.roundProgress);
    // Only three parts are set. Each part that isn't zero becomes a row with its own key, and the
    // streak's length, 4, travels as the extra of the streak row.
    VanguardScoreBreakdown b;
    b.baseScore = 20;
    b.comebackWin = 5;
    b.winStreakBonus = 3;
    const auto rows = VanguardManager::ToScoreEntries(b, 4);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].key, "victory");
    EXPECT_EQ(rows[1].key, "comeback_victory");
    EXPECT_EQ(rows[2].key, "win_streak_count");
    EXPECT_EQ(rows[2].extra, 4);
    // A settlement without a breakdown gives no rows at all.
    EXPECT_TRUE(VanguardManager::ToScoreEntries(std::nullopt, 4).empty());
    // The stages run from 8001 to 8030, both included, in any order. One id outside spoils the
    // whole list.
    EXPECT_TRUE(VanguardManager::AreStageIdsInValidRange({8001, 8030, 8015}));
    EXPECT_FALSE(VanguardManager::AreStageIdsInValidRange({8001, 8031, 8002}));
}

// Adding a card again raises the count of its entry instead of making a second one: 1 and 2 become
// 3 in a single entry.
TEST(VanguardSaveRecord, CardsAndTheStoredOfferRoundTrip) {
    VanguardSaveData save;
    EXPECT_EQ(save.GetVanguardCardCount(7), 0);
    save.AddVanguardCard(7, 1);
    save.AddVanguardCard(7, 2);
    EXPECT_EQ(save.ownedCards.size(), 1u);
    EXPECT_EQ(save.GetVanguardCardCount(7), 3);
    VanguardDuelCandidate wire;
    wire.candidateId = "c1";
    // The tags are part of the name here. They must come back from storage exactly as they went
    // in.
    wire.displayNickname = "<b>Ann</b>";
    wire.winPointsPreview = 80;
    const auto stored = VanguardPendingDuelCandidate::FromServer({wire, wire});
    ASSERT_EQ(stored.size(), 2u);
    const auto back = VanguardPendingDuelCandidate::ToServer(stored);
    EXPECT_EQ(back[1].displayNickname, "<b>Ann</b>");
    EXPECT_EQ(back[1].winPointsPreview, 80);
    save.pendingDuel = VanguardPendingDuelData{};
    EXPECT_EQ(save.StoredDuelOffer(), nullptr) << "an offer without an id is none";
}

// ---- the battle's counters ----

TEST(VanguardDamage, EachRoundKeepsItsTotalsAndTheBestThreeUnitsInFirstDamageOrder) {
    // Recorded before Begin, so it must not count. Included, it would lift the total from 590 to
    // 1589.
    VanguardDamageTracker::RecordDamage(false, EUnitType::Thor, 999);
    VanguardDamageTracker::Begin();
    VanguardDamageTracker::RecordDamage(false, EUnitType::Thor, 300);
    VanguardDamageTracker::RecordDamage(false, EUnitType::Archon, 120);
    // Archon and Ninja tie at 120. The unit that dealt damage first stays ahead, and Turret with
    // 50 falls out of the best three, though its damage remains in the total.
    VanguardDamageTracker::RecordDamage(false, EUnitType::Ninja, 120);
    VanguardDamageTracker::RecordDamage(false, EUnitType::Turret, 50);
    // Negative damage is ignored: 300 + 120 + 120 + 50 is 590, not 580.
    VanguardDamageTracker::RecordDamage(false, EUnitType::Turret, -10);
    VanguardDamageTracker::CommitRound(1, true);
    // The flag true books the damage for the opponent. Committing round 1 emptied the running
    // counters, so round 2 holds these 70 and nothing older.
    VanguardDamageTracker::RecordDamage(true, EUnitType::Carrier, 70);
    VanguardDamageTracker::CommitRound(2, false);
    const VanguardResultRoundData* first = VanguardDamageTracker::GetCommittedRound(1);
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->selfTotalDmg, 590);
    ASSERT_EQ(first->selfTurrets.size(), 3u);
    EXPECT_EQ(first->selfTurrets[1].unitType, EUnitType::Archon);
    EXPECT_EQ(first->selfTurrets[2].unitType, EUnitType::Ninja);
    EXPECT_TRUE(first->opponentTurrets.empty());
    EXPECT_DOUBLE_EQ(VanguardDamageTracker::GetCommittedRound(2)->opponentTotalDmg, 70);
    EXPECT_EQ(VanguardDamageTracker::GetCommittedRound(3), nullptr);
    // End drops the committed rounds as well, so the pointer taken above must not be used after
    // this.
    VanguardDamageTracker::End();
    EXPECT_EQ(VanguardDamageTracker::GetCommittedRound(1), nullptr);
}

// Each factor of 1000 brings the next suffix. At most two decimals are kept and zeros at the end
// are cut, so 1000 reads "1k" and 1234.5 reads "1.23k". The sign doesn't affect the choice of
// suffix.
TEST(VanguardResult, CompactNumbers) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{999, "999"}, {1000, "1k"},     {1234.5, "1.23k"}, {2500000, "2.5m"},
                 {1e9, "1b"},  {-1500, "-1.5k"}, {0.456, "0.46"}};
    for (const Case& c : cases) EXPECT_EQ(VanguardResultFormat::ToShort(c.value), c.text) << c.value;
}

class VanguardGate : public engine::testing::FrameTest {};

// The gate opens when as many snakes are ready as are expected. Four are expected here: 0 is a
// placeholder that spawns nothing, and the ids 3 and 4 count once for each of the two players.
TEST_F(VanguardGate, HoldsTheRoundsSnakesUntilTheLastIsReadyAndIgnoresOlderRounds) {
    const std::vector<int32_t> ids{3, 0, 4};
    VanguardSnakeStartGate::BeginForRound(&ids);
    ASSERT_TRUE(VanguardSnakeStartGate::IsActive());
    std::vector<BaseSnakeController*> snakes;
    for (int i = 0; i < 5; ++i) {
        auto* snake = engine::Node::Create("Snake")->AddComponent<BaseSnakeController>();
        // Every snake carries the generation of the round it was made for. The gate compares it
        // with its own to recognise one that arrives late.
        snake->GateGeneration = VanguardSnakeStartGate::Generation();
        snakes.push_back(snake);
    }
    snakes[4]->GateGeneration = VanguardSnakeStartGate::Generation() - 1;
    VanguardSnakeStartGate::OnSnakeReady(snakes[4]);
    EXPECT_FALSE(snakes[4]->MovementHeld) << "a snake of an older round is not held";
    for (int i = 0; i < 3; ++i) VanguardSnakeStartGate::OnSnakeReady(snakes[static_cast<size_t>(i)]);
    EXPECT_TRUE(snakes[0]->MovementHeld);
    EXPECT_EQ(VanguardSnakeStartGate::HeldCount(), 3);
    // A failed spawn lowers the expected number from four to three, which the three held snakes
    // already meet. Without this the gate would wait for a snake that never comes and hold the
    // others.
    VanguardSnakeStartGate::OnSnakeSpawnFailed();
    EXPECT_FALSE(VanguardSnakeStartGate::IsActive()) << "three of the three still expected are ready";
    EXPECT_FALSE(snakes[0]->MovementHeld);
    const int32_t generation = VanguardSnakeStartGate::Generation();
    // A round of nothing must not hold anything. The generation still rises, so that snakes of the
    // round before count as old.
    VanguardSnakeStartGate::Begin(0);
    EXPECT_FALSE(VanguardSnakeStartGate::IsActive());
    EXPECT_EQ(VanguardSnakeStartGate::Generation(), generation + 1)
        << "an empty round still moves the generation";
}

// This state is shared too. The first two checks describe it before any round is set, and the null
// list further down clears it again.
TEST(VanguardField, TheRoundCountsPlaceholdersAndTheLogsNameTheIdsAndAMissingBattle) {
    EXPECT_EQ(VanguardOpponentField::DiagnosticRoundIds(), "(none)");
    EXPECT_EQ(VanguardOpponentField::DiagnosticBattleId(), "?") << "no manager, no match";
    const std::vector<int32_t> ids{0, 5, 7};
    // Unlike the start gate, this count includes the placeholder 0, so the three ids make a round
    // of 3, and the log shows the 0 as well.
    VanguardOpponentField::SetRoundSnakeIds(&ids);
    EXPECT_EQ(VanguardOpponentField::RoundSnakeCount(), 3);
    EXPECT_EQ(VanguardOpponentField::DiagnosticRoundIds(), "0,5,7");
    VanguardOpponentField::SetRoundSnakeIds(nullptr);
    EXPECT_EQ(VanguardOpponentField::RoundSnakeCount(), 0);
    EXPECT_EQ(VanguardOpponentField::OpponentSnakes(), nullptr);
    // With no snakes there is no total to divide by, and the ratio is 0.
    EXPECT_FLOAT_EQ(VanguardOpponentField::OpponentSnakeRemainingRatio(), 0);
}

// The camera shows the lower half of the canvas (1440 x 1520 units) with 7 world units above and
// below its centre, so each half of the duel is 7 x 1440 / 1520 wide either side.
class VanguardWalls : public engine::testing::FrameTest {
protected:
    VanguardWalls() {
        camera = engine::Node::Create("Main Camera")->AddComponent<engine::Camera>();
        camera->halfHeight = 7;
        camera->viewport = {0, 0, 1, 0.5f};
    }
    // The walls' bounds outlive the test's nodes unless cleared, and the next test expects to find
    // none.
    ~VanguardWalls() override { VanguardReflectionBox::Clear(); }

    // Looks a wall up by its path under the box: index 0 is the left one, 1 the right and 2 the
    // bottom. A missing box, half or wall gives null, which the caller asserts on.
    static engine::BoxCollider* Wall(const char* half, int index) {
        auto* box = engine::Scenes::Active().FindComponent<VanguardReflectionBox>();
        engine::Node* wall =
            box ? box->GetNode()->Find(std::string(half) + "/Wall_" + std::to_string(index)) : nullptr;
        return wall ? wall->GetComponent<engine::BoxCollider>() : nullptr;
    }

    // About 6.63 world units.
    static constexpr float kHalfWidth = 7.0f * 1440 / 1520;
    engine::Camera* camera = nullptr;
};

TEST_F(VanguardWalls, EachHalfIsClosedJustOutsideTheViewAndAPositionBelongsToTheNearerCentre) {
    engine::Vec2 centre, half, back;
    EXPECT_FALSE(VanguardReflectionBox::TryGetFieldBounds({0, 0}, centre, half)) << "before any rebuild";
    int rebuilds = 0;
    // The signal is shared while the counter is a local, so the connection is cut at the end of
    // the test. The camera serves as the owner by which it is found again.
    VanguardReflectionBox::BoundsChanged().Connect(camera, [&rebuilds] { ++rebuilds; });
    VanguardReflectionBox::EnsureCreated();
    EXPECT_EQ(rebuilds, 1);
    engine::BoxCollider* left = Wall("MyReflectionWalls", 0);
    engine::BoxCollider* bottom = Wall("MyReflectionWalls", 2);
    engine::BoxCollider* opponentRight = Wall("OpponentReflectionWalls", 1);
    ASSERT_TRUE(left && bottom && opponentRight);
    // The walls are 2 thick, so a centre 1 beyond the edge puts the inner face exactly on the
    // border of the view.
    EXPECT_NEAR(left->GetNode()->Position().x, -kHalfWidth - 1, 1e-4);
    EXPECT_NEAR(left->Size().y, 18, 1e-4) << "14 high and the two corners";
    EXPECT_NEAR(bottom->GetNode()->Position().y, -8, 1e-4);
    // Each wall is longer than its side by its own thickness at both ends, which closes the
    // corners: 2 x 6.63 + 4 is about 17.26.
    EXPECT_NEAR(bottom->Size().x, 2 * kHalfWidth + 4, 1e-4);
    // The opponent's half is centred on x = 1000. The tolerance is wider here because a float is
    // coarser at that size.
    EXPECT_NEAR(opponentRight->GetNode()->Position().x, 1000 + kHalfWidth + 1, 1e-3);

    ASSERT_TRUE(VanguardReflectionBox::TryGetFieldBounds({500, 3}, centre, half));
    EXPECT_EQ(centre, (engine::Vec2{0, 0})) << "a tie is the player's half";
    ASSERT_TRUE(VanguardReflectionBox::TryGetFieldBounds({501, 0}, centre, half));
    EXPECT_EQ(centre, (engine::Vec2{1000, 0}));
    EXPECT_NEAR(half.x, kHalfWidth, 1e-4);
    EXPECT_NEAR(half.y, 7, 1e-4);

    EXPECT_FALSE(VanguardReflectionBox::TryGetWallRecoveryDirection({kHalfWidth, 0}, 0, back))
        << "on the inner face is inside";
    // 8 lies beyond the face at 6.63, and the direction points back inside with length 1.
    ASSERT_TRUE(VanguardReflectionBox::TryGetWallRecoveryDirection({8, 0}, 0, back));
    EXPECT_NEAR(back.x, -1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    // The margin moves the limit outwards, to 6.63 + 2 = 8.63, and 8 is still within it.
    EXPECT_FALSE(VanguardReflectionBox::TryGetWallRecoveryDirection({8, 0}, 2, back)) << "within the margin";

    VanguardReflectionBox::Clear();
    EXPECT_FALSE(VanguardReflectionBox::TryGetFieldBounds({0, 0}, centre, half));
    ASSERT_TRUE(VanguardReflectionBox::TryGetWallRecoveryDirection({0, 9}, 0, back))
        << "without the boxes the camera's view around the origin holds";
    EXPECT_NEAR(back.y, -1, 1e-5);
    VanguardReflectionBox::BoundsChanged().DisconnectOwner(camera);
}

// A name has to match exactly, capitals included. Numbers are refused even where a unit may have
// that value, and so are the two declared names that are no choice for the pool, None and the hero
// Marine.
TEST(VanguardUnitPool, OnlyADeclaredUnitsExactNameOtherThanTheHeroJoinsThePool) {
    struct Case {
        const char* text;
        std::optional<EUnitType> unit;
    } cases[] = {
        {"Archon", EUnitType::Archon}, {"AirMan", EUnitType::AirMan}, {"Marine", std::nullopt},
        {"None", std::nullopt},        {"9999", std::nullopt},        {"3", std::nullopt},
        {"archon", std::nullopt},      {"Archn", std::nullopt},       {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseVanguardPoolUnit(c.text), c.unit) << c.text;
}

// The next matches' stages: three distinct duel stages a roll, drawn afresh at each roll, the same
// again for a launch on the same seed (one driven script, one lobby), the shared source untouched,
// and a forced stage three times.
TEST(VanguardStageRolls, ThreeDistinctDuelStagesThatALaunchOnTheSameSeedDrawsAlike) {
    // Plays the start of a launch: seed first, then reset. The stage rolls have a source of their
    // own that the reset discards, so the next roll derives it again from the new seed. Braces
    // evaluate from left to right, so the first roll is the first entry.
    auto rollsOfALaunch = [](uint64_t seed) {
        engine::Random::SeedGlobal(seed);
        engine::ResetRegistry::ResetAll();
        return std::vector<std::vector<int32_t>>{VanguardStagePlayService::RollStageIds(),
                                                 VanguardStagePlayService::RollStageIds()};
    };
    const auto first = rollsOfALaunch(41);
    for (const auto& roll : first) {
        ASSERT_EQ(roll.size(), 3u);
        EXPECT_TRUE(VanguardManager::AreStageIdsInValidRange(roll));
        EXPECT_EQ(std::set<int32_t>(roll.begin(), roll.end()).size(), 3u);
    }
    EXPECT_NE(first[0], first[1]);
    // The next number from the shared source must be the very first of seed 41. This has to run
    // before another launch is played, which would seed the source again.
    EXPECT_EQ(engine::Random::Global().NextU32(), engine::Random(41).NextU32())
        << "the rolls moved the shared source";
    EXPECT_EQ(rollsOfALaunch(41), first);
    EXPECT_NE(rollsOfALaunch(42), first);
    // A forced stage overrides the rule of three distinct ones and fills the whole roll.
    VanguardStagePlayService::SetDebugForcedStageId(8005);
    EXPECT_EQ(VanguardStagePlayService::RollStageIds(), (std::vector<int32_t>{8005, 8005, 8005}));
    // The tests that follow in this process must not inherit the forced stage or the seeded rolls.
    engine::ResetRegistry::ResetAll();
}

}  // namespace
}  // namespace cb::testing
