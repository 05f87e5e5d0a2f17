// The player's level inside one battle (1 to 20). Level n is reached by killing as many normal
// enemies as wave n of the stage holds; every level-up and every elite or boss kill asks the cards
// for a pick; a snake's chest body raises the level at once (in the guild raid it opens a raid pick
// instead).
#pragma once
#include <cstdint>
#include <tuple>

#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseEnemyController;
class StageManager;
struct StageDataSO;
struct WaveDataSO;

struct CardSelectionEventData : Stamped {
    int32_t TriggerLevel = 0;
    bool IsBossLevelUp = false;
    EUnitType TargetUnit{};
};

class LevelManager : public BaseManager {
public:
    static constexpr int32_t MIN_LEVEL = 1;
    static constexpr int32_t MAX_LEVEL = 20;
    static constexpr int32_t GUILD_RAID_CHEST_CARD_CHOICE_COUNT = 4;
    static constexpr int32_t kExperienceStepAfterReset = 7;

    LevelManager();
    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    void ProcessEnemyKill(BaseEnemyController* enemy, bool isFromSplitGroup, bool treatAsElite);
    void ProcessSnakeChestBodyKill(ESnakeBodyType snakeBodyType);
    void GainExperience(int32_t amount, BaseEnemyController* source);

    // Level, experience, step, progress, kills, required kills, kill progress.
    std::tuple<int32_t, int32_t, int32_t, float, int32_t, int32_t, float> GetLevelInfo() const;
    void ResetLevel();
    void ResetLuckyChestCount();
    void SetLevel(int32_t targetLevel);
    void ShowLevelUI();
    engine::Task<> CreateLevelUIAsync();
    void CleanupLevelUI();

    int32_t CurrentLevel() const { return _currentLevel; }
    int32_t CurrentExperience() const { return _currentExperience; }
    int32_t ExperienceToNextLevel() const { return _experienceToNextLevel; }
    int32_t CurrentLevelNormalEnemyKills() const { return _currentLevelNormalEnemyKills; }
    int32_t RequiredNormalEnemyKills() const { return _requiredNormalEnemyKills; }
    bool IsMaxLevel() const { return _currentLevel > MAX_LEVEL - 1; }
    float ExperienceProgress() const;
    int32_t LuckyChestKillCount() const { return _luckyChestKillCount; }
    int32_t ChestOpenCount() const { return _chestOpenCount; }

    // The requirement of a level: the normal enemies of wave n of the running stage, at least 1.
    static engine::Task<int32_t> GetRequiredKillsForCurrentLevel(engine::Ref<StageManager> stages,
                                                                 int32_t level);
    static engine::Task<int32_t> CalculateNormalEnemyCountAsync(WaveDataSO wave, StageRow stage);
    static int32_t CalculateNormalEnemyCount(const WaveDataSO* wave, const StageDataSO* stage);
    static bool IsEliteOrBossEnemy(int32_t enemyId, const StageDataSO* stage);

private:
    void OnEnable() override;
    void OnDisable() override;
    void Subscribe();
    void Unsubscribe();
    void HandleStageStarted(const StageEventData& data);
    // Wave completions are heard but the level follows kills, not waves.
    void IgnoreEvent() {}
    void CheckForLevelUp();
    void PerformLevelUp();
    void ProcessNormalEnemyKill(BaseEnemyController* enemy);
    void TriggerCardSelection(bool isBossKill);
    engine::Task<> UpdateRequiredNormalEnemyKillsAsync();
    void ShowGuildRaidChestCardSelection();
    void UpdateExperienceRequirement();
    void DispatchExperience(int32_t gained, int32_t current, BaseEnemyController* source);

    int32_t _luckyChestKillCount = 0;
    int32_t _chestOpenCount = 0;
    int32_t _currentLevel = MIN_LEVEL;
    int32_t _currentExperience = 0;
    int32_t _experienceToNextLevel = kExperienceStepAfterReset;
    int32_t _currentLevelNormalEnemyKills = 0;
    int32_t _requiredNormalEnemyKills = 0;
    ExperienceEventData _experienceEventData;
    LevelUpEventData _levelUpEventData;
};

}  // namespace cb
