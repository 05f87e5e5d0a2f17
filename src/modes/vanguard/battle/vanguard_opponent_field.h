// The duel's opponent half: a second copy of the battle field at a fixed world offset, where the
// opponent's stored loadout fights its own copy of the round's snakes. Every object of it is the
// ordinary battle object placed at its player-side position plus FieldOffset, so the same paths,
// slots and bunker place serve both halves. The field copies the backdrop and the bunker's look,
// starts the opponent's units at the first stage start, spawns and clears each round's snakes and
// says how many are left. The camera service draws it, turned, in the screen's upper half.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/object/ref.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancel.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseSnakeController;
struct StageEventData;

class VanguardOpponentField : public engine::Component {
public:
    static constexpr float BACKGROUND_LOCAL_Y = -0.84f;
    static constexpr int OPPONENT_SNAKE_SPAWN_MAX_ATTEMPTS = 3;
    static constexpr int OPPONENT_SNAKE_SPAWN_RETRY_DELAY_MS = 200;
    static constexpr const char* kSnakeHeadAsset = "Prefabs/Snake/Base/BaseHead";

    // Every object of the opponent's half stands at its place on the player's half moved by this.
    static constexpr engine::Vec2 FieldOffset() { return {1000, 0}; }

    // Once per battle scene: the root, the backdrop's copy, the ordinary walls off, the duel walls.
    static void EnsureCreated();
    // The whole half goes: units, walls, snakes and the root; the ordinary walls come back.
    static void Clear();
    static void SetRoundSnakeIds(const std::vector<int32_t>* ids);
    // The number of snake ids in the current round's list, placeholders included; 0 without one.
    static int32_t RoundSnakeCount();
    // The opponent's snakes of the current round, in spawn order; none without a field.
    static const std::vector<engine::Ref<BaseSnakeController>>* OpponentSnakes();
    // The share of the opponent's snake bodies still alive; 0 without snakes.
    static float OpponentSnakeRemainingRatio();
    // True when all of the round's snakes stand, after up to three passes, or without a field.
    static engine::Task<bool> SpawnOpponentRoundSnakesAsync();
    // Both halves' snakes go, the next round's come; true when both halves have theirs.
    static engine::Task<bool> ResetRoundAndRespawnAsync(std::vector<int32_t> nextSnakeIds);
    static bool Exists();
    // For the logs: the running match's battle id ("?" without one) and the round's snake ids
    // joined with "," ("(none)" without any).
    static std::string DiagnosticBattleId();
    static std::string DiagnosticRoundIds();

private:
    void Awake() override;
    void OnDestroy() override;
    void OnStageStarted(const StageEventData& data);
    engine::Task<> SpawnBaseAndUnitsAsync(engine::CancelToken token);
    engine::Task<> SpawnOpponentUnitsAsync();
    engine::Task<bool> SpawnPassAsync();
    engine::Task<bool> PreloadSnakeHeadAsync();
    void ClearOpponentSnakeForRound();

    bool _spawnRoutineStarted = false;
    bool _opponentUnitsSpawned = false;
    bool _opponentBaseSpawned = false;
    std::vector<engine::Ref<BaseSnakeController>> _opponentSnakes;
    engine::Fresh<engine::CancelSource> _destroyed;
};

}  // namespace cb
