// The manager behind the lobby: shows and hides the lobby's screens for the scene service, keeps
// the header current, and starts a battle from the selected stage. It lives for the whole run and
// splits its work into five modules (data, stage, tutorial, reward, popup); most of its public
// operations forward to one of them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/flow/battle_types.h"
#include "core/managers/base_manager.h"
#include "engine/object/ref.h"
#include "engine/tasks/task.h"
#include "lobby/lobby_modules.h"

namespace cb {

class BottomTabHUD;
class LobbyMainUI;
class LobbyPopupModule;
class LobbyRewardModule;
class LobbyStageModule;
class PlayerInfoHUD;
class ServerTimeManager;
class StageTreasureBoxSystemComponent;
class TreasureBoxPreviewPopup;
struct TreasureBoxClickEventData;
struct CurrencyChangedEventData;
struct PlayerExpChangedData;
struct PlayerLevelChangedData;
struct StageDataSO;
struct StageEventData;

class LobbyUIManager : public BaseManager {
public:
    static constexpr std::string_view FirstPurchasePopupLastShownKey = "FirstPurchasePopupLastShownTick";
    static constexpr std::string_view NewbiePackagePopupLastShownKey = "NewbiePackagePopupLastShownTick";
    static constexpr double ForcedPopupCooldownHours = 24.0;
    static constexpr int32_t kRedDotRefreshDelayFrames = 10;
    static constexpr int32_t kMainScreenWaitMs = 100;
    static constexpr int32_t kMainScreenWaitAttempts = 30;
    static constexpr std::string_view kGameStartSound = "IngameStart";

    LobbyUIManager();
    ~LobbyUIManager() override;

    engine::Task<> InitializeAsync() override;
    void Cleanup() override;

    bool IsLobbyUIActive() const { return _isLobbyUIActive; }

    engine::Task<> ShowLobbyUIAsync();
    engine::Task<> HideLobbyUIAsync();
    // True when a battle load was started; the main screen clears its start flag otherwise.
    bool RequestGameStart(int32_t stageID);
    bool ValidateGameStart(int32_t stageID);
    void RefreshLobbyData();
    void UpdatePlayerInfo();
    void UpdateCurrencyDisplay() { UpdatePlayerInfo(); }
    void UpdateStaminaDisplay() { UpdatePlayerInfo(); }

    LobbyStageModule* GetStageModule() const { return _stageModule.get(); }
    LobbyRewardModule* GetRewardModule() const { return _rewardModule.get(); }
    LobbyPopupModule* GetPopupModule() const { return _popupModule.get(); }
    LobbyTutorialModule* GetTutorialModule() const { return _tutorialModule.get(); }
    LobbyDataModule* GetDataModule() const { return _dataModule.get(); }
    LobbyMainUI* GetLobbyMainUI() const;

    // Stage selection (the stage module).
    void SwitchStageType(EStageType newStageType);
    bool SetSelectedStage(int32_t stageID);
    bool MoveToPreviousStage();
    bool MoveToNextStage();
    bool IsStageUnlocked(int32_t stageID) const;
    std::pair<bool, bool> GetStageNavigationAvailability() const;
    const StageDataSO* GetCurrentStageData() const;

    // Popups (the popup module) and the offers that greet the player on entering the lobby.
    bool ShowInitialPopups();
    bool CheckAndShowFirstPurchaseBenefitPopup();
    bool CanShowForcedPopup(std::string_view lastShownKey) const;
    void MarkForcedPopupShown(std::string_view lastShownKey);
    static engine::Ref<ServerTimeManager> GetSyncedServerTimeManager();
    void ShowStageInfoPopup(int32_t stageID);
    bool ValidatePatrolFeatureUnlock();
    engine::Task<> ShowLevelUpNotificationAsync(int32_t oldLevel, int32_t newLevel);

    // Treasure boxes (the reward module, lobby_ui_manager_rewards.cpp).
    void InitializeTreasureBoxSystem(StageTreasureBoxSystemComponent* component);
    void UpdateStageTreasureBoxInfo(int32_t selectedStageID, StageTreasureBoxSystemComponent* component);
    void HandleTreasureBoxClicked(const TreasureBoxClickEventData& eventData);
    // The searches of the shown ladder, or of both; -1 when no played stage has a box to claim.
    bool ShouldShowRewardShortcutButton() const;
    bool ShouldShowRewardShortcutButtonForAllTypes() const;
    int32_t GetStageWithAvailableRewards() const;
    int32_t GetStageWithAvailableRewardsForAllTypes() const;
    void CloseTreasureBoxPreviewPopup();
    void SetTreasureBoxPreviewPopup(TreasureBoxPreviewPopup* popup);
    engine::Task<> ShowTreasureBoxListUIAsync(EStageType stageType, int32_t selectedStageID);
    engine::Task<> ShowTreasureBoxListUIForCurrentStageTypeAsync();
    // Resets the stored data, then puts the feature managers back to their starting values.
    engine::Task<> RequestDeletePlayerDataAsync();

    // After a completed stage: the next stage, selected and saved.
    engine::Task<> ChangeToNextStage(int32_t nextStageID);
    engine::Task<> SaveProgressDataAsync();

private:
    void Update() override;

    engine::Task<> InitializeModulesAsync();
    void WireEvents(bool subscribe);
    void OnPlayerLevelChanged(const PlayerLevelChangedData& data);
    void OnPlayerExpChanged(const PlayerExpChangedData& data);
    void OnCurrencyChanged(const CurrencyChangedEventData& data);
    void OnStageCompleted(const StageEventData& data);
    engine::Task<> HandleStageCompletedAsync(int32_t nextStageID);
    void UpdateUnlockedContent();
    void UpdateReddot();
    engine::Task<> RefreshRedDotStatesAsync();
    PlayerInfoHUD* FindPlayerInfoHUD() const;

    ModulePtr<LobbyDataModule> _dataModule;
    ModulePtr<LobbyStageModule> _stageModule;
    ModulePtr<LobbyTutorialModule> _tutorialModule;
    ModulePtr<LobbyRewardModule> _rewardModule;
    ModulePtr<LobbyPopupModule> _popupModule;

    engine::Ref<LobbyMainUI> _lobbyMainUI;
    engine::Ref<BottomTabHUD> _bottomTabHUD;
    // The header inside the main screen; the lobby works without one.
    engine::Ref<PlayerInfoHUD> _playerInfoHUD;
    bool _isLobbyUIActive = false;
    bool _isStaminaTimerActive = false;
    float _staminaUpdateInterval = 1.0f;
    double _lastStaminaUpdateTime = 0;
};

}  // namespace cb
