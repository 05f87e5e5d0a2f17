// The lobby's small popups and checks: the stamina purchase popup when stamina is short, the
// stage-info popup, the stage-locked and patrol-locked toasts, and the checks that the main screen
// runs before a game start.
#pragma once
#include <cstdint>

#include "lobby/lobby_modules.h"

namespace cb {

class LobbyPopupModule : public LobbyModuleBase {
public:
    static constexpr int32_t kStageLockedToast = 14;
    static constexpr int32_t kPatrolLockedToast = 3;
    static constexpr int32_t kLevelUpNoticeDelayMs = 100;

    LobbyPopupModule(LobbyUIManager* manager, LobbyDataModule* dataModule)
        : LobbyModuleBase(manager), _dataModule(dataModule) {}

    void ShowStaminaPurchasePopup(int32_t requiredStamina);
    void ShowInsufficientStaminaPopup();
    void ShowStageInfoPopup(int32_t stageID);
    void ShowStageLockedPopup(int32_t stageID);
    bool ValidatePatrolFeatureUnlock();
    // Reads the balance only; the game start spends it.
    bool ValidateAndHandleStaminaForGameStart();
    bool ValidateAndHandleStageUnlock(int32_t stageID);
    engine::Task<> ShowLevelUpNotificationAsync(int32_t oldLevel, int32_t newLevel);

private:
    LobbyDataModule* _dataModule;
};

}  // namespace cb
