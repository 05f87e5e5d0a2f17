// The horde dungeon. Only what the battle calls is declared so far.
#pragma once
#include <cstdint>
#include <vector>

#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

struct HordeDailyBuff;

class HordeDungeonManager : public BaseManager {
public:
    int32_t CurrentStageID() const;
    void OnEnemyKilled();
    // Asks the server to enter the horde dungeon and opens its lobby, or a maintenance notice.
    engine::Task<> TryEnterHordeLobbyAsync();

    // Today's buffs of the horde theme.
    std::vector<const HordeDailyBuff*> CurrentDailyBuffs() const;
    // Stage id / 100 equals today's theme number.
    bool IsStagePlayableToday(int32_t stageId) const;
    // True only when a high score of the stage exists and is lower than the score.
    bool CheckIfNewScoreRecord(int32_t stageId, int32_t score) const;
    // Stores the score when there is none or it is higher, and saves; whether it stored.
    bool UpdateStageScore(int32_t stageId, int32_t score);
    void MarkPlayedThisWeek();
};

}  // namespace cb
