/*
 * Turns what happens in the duel mode into named events and hands them to the logger, or to a test
 * sink when one is set. Most methods start from New, which stamps the gamer id and the server
 * time, add their own parameters and end in Send, the single way out. Currency changes take a
 * detour: AccumulateCurrencyFlow sums them in gFlow, and nothing leaves until FlushCurrencyFlow
 * sends one event for each currency and reason. The methods that take a server reply send nothing
 * when it is null.
 */
#include "modes/vanguard/vanguard_analytics.h"

#include <algorithm>
#include <map>
#include <utility>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/app/reset_registry.h"
#include "engine/records/json.h"
#include "engine/values/composite_format.h"
#include "engine/values/enum_names.h"
#include "modes/vanguard/vanguard_chips.h"
#include "modes/vanguard/vanguard_tier_ladder.h"
#include "player/currency/currency_type.h"
#include "server/server_manager.h"
#include "server/services/vanguard_records.h"
#include "services/analytics/analytics_event_logger.h"

namespace cb {

namespace {

// The sums of currency changes, in the order each (currency, reason) was first met, and the last
// balance reported for each currency.
struct CurrencyFlow {
    // A vector rather than a map, because the events go out in this order; the price is a linear
    // search on each change.
    std::vector<std::pair<std::pair<ECurrencyType, std::string>, int64_t>> sums;
    // Kept by currency alone, so all reasons of one currency share the latest balance.
    std::map<ECurrencyType, int64_t> lastBalance;
};

engine::Resettable<CurrencyFlow> gFlow("duel analytics currency flow");
// Points to a list owned by the caller of CollectForTesting; null means that events go to the
// logger.
engine::Resettable<std::vector<AnalyticsEventParams>*> gSink("duel analytics test sink", nullptr);

}  // namespace

// Integer division drops the division part of the tier: 305 / 100 is 3, so 305 is gold. Anything
// below 100 or from 700 up is unknown, which covers the tier 0 used when there is no save record.
std::string VanguardAnalytics::ToTierGroup(int32_t tier) {
    switch (tier / 100) {
        case 1:
            return "bronze";
        case 2:
            return "silver";
        case 3:
            return "gold";
        case 4:
            return "platinum";
        case 5:
            return "diamond";
        case 6:
            return "ultimate";
        default:
            return "unknown";
    }
}

// The common start of an event: switched off for the analytics target by default, with the routing
// calls such as WithServerEnabled or ServerOnly added by each method afterwards.
AnalyticsEventParams VanguardAnalytics::New(std::string name) {
    AnalyticsEventParams event(std::move(name));
    event.SetSendToAnalytics(false);
    event.WithParameter("gamer_id", ServerManager::CurrentGamerIdOrEmpty());
    // Stays empty when there is no server clock or the time cannot be formatted; the parameter is
    // sent either way.
    std::string at;
    if (engine::Ref<ServerTimeManager> clock = Managers::Find<ServerTimeManager>())
        at = clock->NowUnscaled().Format("yyyy-MM-ddTHH:mm:ss").value_or("");
    event.WithParameter("acquired_at", at);
    return event;
}

// Adds the three season parameters and returns a reference for chaining. The event must outlive
// the chain, so callers keep it in a named local.
AnalyticsEventParams& VanguardAnalytics::WithSeasonContext(AnalyticsEventParams& event,
                                                           const std::string& seasonId, int32_t tier) {
    return event.WithParameter("season_id", seasonId)
        .WithParameter("tier", tier)
        .WithParameter("tier_group", ToTierGroup(tier));
}

// Takes the event by value and consumes it. With a sink set, the event is stored there and does
// not reach the logger.
void VanguardAnalytics::Send(AnalyticsEventParams event) {
    if (*gSink) {
        (*gSink)->push_back(std::move(event));
        return;
    }
    AnalyticsEventLogger::LogEvent(event);
}

// The list is not copied and must stay alive while it is set. Passing null sends later events to
// the logger again.
void VanguardAnalytics::CollectForTesting(std::vector<AnalyticsEventParams>* sink) { gSink = sink; }

// ---- matches ----

void VanguardAnalytics::MatchRequest(const std::string& seasonId, int32_t tier, int32_t myAtk, int32_t myCps,
                                     int32_t winStreak, int32_t loseStreak) {
    // Text values are wrapped in std::string here and below because a bare literal converts to
    // bool more readily than to std::string when an overload set offers both.
    AnalyticsEventParams event = New("vanguard_match_request");
    WithSeasonContext(event, seasonId, tier)
        .WithServerEnabled()
        .WithAttributionAction("VanguardMatch")
        .WithParameter("mode", std::string("MATCH"))
        .WithParameter("my_atk", myAtk)
        .WithParameter("my_cps", myCps)
        .WithParameter("win_streak", winStreak)
        .WithParameter("lose_streak", loseStreak);
    Send(std::move(event));
}

// Reports the server's answer to a match search, including one that found nobody.
void VanguardAnalytics::MatchResult(const std::string& seasonId, int32_t myTier, int32_t myAtk,
                                    const VanguardMatchFindResponse* reply) {
    if (!reply) return;
    // Null when the reply names no opponent. The event is still sent then, with an empty clone
    // type and zeros for the opponent's tier and attack.
    const VanguardOpponentDto* opponent = reply->opponent ? &*reply->opponent : nullptr;
    // The gap is the opponent's attack minus the player's: 1200 against 1500 gives -300. Without
    // an opponent it is simply the negated myAtk, so the gap has to be read together with the
    // clone type or status.
    const int32_t opponentAtk = opponent ? opponent->atk : 0;
    AnalyticsEventParams event = New("vanguard_match_result");
    WithSeasonContext(event, seasonId, myTier)
        .WithServerEnabled()
        .WithAttributionAction("VanguardMatch")
        .WithParameter("battle_id", reply->battleId)
        .WithParameter("match_seed", reply->matchSeed)
        .WithParameter("status", reply->status)
        .WithParameter("opponent_clone_type", opponent ? opponent->cloneType : std::string())
        .WithParameter("opp_tier", opponent ? opponent->tier : 0)
        .WithParameter("opp_atk", opponentAtk)
        .WithParameter("atk_gap", opponentAtk - myAtk);
    Send(std::move(event));
}

// Has no battle id to report, since the search produced no battle; the error code and the relax
// step tell how far it got.
void VanguardAnalytics::MatchFail(const std::string& seasonId, int32_t tier, int32_t errorCode,
                                  int32_t relaxStepReached) {
    AnalyticsEventParams event = New("vanguard_match_fail");
    WithSeasonContext(event, seasonId, tier)
        .WithServerEnabled()
        .WithParameter("error_code", errorCode)
        .WithParameter("relax_step_reached", relaxStepReached);
    Send(std::move(event));
}

// Win or fail comes from the server's reply, while the round score is the one the client counted.
void VanguardAnalytics::Battle(const std::string& battleId, const VanguardBattleResultResponse* reply,
                               int32_t myRounds, int32_t opponentRounds, bool swift, bool comeback) {
    if (!reply) return;
    // The chain returns a reference to the temporary made by New, so std::move is needed to move
    // it into Send's parameter instead of copying it. The temporary lives until the end of the
    // whole statement, which makes this form valid. The end type puts the player's rounds first: 2
    // and 1 give "2-1".
    Send(std::move(New("vanguard_battle")
                       .WithServerEnabled()
                       .WithAttributionAction(reply->win ? "win" : "fail")
                       .WithAttributionLabel(battleId)
                       .WithParameter("battle_id", battleId)
                       .WithParameter("match_outcome", reply->matchOutcome)
                       .WithParameter("end_type", engine::Compose("{0}-{1}", myRounds, opponentRounds))
                       .WithParameter("total_duration", 0)
                       .WithParameter("swift", swift)
                       .WithParameter("comeback", comeback)));
}

// Built without New, so the event carries neither gamer_id nor acquired_at. The one elapsed time
// fills both the clear time and the survival time.
void VanguardAnalytics::RoundEnd(const std::string& battleId, int32_t round, bool won, float elapsed) {
    AnalyticsEventParams event("vanguard_round_end");
    event.SetSendToAnalytics(false)
        .WithParameter("battle_id", battleId)
        .WithParameter("round_no", round)
        .WithParameter("result", std::string(won ? "win" : "lose"))
        .WithParameter("my_clear_time", elapsed)
        .WithParameter("survival_time", elapsed);
    Send(std::move(event));
}

// Like RoundEnd, this skips New and carries just the battle id, the phase and the elapsed time.
void VanguardAnalytics::Berserk(const std::string& battleId, int32_t phase, float elapsed) {
    AnalyticsEventParams event("vanguard_berserk");
    event.SetSendToAnalytics(false)
        .WithParameter("battle_id", battleId)
        .WithParameter("phase", phase)
        .WithParameter("elapsed", elapsed);
    Send(std::move(event));
}

// The tier before the battle comes from the caller, because it must be read before the save record
// takes the new standing.
void VanguardAnalytics::ScoreSettle(const std::string& battleId, const std::string& matchType,
                                    int32_t tierBefore, const VanguardBattleResultResponse* reply) {
    if (!reply) return;
    // Stands in when the reply has no breakdown. The multiplier is 1 so that the event reads as an
    // unmultiplied score rather than one multiplied by zero.
    const VanguardScoreBreakdown none{.dualMultiplier = 1};
    // Both choices are const objects of the same type, so this binds to one of them without a
    // copy. Both outlive the send below, where an empty tierChanged is reported as "NONE".
    const VanguardScoreBreakdown& b = reply->scoreBreakdown ? *reply->scoreBreakdown : none;
    Send(
        std::move(New("vanguard_score_settle")
                      .WithServerEnabled()
                      .WithParameter("battle_id", battleId)
                      .WithParameter("match_type", matchType)
                      .WithParameter("win", reply->win)
                      .WithParameter("base", b.baseScore)
                      .WithParameter("swift_win", b.swiftWin)
                      .WithParameter("comeback_win", b.comebackWin)
                      .WithParameter("win_streak_bonus", b.winStreakBonus)
                      .WithParameter("dual_multiplier", b.dualMultiplier)
                      .WithParameter("loss_penalty", b.lossPenalty)
                      .WithParameter("point_delta", b.pointDelta)
                      .WithParameter("tier_before", tierBefore)
                      .WithParameter("tier_group_before", ToTierGroup(tierBefore))
                      .WithParameter("tier_after", reply->newTier)
                      .WithParameter("tier_changed", reply->tierChanged.empty() ? "NONE" : reply->tierChanged)
                      .WithParameter("score_in_division", reply->scoreInDivision)
                      .WithParameter("chaos", reply->chaos)
                      .WithParameter("chaos_capped", reply->chaosCapped)));
}

// The direction follows from comparing the numbers: 203 to 301 is a promotion, 301 to 203 a
// demotion. Equal tiers would count as a demotion, so call this only after a real change, as the
// settlement does by checking for UP or DOWN first.
void VanguardAnalytics::TierChange(int32_t fromTier, int32_t toTier, int32_t matchesInTier) {
    Send(std::move(New("vanguard_tier_change")
                       .WithServerEnabled()
                       .WithAttributionAction(fromTier < toTier ? "Promote" : "Demote")
                       .WithParameter("from_tier", fromTier)
                       .WithParameter("to_tier", toTier)
                       .WithParameter("matches_in_tier", matchesInTier)));
}

// ---- duels ----

void VanguardAnalytics::DuelOpen(const VanguardDuelStartResponse* reply, bool substituted) {
    if (!reply) return;
    std::string slots;
    // The comma goes before each entry but the first, so candidates A, B and C give "A,B,C" and an
    // empty list gives an empty string.
    for (size_t i = 0; i < reply->candidates.size(); ++i)
        slots += (i ? "," : "") + reply->candidates[i].cloneType;
    Send(std::move(New("vanguard_duel_open")
                       .WithServerEnabled()
                       .WithAttributionAction("VanguardDuel")
                       .WithParameter("duel_id", reply->duelId)
                       .WithParameter("candidate_slots", slots)
                       .WithParameter("substituted", substituted)));
}

// Describes the choice in two ways: a slot name relative to the player's tier and the distance in
// divisions.
void VanguardAnalytics::DuelSelect(const std::string& duelId, int32_t myTier, int32_t opponentTier,
                                   int32_t winPointsPreview) {
    // From the player's point of view: with the player at 203, an opponent at 301 is UPPER, one at
    // 201 is LOWER and one at 203 is SAME.
    const char* slot = opponentTier > myTier ? "UPPER" : opponentTier < myTier ? "LOWER" : "SAME";
    Send(std::move(New("vanguard_duel_select")
                       .WithServerEnabled()
                       .WithAttributionAction("VanguardDuel")
                       .WithParameter("duel_id", duelId)
                       .WithParameter("tier", myTier)
                       .WithParameter("tier_group", ToTierGroup(myTier))
                       .WithParameter("chosen_slot", std::string(slot))
                       .WithParameter("division_offset", VanguardTierMath::DivisionsApart(
                                                             static_cast<EVanguardTier>(myTier),
                                                             static_cast<EVanguardTier>(opponentTier)))
                       .WithParameter("win_points_preview", winPointsPreview)));
}

void VanguardAnalytics::DuelRefresh(const std::string& duelId) {
    Send(std::move(New("vanguard_duel_refresh").WithServerEnabled().WithParameter("duel_id", duelId)));
}

void VanguardAnalytics::DuelAbandon(const std::string& duelId) {
    Send(std::move(New("vanguard_duel_abandon").WithServerEnabled().WithParameter("duel_id", duelId)));
}

// ---- chests, rewards, the exchange, the entry ----

void VanguardAnalytics::ChestOpen(EVanguardChestType chest, const std::vector<std::string>& rarities,
                                  int32_t pityCount, bool pityTriggered) {
    engine::Json list = engine::Json::MakeArray();
    for (const std::string& rarity : rarities) list.Push(rarity);
    Send(std::move(New("vanguard_chest_open")
                       .ServerOnly()
                       .WithParameter("chest_type", engine::EnumName(chest))
                       .WithParameter("count", static_cast<int32_t>(rarities.size()))
                       .WithParameter("result_rarity", std::move(list))
                       .WithParameter("pity_count", pityCount)
                       .WithParameter("pity_triggered", pityTriggered)));
}

// Both the amount and the rewards left are sent exactly as the caller passes them, so
// extraRewardsLeft must already be the figure it wants recorded.
void VanguardAnalytics::RewardGrant(const std::string& battleId, int32_t clearCount, ECurrencyType reward,
                                    int32_t amount, int32_t extraRewardsLeft) {
    Send(std::move(New("vanguard_reward_grant")
                       .ServerOnly()
                       .WithParameter("battle_id", battleId)
                       .WithParameter("clear_count", clearCount)
                       .WithParameter("reward_type", engine::EnumName(reward))
                       .WithParameter("reward_amount", amount)
                       .WithParameter("extra_reward_remain", extraRewardsLeft)));
}

// Routed with AttributionOnly, unlike the other season events, which use WithServerEnabled. The
// balance is the one left after the cost was paid and is 64 bits wide, while the cost and the
// reward amount are 32.
void VanguardAnalytics::ExchangePurchase(const std::string& seasonId, int32_t tier, int32_t itemId,
                                         const std::string& itemName, int32_t cost, ECurrencyType reward,
                                         int32_t rewardAmount, int64_t costBalanceAfter) {
    AnalyticsEventParams event = New("vanguard_exchange_purchase");
    WithSeasonContext(event, seasonId, tier)
        .AttributionOnly()
        .WithParameter("item_id", itemId)
        .WithParameter("item_name", itemName)
        .WithParameter("cost", cost)
        .WithParameter("reward_type", engine::EnumName(reward))
        .WithParameter("reward_amount", rewardAmount)
        .WithParameter("balance_after", costBalanceAfter);
    Send(std::move(event));
}

void VanguardAnalytics::Enter(const std::string& seasonId, int32_t tier, bool isNewSeason,
                              int32_t prevSeasonRank) {
    AnalyticsEventParams event = New("vanguard_enter");
    WithSeasonContext(event, seasonId, tier)
        .WithServerEnabled()
        .WithAttributionAction("VanguardEnter")
        .WithParameter("is_new_season", isNewSeason)
        .WithParameter("prev_season_rank", prevSeasonRank);
    Send(std::move(event));
}

// Expects the number of tokens held after the purchase, not the number bought.
void VanguardAnalytics::DualTokenBuy(const std::string& payment, int32_t countAfter) {
    Send(std::move(New("vanguard_dual_token_buy")
                       .WithServerEnabled()
                       .WithAttributionAction("DualTokenBuy")
                       .WithParameter("payment", payment)
                       .WithParameter("count_after", countAfter)));
}

// ---- the currency flow ----

void VanguardAnalytics::AccumulateCurrencyFlow(ECurrencyType currency, int64_t delta,
                                               const std::string& reason, int64_t balanceAfter) {
    auto& sums = gFlow->sums;
    const auto key = std::make_pair(currency, reason);
    auto found =
        std::find_if(sums.begin(), sums.end(), [&key](const auto& entry) { return entry.first == key; });
    if (found == sums.end())
        sums.emplace_back(key, delta);
    else
        found->second += delta;
    gFlow->lastBalance[currency] = balanceAfter;
}

// Sends the sums and starts afresh; with nothing gathered it does nothing. Example: +50 for "win"
// (balance 150), -30 for "shop" (120) and +20 for "win" (140) give two events, "win" with +70 and
// "shop" with -30, both with balance_after 140. A sum that comes to 0 is still sent.
void VanguardAnalytics::FlushCurrencyFlow() {
    if (gFlow->sums.empty()) return;
    // The store is emptied before the first send, so a second flush cannot report these sums again
    // and changes added meanwhile belong to the next batch.
    const CurrencyFlow flow = std::exchange(*gFlow, CurrencyFlow{});
    for (const auto& [key, delta] : flow.sums) {
        const auto balance = flow.lastBalance.find(key.first);
        Send(std::move(New("vanguard_currency_flow")
                           .ServerOnly()
                           .WithParameter("currency", engine::EnumName(key.first))
                           .WithParameter("delta", delta)
                           .WithParameter("reason", key.second)
                           .WithParameter("balance_after",
                                          balance != flow.lastBalance.end() ? balance->second : int64_t{0})));
    }
}

}  // namespace cb
