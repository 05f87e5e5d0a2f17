// The player's standing on the duel ladder, kept in the save record and changed only from the
// server's replies (season entry and battle settlement); what it opens follows the tier.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/tasks/task.h"
#include "server/services/vanguard_tier.h"

namespace cb {

struct VanguardSaveData;

class VanguardRankService {
public:
    static constexpr int32_t PointsPerDivision = 100;
    static constexpr int32_t ChaosMaxMedals = 100;
    static constexpr EVanguardTier DuelUnlockTier = EVanguardTier::Silver2;
    static constexpr EVanguardTier AutoPatrolUnlockTier = EVanguardTier::Silver1;
    static constexpr EVanguardTier LeaderboardUnlockTier = EVanguardTier::Gold3;

    void Initialize(VanguardSaveData* saveData, std::function<engine::Task<>()> saveAsync);

    EVanguardTier Tier() const;
    int32_t CurrentPoints() const;
    int32_t Chaos() const;
    bool ChaosCapped() const;
    int32_t WinStreak() const;
    int32_t LoseStreak() const;
    EVanguardTier HighestTier() const;
    std::string TierDisplayName() const;
    // From Silver 2 on.
    bool IsDuelUnlocked() const;
    // From Silver 1 on.
    bool IsAutoPatrolUnlocked() const;
    // From Gold 3 on.
    bool IsLeaderboardUnlocked() const;
    // Ultimate with the chaos medals at their cap: the loadout is no longer uploaded.
    bool IsMaxRankReached() const;

    // Writes the server's standing, saves, then tells the listeners of the tier.
    engine::Task<> UpdateFromServerAsync(int32_t tier, int32_t points, int32_t chaos, bool chaosCapped,
                                         int32_t winStreak, int32_t loseStreak, int32_t highestTier);

private:
    VanguardSaveData* _saveData = nullptr;
    std::function<engine::Task<>()> _saveAsync;
};

}  // namespace cb
