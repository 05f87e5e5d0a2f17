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
    static constexpr engine::Vec2 kBaseSpawnOffset{0, -5};
    static constexpr std::string_view kVoluntaryExitReason = "Player gave up";
    static constexpr std::string_view kDestroyedReason = "Base destroyed";
    static constexpr float kArkRevivalHealthShare = 0.5f;

    int32_t DeadCount = 0;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    engine::Vec2 BasePosition() const;
    float BaseDetectionRange() const;
    bool IsBaseActive() const;
    BaseController* CurrentBase() const;
    const BaseDataSO* GetBaseData(int32_t baseId) const;

    engine::Task<> CreateEquippedBaseAsync();
    engine::Task<engine::Ref<BaseController>> CreateBaseAsync(int32_t baseId);
    void NotifyCurrentBaseHealth();
    void DamageBase(float damage);
    void ForceGameOver();
    void DestroyBase();

private:
    void LoadBaseDataAsync();
    BaseController* CreateBaseFromData(const BaseDataSO& data);
    BaseController* CreateDefaultBase(const BaseDataSO& data);
    engine::Vec2 GetBaseSpawnPosition() const;
    void SendBaseHealthInitializedEvent(BaseController* base);
    void HandleStageStarted(const StageEventData& data);
    void HandlePunchKingGameStart();
    void HandleMarineAttackModeChanged() {}
    void HandleBaseDestroyed(BaseController* base);
    void DelayedGameOverAsync(std::string reason, BaseController* base, bool isVoluntaryExit);

    engine::Ref<BaseController> _currentBase;
    std::vector<std::shared_ptr<BaseDataSO>> _baseDataList;
    bool _isVoluntaryExit = false;
    BaseDamageEventData _baseDamageEventData;
    GameOverEventData _gameOverEventData;
};

}  // namespace cb
