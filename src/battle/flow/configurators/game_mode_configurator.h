// Which per-battle managers a battle scene builds, in which order, and the one step of its own a
// mode runs after they are built and before the game starts. Every mode shares the manager list;
// only the guild raid uses the last step: it plays the raid boss's entrance, builds the bunker and
// the starting units, opens the battle screen and runs two initial card picks.
#pragma once
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "boot/scenes/game_mode_type.h"
#include "core/events/event_payloads.h"
#include "engine/object/object.h"
#include "engine/tasks/task.h"

namespace engine {
class Animator;
}

namespace cb {

class Managers;
struct CardDataSO;

// An engine object, so the guild raid's waits pin it; the root destroys it once the game starts.
class IGameModeConfigurator : public engine::Object {
public:
    // The managers' class names, index 0 first.
    virtual std::span<const std::string_view> GetGameplayManagersInOrder() const = 0;
    virtual engine::Task<> OnBeforeGameStartAsync(Managers* root) = 0;
};

// The list of every mode.
inline constexpr std::string_view kGameplayManagersInOrder[] = {
    "ObjectPoolManager",     "BaseSystemManager",  "DetectionManager",      "UnitRangeDisplayManager",
    "StageManager",          "EnemyManager",       "EnemyEncounterManager", "LevelManager",
    "CameraShakeManager",    "EffectManager",      "DamageTextManager",     "UnitSpawnManager",
    "GameStatisticsManager", "PerformanceManager",
};

class StandardModeConfigurator : public IGameModeConfigurator {
public:
    static constexpr std::span<const std::string_view> ManagersInOrder{kGameplayManagersInOrder};
    std::span<const std::string_view> GetGameplayManagersInOrder() const override { return ManagersInOrder; }
    engine::Task<> OnBeforeGameStartAsync(Managers* root) override;
};

class EndlessModeConfigurator : public IGameModeConfigurator {
public:
    static constexpr std::span<const std::string_view> ManagersInOrder{kGameplayManagersInOrder};
    std::span<const std::string_view> GetGameplayManagersInOrder() const override { return ManagersInOrder; }
    engine::Task<> OnBeforeGameStartAsync(Managers* root) override;
};

// One initial pick handed to the card selection screen.
struct GuildRaidInitialSelectionData {
    int32_t CurrentRound = 1;
    int32_t TotalRounds = 1;
    std::vector<const CardDataSO*> Choices;
};

class GuildRaidModeConfigurator : public IGameModeConfigurator {
public:
    static constexpr float kEntranceCapSeconds = 8;
    static constexpr int kInitialPicks = 2;
    static constexpr int kChoicesPerPick = 4;

    std::span<const std::string_view> GetGameplayManagersInOrder() const override {
        return _standard.GetGameplayManagersInOrder();
    }
    engine::Task<> OnBeforeGameStartAsync(Managers* root) override;

private:
    engine::Task<> RunBeforeGameStartAsync();
    engine::Task<> WaitForEntranceAnimationAsync();
    engine::Task<> PlayEntranceAsync();
    void PrepareInitialCardSelection();
    engine::Task<> ShowInitialCardSelectionsAsync();
    void OnInitialCardSelectionComplete() { _isWaitingForCardSelection = false; }

    StandardModeConfigurator _standard;
    bool _isWaitingForCardSelection = false;
};

// A new configurator for a battle of that mode; the caller destroys it.
IGameModeConfigurator* MakeGameModeConfigurator(GameModeType mode);

}  // namespace cb
