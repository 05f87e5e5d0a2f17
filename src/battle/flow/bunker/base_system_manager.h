// Owns the player's bunker for one battle: loads the bunker kinds, builds the equipped bunker and
// places it, answers where it is, how far it detects and whether it still stands, forwards boss
// damage, refills it for a punch-king game, and turns its destruction into the battle's game over
// (or an Ark revival).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/event_payloads.h"
#include "core/managers/base_manager.h"
#include "engine/math/vec2.h"
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace cb {

class BaseController;

// One bunker kind, an asset under "ScriptableObjects/BaseData".
struct BaseDataSO {
    int32_t id = 0;
    std::string baseName;
    float maxHealth = 0;
    float detectionRange = 0;
    std::string prefabPath;  // the bunker's object template; may be empty
    FIELDS(id, baseName, maxHealth, detectionRange, prefabPath)
};

class BaseSystemManager : public BaseManager {
public:
    static constexpr std::string_view kBaseDataFolder = "ScriptableObjects/BaseData";
    static constexpr std::string_view kVoluntaryExitReason = "Player gave up";
    static constexpr std::string_view kDestroyedReason = "Base destroyed";
    static constexpr float kArkRevivalHealthShare = 0.5f;

    int32_t DeadCount = 0;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    engine::Vec2 BasePosition() const;
    float BaseDetectionRange() const;
    bool IsBaseActive() const;
    // Whether the battle's end was the player giving up from the pause, not the bunker falling.
    bool EndedByGivingUp() const { return _gameOverEventData.IsVoluntaryExit; }
    BaseController* CurrentBase() const;
    const BaseDataSO* GetBaseData(int32_t baseId) const;

    engine::Task<> CreateEquippedBaseAsync();
    // True when a bunker of that kind stands.
    engine::Task<bool> CreateBaseAsync(int32_t baseId);
    void NotifyCurrentBaseHealth();
    void DamageBase(float damage);
    void ForceGameOver();
    void DestroyBase();
    // The bunker reported its destruction.
    void HandleBaseDestroyed(BaseController* base);

private:
    void LoadBaseDataAsync();
    engine::Node* CreateBaseNode(const BaseDataSO& data);
    static engine::Node* CreateDefaultBase(const BaseDataSO& data);
    engine::Vec2 GetBaseSpawnPosition() const;
    void SendBaseHealthInitializedEvent();
    void HandleStageStarted(const StageEventData& data);
    void HandlePunchKingGameStart();
    void HandleMarineAttackModeChanged() {}
    void DelayedGameOverAsync(std::string reason, BaseController* base, bool isVoluntaryExit);

    // The bunker lives on its node: the node's handle says whether it still stands.
    BaseController* _currentBase = nullptr;
    engine::Ref<engine::Node> _currentBaseNode;
    const BaseDataSO* _currentBaseData = nullptr;
    std::vector<std::shared_ptr<BaseDataSO>> _baseDataList;
    engine::Vec2 _baseSpawnOffset{0, -5};  // where the bunker stands outside the 360-degree mode
    bool _isVoluntaryExit = false;
    BaseDamageEventData _baseDamageEventData;
    GameOverEventData _gameOverEventData;
};

}  // namespace cb
