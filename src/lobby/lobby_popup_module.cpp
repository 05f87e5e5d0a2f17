/*
 * Checks stamina, stage unlock and the patrol feature for the lobby, and asks for the matching
 * popup or toast when a check fails. It keeps no state but the data module's pointer, through
 * which the checks look up what they need at each call. True means that the player may go on; on
 * false the message has already been requested, so a caller only has to stop.
 */
#include "lobby/lobby_popup_module.h"

#include "battle/screens/stage_info_popup_ui.h"
#include "engine/tasks/waits.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/stamina/screens/stamina_purchase_popup_ui.h"
#include "player/currency/currency_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/toast_manager.h"

namespace cb {

namespace {

constexpr std::string_view kStaminaPurchasePopup = "StaminaPurchasePopupUI";

}  // namespace

void LobbyPopupModule::ShowStaminaPurchasePopup(int32_t requiredStamina) {
    // The screen is looked up by name and returned as a general type, so a missing screen or one
    // of another class gives null here and the request ends quietly.
    if (auto* popup =
            dynamic_cast<StaminaPurchasePopupUI*>(ScreenRegistry::ShowByName(kStaminaPurchasePopup)))
        popup->ShowForInsufficientStamina(requiredStamina);
}

void LobbyPopupModule::ShowInsufficientStaminaPopup() {
    ShowStaminaPurchasePopup(_dataModule->GetGameStaminaCost());
}

void LobbyPopupModule::ShowStageInfoPopup(int32_t stageID) {
    if (auto ui = _dataModule->GetUIManager()) ui->Show<StageInfoPopupUI>(UIParams{stageID});
}

void LobbyPopupModule::ShowStageLockedPopup(int32_t) { ToastManager::ShowToast(kStageLockedToast); }

bool LobbyPopupModule::ValidatePatrolFeatureUnlock() {
    auto gate = _dataModule->GetContentUnlockManager();
    // Without an unlock manager the feature counts as open.
    if (gate && !gate->IsContentUnlocked(EContentType::Feature_Patrol)) {
        ToastManager::ShowToast(kPatrolLockedToast);
        return false;
    }
    return true;
}

bool LobbyPopupModule::ValidateAndHandleStaminaForGameStart() {
    auto wallet = _dataModule->GetCurrencyManager();
    if (!wallet) return true;
    const int32_t cost = _dataModule->GetGameStaminaCost();
    // Equality passes: with a cost of 5, a balance of 5 goes on, while 4 opens the purchase popup
    // with 5 as the required amount.
    if (wallet->GetCurrencyAmount(ECurrencyType::Stamina) >= cost) return true;
    ShowStaminaPurchasePopup(cost);
    return false;
}

bool LobbyPopupModule::ValidateAndHandleStageUnlock(int32_t stageID) {
    const bool unlocked = _dataModule->ValidateStageUnlock(stageID);
    if (!unlocked) ToastManager::ShowToast(kStageLockedToast);
    return unlocked;
}

// The level-up popup itself comes with the scene service's lobby popup sequence.
engine::Task<> LobbyPopupModule::ShowLevelUpNotificationAsync(int32_t, int32_t) {
    co_await engine::DelayMs(kLevelUpNoticeDelayMs);
}

}  // namespace cb
