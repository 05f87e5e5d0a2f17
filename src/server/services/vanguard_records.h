// The request and reply records of the duel mode's season on the server. Their members carry wire
// names of their own (JSON_NAMES), and a request writes every member, an empty one as null.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/records/fields.h"
#include "engine/values/invariant_text.h"
#include "server/services/vanguard_tier.h"

namespace cb {

// Both members go without a JSON_NAMES list. The grade is text, unlike the numeric tiers elsewhere
// in these records.
struct VanguardLoadoutChipDto {
    int32_t id = 0;
    std::string grade;  // "rare", "epic", "mythic" or "transcend"
    FIELDS(id, grade)
};

// Used in both directions: inside the entry and save requests, and inside the opponent a reply
// describes. ownedChipCount is a number of its own and is not computed from the size of chips.
struct VanguardLoadoutDto {
    std::vector<int32_t> turretSlots;  // nine slots: the unit type, 9999 when empty
    std::vector<VanguardLoadoutChipDto> chips;
    int32_t ownedChipCount = 0;
    FIELDS(turretSlots, chips, ownedChipCount)
    JSON_NAMES(turretSlots = turret_slots, ownedChipCount = owned_chip_count)
};

// Every member is optional so that "not given" differs from zero: an unset atk is written as null,
// an atk of 0 as 0. VanguardLoadoutSaveRequest inherits this whole list, so a member added or
// renamed here changes both requests.
struct VanguardEnterRequest {
    // The type allows absence for the save request too, so the code that builds a save has to set
    // it.
    std::optional<VanguardLoadoutDto> loadout;
    std::optional<int32_t> profileIcon;
    std::optional<int32_t> profileBorder;
    std::optional<int32_t> atk;
    FIELDS(loadout, profileIcon, profileBorder, atk)
    JSON_NAMES(profileIcon = profile_icon, profileBorder = profile_border)
};

// The same members as the entry; here the loadout is always present.
struct VanguardLoadoutSaveRequest : VanguardEnterRequest {};

// An unset atk is still written, as null.
struct VanguardMatchFindRequest {
    std::optional<int32_t> atk;
    FIELDS(atk)
};

// Shared by the round-clear request and the progress in a pending battle, so the flags keep one
// shape on the way out and back.
struct VanguardRoundProgressPayload {
    // A std::vector<bool> packs its elements and returns proxies, so auto on an element does not
    // give a plain bool copy.
    std::vector<bool> roundSelfWon;
    FIELDS(roundSelfWon)
    JSON_NAMES(roundSelfWon = round_self_won)
};

// The win totals travel beside the per-round flags. Nothing here derives one from the other, so
// the code that fills the record must keep them in agreement.
struct VanguardRoundClearRequest {
    std::string battleId;
    int32_t myRoundWins = 0;
    int32_t oppRoundWins = 0;
    VanguardRoundProgressPayload progress;
    FIELDS(battleId, myRoundWins, oppRoundWins, progress)
    JSON_NAMES(battleId = battle_id, myRoundWins = my_round_wins, oppRoundWins = opp_round_wins)
};

// The totals as a nested object: VanguardBattleResultRequest writes them under match_result,
// whereas the round-clear request has the same two at its top level.
struct VanguardMatchRoundsDto {
    int32_t myRoundWins = 0;
    int32_t oppRoundWins = 0;
    FIELDS(myRoundWins, oppRoundWins)
    JSON_NAMES(myRoundWins = my_round_wins, oppRoundWins = opp_round_wins)
};

// The request has no field for the winner, only the round totals and two flags; the outcome comes
// back in VanguardBattleResultResponse.
struct VanguardBattleResultRequest {
    std::string battleId;
    VanguardMatchRoundsDto matchResult;
    bool swift = false;
    bool comeback = false;
    FIELDS(battleId, matchResult, swift, comeback)
    JSON_NAMES(battleId = battle_id, matchResult = match_result)
};

struct VanguardDuelIdRequest {
    std::string duelId;
    FIELDS(duelId)
    JSON_NAMES(duelId = duel_id)
};

// Names both the duel and the chosen candidate; candidateId has the same wire name, candidate_id,
// as in VanguardDuelCandidate.
struct VanguardDuelConfirmRequest {
    std::string duelId;
    std::string candidateId;
    FIELDS(duelId, candidateId)
    JSON_NAMES(duelId = duel_id, candidateId = candidate_id)
};

// The same progress as in VanguardRoundClearRequest but without a battle id, which the enclosing
// VanguardPendingBattleDto supplies.
struct VanguardRoundProgressDto {
    int32_t myRoundWins = 0;
    int32_t oppRoundWins = 0;
    VanguardRoundProgressPayload progress;
    FIELDS(myRoundWins, oppRoundWins, progress)
    JSON_NAMES(myRoundWins = my_round_wins, oppRoundWins = opp_round_wins)
};

// Appears in three replies: a found match, a confirmed duel and a pending battle. A change here
// reaches all of them.
struct VanguardOpponentDto {
    std::string cloneType;  // "LIVE" for a copy of a real player
    std::string displayNickname;
    int32_t profileIcon = 0;
    int32_t profileBorder = 0;
    int32_t tier = 0;  // an EVanguardTier value
    int32_t score = 0;
    int32_t atk = 0;
    int32_t chipCount = 0;
    // Test for presence before reading; an absent loadout is not the same as one with empty lists.
    std::optional<VanguardLoadoutDto> loadout;
    FIELDS(cloneType, displayNickname, profileIcon, profileBorder, tier, score, atk, chipCount, loadout)
    JSON_NAMES(cloneType = clone_type, displayNickname = display_nickname, profileIcon = profile_icon,
               profileBorder = profile_border, chipCount = chip_count)
};

// Shares most display fields with VanguardOpponentDto but has no score or loadout. The full
// opponent record belongs to VanguardDuelConfirmResponse.
struct VanguardDuelCandidate {
    std::string candidateId;
    std::string cloneType;
    std::string displayNickname;
    int32_t tier = 0;
    int32_t profileIcon = 0;
    int32_t profileBorder = 0;
    int32_t atk = 0;
    int32_t chipCount = 0;
    int32_t winPointsPreview = 0;
    FIELDS(candidateId, cloneType, displayNickname, tier, profileIcon, profileBorder, atk, chipCount,
           winPointsPreview)
    JSON_NAMES(candidateId = candidate_id, cloneType = clone_type, displayNickname = display_nickname,
               profileIcon = profile_icon, profileBorder = profile_border, chipCount = chip_count,
               winPointsPreview = win_points_preview)
};

// Reaches the client inside VanguardEnterResponse::prevSeasonSettlement, so its seasonId is
// separate from the seasonId of the entry reply itself.
struct VanguardSettlementDto {
    std::string seasonId;
    int32_t rank = 0;
    int32_t tier = 0;
    int32_t score = 0;
    int32_t chaos = 0;
    FIELDS(seasonId, rank, tier, score, chaos)
    JSON_NAMES(seasonId = season_id)
};

struct VanguardPendingBattleDto {
    std::string battleId;
    std::string matchType;  // "DUAL", in any case, for a duel battle
    // Signed 64-bit; copying it into an int32_t would lose values above 2147483647.
    int64_t matchSeed = 0;
    std::optional<VanguardOpponentDto> opponent;
    // Absent progress stays distinct from progress that stands at 0 to 0.
    std::optional<VanguardRoundProgressDto> roundProgress;
    FIELDS(battleId, matchType, matchSeed, opponent, roundProgress)
    JSON_NAMES(battleId = battle_id, matchType = match_type, matchSeed = match_seed,
               roundProgress = round_progress)

    bool IsDuelBattle() const { return engine::EqualsIgnoreCase(matchType, "DUAL"); }
};

// Close to VanguardDuelStartResponse, but with expireAt in place of resumed. The expiry is kept as
// the received text and is not parsed here.
struct VanguardPendingDuelDto {
    std::string duelId;
    std::string expireAt;
    int32_t refreshLeft = 0;
    std::vector<VanguardDuelCandidate> candidates;
    FIELDS(duelId, expireAt, refreshLeft, candidates)
    JSON_NAMES(duelId = duel_id, expireAt = expire_at, refreshLeft = refresh_left)
};

// The state a client gets on entering the season. Its wire names are mapped one by one, so a new
// member with a snake_case key needs an entry in both FIELDS and JSON_NAMES.
struct VanguardEnterResponse {
    bool isOpen = false;
    std::string seasonId;
    std::string startDate;
    std::string endDate;
    std::vector<int32_t> banUnitIds;
    std::vector<int32_t> weeklyTurretIds;
    int32_t myTier = 0;
    int32_t myScore = 0;
    // A value separate from myScore, with a key of its own; neither is computed from the other
    // here.
    int32_t scoreInDivision = 0;
    int32_t chaos = 0;
    bool chaosCapped = false;
    int32_t highestTierThisSeason = 0;
    int32_t winStreak = 0;
    int32_t loseStreak = 0;
    int32_t abandonedLossCount = 0;
    std::string duelState;
    bool isLeaderboardUnlocked = false;
    bool isAutoPatrolUnlocked = false;
    bool isDuelUnlocked = false;
    // Each of these three sections can be absent on its own. The type does not rule out a pending
    // duel and a pending battle together, so readers should test each one.
    std::optional<VanguardSettlementDto> prevSeasonSettlement;
    std::optional<VanguardPendingDuelDto> pendingDuel;
    std::optional<VanguardPendingBattleDto> pendingBattle;
    FIELDS(isOpen, seasonId, startDate, endDate, banUnitIds, weeklyTurretIds, myTier, myScore,
           scoreInDivision, chaos, chaosCapped, highestTierThisSeason, winStreak, loseStreak,
           abandonedLossCount, duelState, isLeaderboardUnlocked, isAutoPatrolUnlocked, isDuelUnlocked,
           prevSeasonSettlement, pendingDuel, pendingBattle)
    JSON_NAMES(isOpen = is_open, seasonId = season_id, startDate = start_date, endDate = end_date,
               banUnitIds = ban_unit_ids, weeklyTurretIds = weekly_turret_ids, myTier = my_tier,
               myScore = my_score, scoreInDivision = score_in_division, chaosCapped = chaos_capped,
               highestTierThisSeason = highest_tier_this_season, winStreak = win_streak,
               loseStreak = lose_streak, abandonedLossCount = abandoned_loss_count, duelState = duel_state,
               isLeaderboardUnlocked = is_leaderboard_unlocked,
               isAutoPatrolUnlocked = is_auto_patrol_unlocked, isDuelUnlocked = is_duel_unlocked,
               prevSeasonSettlement = prev_season_settlement, pendingDuel = pending_duel,
               pendingBattle = pending_battle)
};

// An empty field list still makes this a record type, one that has nothing to read.
struct VanguardEmptyResponse {
    FIELDS()
};

// Starts false, so the save counts as confirmed only when the reply says so.
struct VanguardLoadoutSaveResponse {
    bool saved = false;
    FIELDS(saved)
};

// The opponent is optional, so a reply can hold a status without one; test it before starting a
// battle from battleId and matchSeed.
struct VanguardMatchFindResponse {
    std::string battleId;
    std::string status;
    int64_t matchSeed = 0;
    std::optional<VanguardOpponentDto> opponent;
    FIELDS(battleId, status, matchSeed, opponent)
    JSON_NAMES(battleId = battle_id, matchSeed = match_seed)
};

// Empty like VanguardEmptyResponse but a separate type, so fields can be added to it without
// touching the other.
struct VanguardRoundClearResponse {
    FIELDS()
};

// Two wire names are not simply the snake_case form of the member: baseScore is base and
// winStreakBonus is win_streak. The enclosing battle result also has a win_streak key, there for
// winStreak, so the nesting level decides which is meant.
struct VanguardScoreBreakdown {
    int32_t baseScore = 0;
    int32_t swiftWin = 0;
    int32_t comebackWin = 0;
    int32_t winStreakBonus = 0;
    // Starts at 0, not 1, so using an unfilled value as a factor gives zero: 20 × 0 = 0.
    int32_t dualMultiplier = 0;
    int32_t lossPenalty = 0;
    int32_t pointDelta = 0;
    FIELDS(baseScore, swiftWin, comebackWin, winStreakBonus, dualMultiplier, lossPenalty, pointDelta)
    JSON_NAMES(baseScore = base, swiftWin = swift_win, comebackWin = comeback_win,
               winStreakBonus = win_streak, dualMultiplier = dual_multiplier, lossPenalty = loss_penalty,
               pointDelta = point_delta)
};

// scoreBreakdown is optional, while the tier, chaos and streak values are plain fields that stay
// at zero, false or empty when not filled.
struct VanguardBattleResultResponse {
    bool win = false;
    std::string matchOutcome;
    std::optional<VanguardScoreBreakdown> scoreBreakdown;
    int32_t newTier = 0;
    std::string tierChanged;  // "UP" or "DOWN" when the tier changed
    int32_t scoreInDivision = 0;
    int32_t chaos = 0;
    bool chaosCapped = false;
    int32_t winStreak = 0;
    int32_t loseStreak = 0;
    FIELDS(win, matchOutcome, scoreBreakdown, newTier, tierChanged, scoreInDivision, chaos, chaosCapped,
           winStreak, loseStreak)
    JSON_NAMES(matchOutcome = match_outcome, scoreBreakdown = score_breakdown, newTier = new_tier,
               tierChanged = tier_changed, scoreInDivision = score_in_division, chaosCapped = chaos_capped,
               winStreak = win_streak, loseStreak = lose_streak)
};

// Here gamerId is written as gamer_id, whereas RankingItem has no such mapping, so the rows of the
// two leaderboards are not interchangeable on the wire.
struct VanguardRankEntry {
    int32_t rank = 0;
    std::string gamerId;
    std::string displayNickname;
    int32_t profileIcon = 0;
    int32_t profileBorder = 0;
    int32_t tier = 0;
    int32_t chaos = 0;
    int32_t score = 0;
    int32_t atk = 0;
    int32_t chipCount = 0;
    FIELDS(rank, gamerId, displayNickname, profileIcon, profileBorder, tier, chaos, score, atk, chipCount)
    JSON_NAMES(gamerId = gamer_id, displayNickname = display_nickname, profileIcon = profile_icon,
               profileBorder = profile_border, chipCount = chip_count)
};

// The player's own rank stands beside the list, so it need not be searched for among the entries;
// 0 is also its unfilled value.
struct VanguardRankResponse {
    std::vector<VanguardRankEntry> ranking;
    int32_t myRank = 0;
    FIELDS(ranking, myRank)
    JSON_NAMES(myRank = my_rank)
};

// The resumed flag is the one field that VanguardDuelRefreshResponse lacks; the other three are
// the same.
struct VanguardDuelStartResponse {
    std::string duelId;
    bool resumed = false;
    int32_t refreshLeft = 0;
    std::vector<VanguardDuelCandidate> candidates;
    FIELDS(duelId, resumed, refreshLeft, candidates)
    JSON_NAMES(duelId = duel_id, refreshLeft = refresh_left)
};

// Repeats the duel id and the remaining refreshes along with the candidates, so a reader can
// update all three from this one reply.
struct VanguardDuelRefreshResponse {
    std::string duelId;
    int32_t refreshLeft = 0;
    std::vector<VanguardDuelCandidate> candidates;
    FIELDS(duelId, refreshLeft, candidates)
    JSON_NAMES(duelId = duel_id, refreshLeft = refresh_left)
};

// The same fields as VanguardMatchFindResponse except for status, and here too the opponent may be
// absent.
struct VanguardDuelConfirmResponse {
    std::string battleId;
    int64_t matchSeed = 0;
    std::optional<VanguardOpponentDto> opponent;
    FIELDS(battleId, matchSeed, opponent)
    JSON_NAMES(battleId = battle_id, matchSeed = match_seed)
};

// The balance table "VanguardTierData" in the common form of balance tables.
struct VanguardTierDataWrapper {
    std::vector<VanguardTierDataData> datas;
    FIELDS(datas)
};

}  // namespace cb
