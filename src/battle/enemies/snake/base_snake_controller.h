// One snake: a head and a chain of bodies crawling along a path towards the bunker. It loads and
// samples its path, has its body table loaded and its chests placed, spawns the bodies, and every
// frame moves the head and then each body, keeping fixed gaps. Its speed comes from the berserk
// bursts, its bodies' slows and paralyses, and the duel mode. A head at the end of the path starts
// the game-over chain; push-backs move the whole snake back.
#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/snake/snake_body_info.h"
#include "engine/math/vec2.h"
#include "engine/object/fresh.h"
#include "engine/tasks/cancel.h"

namespace engine {
class Spline;
class SortingGroup;
}  // namespace engine

namespace cb {

class ISnakeNode;
class SnakeHead;
class SnakeBody;
class DebuffController;
struct SnakeBattleState;

class BaseSnakeController : public BaseEnemyController {
public:
    static constexpr int SPLINE_SAMPLE_COUNT = 256;
    static constexpr float MAX_PARALYSIS_STOP_SECONDS = 10;
    static constexpr float PARALYSIS_STOP_GRACE_SECONDS = 0.75f;
    static constexpr float VANGUARD_PATH_BERSERK_T = 0.2f;
    static constexpr float PARALYSIS_FIXED_CAP = 10;
    static constexpr float PARALYSIS_FREE_GAP = 1;
    static constexpr float FULL_PARALYSIS_SPREAD_COOLDOWN = 2;
    static constexpr int VANGUARD_BODYKILL_THRESHOLD = 3;
    static constexpr float VANGUARD_BODYKILL_BERSERK_DURATION = 1.5f;
    static constexpr float VANGUARD_BODYKILL_BERSERK_SPEED_MULT = 3;
    static constexpr float VANGUARD_BODY_TRANSFER_HP_MULT = 1.8f;
    static constexpr float kGameOverT = 1;
    static constexpr float kNearGameOverT = 0.98f;
    static constexpr const char* kGameOverReason = "뱀 끝 지점 도달";

    // Authored in the snake's template.
    engine::Ref<SnakeHead> head;
    engine::Ref<engine::Node> snakeBodyTemplate;  // a node carrying a SnakeBody
    engine::Ref<engine::SortingGroup> sortingGroup;
    float segmentSpace = 0.4f;
    float headSpace = 0.8f;
    float bodySpace = 2.0f;
    FIELDS(head, snakeBodyTemplate, sortingGroup, segmentSpace, headSpace, bodySpace)

    // Set by the snake spawner before initialisation.
    engine::Vec2 FieldOffset;
    bool MovementHeld = false;
    int32_t GateGeneration = 0;
    float VanguardTierHpCoefficient = 1;
    float chipSlowEffectMultiplier = 1;

    // Full set-up and start. Fails (false) for a snake that has no path, no bodies or no head.
    engine::Task<> InitializeAsync(int32_t enemyID, EnemyRow enemyData) override;
    bool IsReady() const { return _finalInitialized; }
    bool InitializationFailed() const { return _initializationFailed; }

    // The path.
    engine::Vec2 EvaluateSplinePosition(float t) const;
    float MoveSpeed();
    float SegmentSpaceT() const { return PathT(segmentSpace); }
    float HeadSpaceT() const { return PathT(headSpace); }
    float BodySpaceT() const { return PathT(bodySpace); }
    float PathLength() const { return pathLength; }
    bool HasPath() const { return pathLength > 0; }
    float BerserkSpeed() const { return berserkSpeed; }
    float NormalSpeed() const { return normalSpeed; }
    float CurrentBaseSpeed() const { return moveSpeed; }

    // The chain.
    int32_t MaxBodyCount() const { return totalBodyCount; }
    int32_t RemainingBodyCount() const { return currentBodyCount; }
    SnakeBody* FirstBody() const;
    SnakeHead* Head() const;
    const std::vector<engine::Ref<SnakeBody>>& AliveBodies() const { return aliveSnakeBodies; }
    // The bodies still to come out, in order.
    const std::deque<SnakeBodyInfo>& PendingBodies() const { return bodyInfoQueue; }
    std::vector<ISnakeNode*> AliveNodes() const;
    int CurrentBerserkStage() const { return currentBerserkStage; }

    // Movement lock: gap closings and push-backs each hold it; the snake moves once all let go.
    bool IsMovementLocked() const { return _movementLocks > 0; }
    void LockMovement() { ++_movementLocks; }
    void UnlockMovement() {
        if (_movementLocks > 0) --_movementLocks;
    }
    void SetChipSlowEffectMultiplier(float percent);

    // Whole-snake effects.
    void ApplyParalysisToAllBody(float duration, bool respectSpreadCooldown);
    void ApplyOverloadToAllBody(float duration, float multiplier, DebuffController* excluded);
    void HandleBodyOverloadApplied(EDebuffType type, float duration, float multiplier,
                                   DebuffController* source);

    // Body bookkeeping.
    void RemoveSnakeBody(SnakeBody* body);
    void DieBody(SnakeBody* body);
    void DetachBody(SnakeBody* body);
    void CheckAliveBodies();
    void UpdateHeadSpriteState();
    void Die() override;

    // Game over and push-backs.
    bool IsHeadNearGameOver() const;
    void GameOver();
    engine::Task<> DelayedGameOverAsync(std::string reason);
    static void ForceCloseCardSelectionUI();
    static void SendGameOverEvent(const std::string& reason);
    static void ResetGameOverState();
    // Ends the game-over flows of the battle that is left (a defeat offer still waiting for its answer).
    static void EndBattleFlows();
    static bool IsGameOverProcess();
    engine::Task<> PushAllBackward(float distance);
    engine::Task<> PushAllBackwardWithoutTimeScale(float distance);
    void RestartBerserkLoop();

    // Duel mode.
    void DespawnForVanguardRound();
    void TryCountVanguardBodyKill(SnakeBody* body);
    void TryTransferBodyToOpposingField(SnakeBody* body);
    void AppendTailBody(float exactHealth);
    static BaseSnakeController* SelectFewestBodyTarget(const std::vector<BaseSnakeController*>& snakes,
                                                       bool playerFieldOnly);
    void ActivateVanguardBodyKillBerserk(float duration);
    void ResetVanguardBodyKillBerserk();

    // Chest placement.
    static int DetermineRouletteChestIndex(const std::vector<int>& epicIndices, int bodyCount,
                                           const std::vector<ESnakeBodyType>& kinds);
    static float GetRouletteChestSpawnChance(int32_t stageId);
    static std::string SnakeFolderForStage(int32_t stageId);

    // Debug panel.
    void CheatScaleBodiesHealth(float ratio);

    // The static battle state, kept in one object that a new game resets.
    static SnakeBattleState& Battle();
    // Drops the shared path samples (tests load their own paths).
    static void ClearPathSamples();

protected:
    void SetupBaseComponents() override;
    void Update() override;
    void LateUpdate() override;

private:
    engine::Task<bool> OfferArkRevivalAsync(engine::CancelToken token);
    engine::Task<bool> OfferContinueAsync(engine::CancelToken token);
    float PathT(float distance) const { return pathLength > 0 ? distance / pathLength : 0; }
    engine::Task<bool> LoadPathAsync();
    void PreSample(const std::string& pathName);
    engine::Task<> InitializeSnakeHpDataAsync(int32_t enemyId);
    void SpawnBodies();
    void ListBody(SnakeBody* body);
    void LinkAfterTail(ISnakeNode* node);
    float ComputeSlowValue();
    void UpdateVanguardBerserkVisuals();
    engine::Task<> BerserkLoopAsync(engine::CancelToken token);
    engine::Task<> RunVanguardBerserkAsync(float duration, engine::CancelToken token);
    void FailInitialization();
    void ResetParalysisSpread();
    void ResetForSpawn(float rowSpeed);
    void StartCrawling();
    void SubscribeRevivalMessages();
    template <class Message>
    engine::Task<Message> NextAnswerAsync(engine::CancelToken token);
    bool IsOnPath() const;
    void OnAdContinue(bool retry, int32_t reviveCount);
    void OnArkRevival(bool revival);

    std::shared_ptr<engine::Spline> splinePath;
    std::string _pathName;
    std::string bodySprite;
    engine::Vec2 spawnPoint;
    int32_t bodyIndex = 0;
    int32_t segmentOrder = 0;
    std::deque<SnakeBodyInfo> bodyInfoQueue;
    float moveSpeed = 0;
    float normalSpeed = 0;
    float berserkSpeed = 0;
    float pathLength = 0;
    int32_t totalBodyCount = 0;
    int32_t currentBodyCount = 0;
    int currentBerserkStage = 0;
    bool _finalInitialized = false;
    bool _initializationFailed = false;
    bool _revivalEventsSubscribed = false;
    std::shared_ptr<const std::vector<engine::Vec2>> _sampledPositions;
    std::vector<engine::Ref<SnakeBody>> aliveSnakeBodies;
    std::vector<engine::Ref<DebuffController>> aliveBodyDebuffControllers;
    bool _isSpreadingOverload = false;
    int64_t _lastOverloadSpreadFrame = -1;
    float _cachedMoveSpeed = 0;
    int64_t _lastSpeedUpdateFrame = -1;
    float _paralysisStopElapsed = 0;
    bool _paralysisStopCapped = false;
    float _paralysisClearElapsed = 0;
    float _lastFullParalysisTime = -1e30f;
    float _fullParalysisCooldown = FULL_PARALYSIS_SPREAD_COOLDOWN;
    int _movementLocks = 0;
    engine::Fresh<engine::CancelSource> berserkCts;
    bool _vgBerserkActive = false;
    float _vgBerserkSpeed = 0;
    engine::Fresh<engine::CancelSource> _vgCts;
};

}  // namespace cb
