// The lobby manager splits its work into modules. Each is initialised and cleaned up once, through
// the base below; the data module gives typed access to the managers the others read, and the
// tutorial module is the lobby's hook for the first-time tutorial. Modules are objects, so their
// tasks keep them alive while they run; the manager owns them through ModulePtr.
#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "engine/object/object.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"

namespace cb {

class ContentUnlockManager;
class CurrencyManager;
class DailyQuestManager;
class DailyShopManager;
class GuideQuestManager;
class HeroUpgradeManager;
class LobbyUIManager;
class PatrolManager;
class PlayerDataManager;
class SaveDataManager;
class StageUnlockManager;
class StaminaManager;
class TreasureBoxManager;
class TutorialManager;
class UIManager;
class UnitUpgradeManager;

class LobbyModuleBase : public engine::Object {
public:
    explicit LobbyModuleBase(LobbyUIManager* lobbyUIManager) : _lobbyUIManager(lobbyUIManager) {}
    virtual ~LobbyModuleBase() = default;
    LobbyModuleBase(const LobbyModuleBase&) = delete;

    // Once only; a failure leaves the module uninitialised and reaches the caller.
    virtual engine::Task<> InitializeAsync();
    virtual void Cleanup();
    bool IsInitialized() const { return _initialized; }

protected:
    virtual engine::Task<> InitializeInternalAsync();
    virtual void CleanupInternal() {}

    LobbyUIManager* _lobbyUIManager;

private:
    bool _initialized = false;
};

// Every accessor looks its manager up anew, so a manager made or gone since is seen.
// Owns a module the way the engine owns objects: destroyed, never deleted by hand.
struct DestroyModule {
    void operator()(LobbyModuleBase* module) const { module->DestroyImmediate(); }
};
template <class T>
using ModulePtr = std::unique_ptr<T, DestroyModule>;
template <class T, class... Args>
ModulePtr<T> MakeModule(Args&&... args) {
    return ModulePtr<T>(new T(std::forward<Args>(args)...));
}

class LobbyDataModule : public LobbyModuleBase {
public:
    // What one game costs when no stamina setting says otherwise.
    static constexpr int32_t kDefaultGameStaminaCost = 5;

    using LobbyModuleBase::LobbyModuleBase;

    engine::Ref<PlayerDataManager> GetPlayerDataManager() const;
    engine::Ref<StageUnlockManager> GetStageUnlockManager() const;
    engine::Ref<ContentUnlockManager> GetContentUnlockManager() const;
    engine::Ref<SaveDataManager> GetSaveDataManager() const;
    engine::Ref<UnitUpgradeManager> GetUnitUpgradeManager() const;
    engine::Ref<HeroUpgradeManager> GetHeroUpgradeManager() const;
    engine::Ref<CurrencyManager> GetCurrencyManager() const;
    engine::Ref<PatrolManager> GetPatrolManager() const;
    engine::Ref<DailyShopManager> GetDailyShopManager() const;
    engine::Ref<DailyQuestManager> GetDailyQuestManager() const;
    engine::Ref<GuideQuestManager> GetGuideQuestManager() const;
    engine::Ref<TutorialManager> GetTutorialManager() const;
    engine::Ref<TreasureBoxManager> GetTreasureBoxManager() const;
    engine::Ref<StaminaManager> GetStaminaManager() const;
    engine::Ref<UIManager> GetUIManager() const;

    bool ValidateStageUnlock(int32_t stageID) const;
    int32_t GetGameStaminaCost() const;
    // Puts every feature manager that exists back to its starting values (lobby_data_reset.cpp).
    engine::Task<> ResetAllManagersToDefaultAsync();
};

class LobbyTutorialModule : public LobbyModuleBase {
public:
    LobbyTutorialModule(LobbyUIManager* manager, LobbyDataModule*) : LobbyModuleBase(manager) {}

    // The first-time tutorial takes the lobby over by its own steps; nothing waits here.
    void CheckAndStartTutorialWithLevelUpPopupCheck() {}
};

}  // namespace cb
