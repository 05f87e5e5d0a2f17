// The punch king mode's weekly damage run. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>
#include <map>
#include <optional>

#include "core/managers/base_manager.h"

namespace cb {

enum class ECurrencyType : int32_t;
struct PunchKingGameResult;

class PunchKingDungeonManager : public BaseManager {
public:
    // Adds damage dealt to the boss to the run's score.
    void AddDamage(int64_t damage);
    // The seconds from the start of the run until the boss is enraged.
    void SetEnrageTime(float seconds);
    // Enrages the boss once the game clock has run the enrage time since the run began.
    void CheckEnrageCondition();
    // A run is in progress.
    bool IsInGame() const;

    // The fight's time limit in seconds (balance value 11; 300 when missing).
    int32_t TimeLimitSeconds() const;
    int64_t CurrentSessionDamage() const;
    int64_t TodayBestDamage() const;
    int64_t WeeklyBestDamage() const;
    int32_t CurrentBossID() const;
    // Today's challenges left.
    int32_t CurrentChallenges() const;
    // The lobby was visited on today's server date (or there is no server clock).
    bool IsLobbyVisitedToday() const;
    int32_t GetTodayStageID() const;
    // Per currency, the sum of the reward rows whose damage range holds the damage.
    std::map<ECurrencyType, int32_t> GetRewardsForDamageAsDictionary(int64_t damage) const;
    // Ends the running attempt and settles it; none when no attempt ran.
    engine::Task<std::optional<PunchKingGameResult>> EndGameAsync(bool isTimeOut, bool isBunkerDestroyed);
};

}  // namespace cb
