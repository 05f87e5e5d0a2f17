// The duel mode's analytics events, shaped in one place: each operation builds one event on the
// shared builder and hands it to the shared logger. The mode's events never go to the mobile
// analytics service; most go to the attribution service and the game server's log. Currency
// changes are summed per currency and reason until the mode flushes them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "services/analytics/analytics_event_params.h"

namespace cb {

enum class ECurrencyType : int32_t;
enum class EVanguardChestType : int32_t;
struct VanguardBattleResultResponse;
struct VanguardDuelStartResponse;
struct VanguardMatchFindResponse;

class VanguardAnalytics {
public:
    // "bronze" ... "ultimate" by the tier's hundreds; "unknown" otherwise.
    static std::string ToTierGroup(int32_t tier);
    // A builder with the analytics service off, the gamer id and the server clock's time.
    static AnalyticsEventParams New(std::string name);
    static AnalyticsEventParams& WithSeasonContext(AnalyticsEventParams& event, const std::string& seasonId,
                                                   int32_t tier);

    static void MatchRequest(const std::string& seasonId, int32_t tier, int32_t myAtk, int32_t myCps,
                             int32_t winStreak, int32_t loseStreak);
    static void MatchResult(const std::string& seasonId, int32_t myTier, int32_t myAtk,
                            const VanguardMatchFindResponse* reply);
    static void MatchFail(const std::string& seasonId, int32_t tier, int32_t errorCode,
                          int32_t relaxStepReached);
    static void Battle(const std::string& battleId, const VanguardBattleResultResponse* reply,
                       int32_t myRounds, int32_t opponentRounds, bool swift, bool comeback);
    static void RoundEnd(const std::string& battleId, int32_t round, bool won, float elapsed);
    static void Berserk(const std::string& battleId, int32_t phase, float elapsed);
    static void ScoreSettle(const std::string& battleId, const std::string& matchType, int32_t tierBefore,
                            const VanguardBattleResultResponse* reply);
    static void TierChange(int32_t fromTier, int32_t toTier, int32_t matchesInTier);
    static void DuelOpen(const VanguardDuelStartResponse* reply, bool substituted);
    static void DuelSelect(const std::string& duelId, int32_t myTier, int32_t opponentTier,
                           int32_t winPointsPreview);
    static void DuelRefresh(const std::string& duelId);
    static void DuelAbandon(const std::string& duelId);
    static void ChestOpen(EVanguardChestType chest, const std::vector<std::string>& rarities,
                          int32_t pityCount, bool pityTriggered);
    static void RewardGrant(const std::string& battleId, int32_t clearCount, ECurrencyType reward,
                            int32_t amount, int32_t extraRewardsLeft);
    static void ExchangePurchase(const std::string& seasonId, int32_t tier, int32_t itemId,
                                 const std::string& itemName, int32_t cost, ECurrencyType reward,
                                 int32_t rewardAmount, int64_t costBalanceAfter);
    static void Enter(const std::string& seasonId, int32_t tier, bool isNewSeason, int32_t prevSeasonRank);
    static void DualTokenBuy(const std::string& payment, int32_t countAfter);

    static void AccumulateCurrencyFlow(ECurrencyType currency, int64_t delta, const std::string& reason,
                                       int64_t balanceAfter);
    // One "vanguard_currency_flow" event per (currency, reason) summed since the last flush, in the
    // order first met; then the sums start again.
    static void FlushCurrencyFlow();

    // The events built and not sent, for tests; none while nothing collects.
    static void CollectForTesting(std::vector<AnalyticsEventParams>* sink);

private:
    static void Send(AnalyticsEventParams event);
};

}  // namespace cb
