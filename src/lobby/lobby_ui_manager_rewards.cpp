// The lobby manager's treasure-box requests, forwarded to the reward module, the treasure-box list
// and the reset of the player's data.
#include "lobby/lobby_reward_module.h"
#include "lobby/lobby_stage_module.h"
#include "lobby/lobby_ui_manager.h"
#include "meta/treasure/screens/treasure_box_list_ui.h"
#include "player/save/save_data_manager.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// The modules are dereferenced without a check here and in the forwards below, so these calls need
// a manager whose modules have already been created.
void LobbyUIManager::InitializeTreasureBoxSystem(StageTreasureBoxSystemComponent* component) {
    _rewardModule->InitializeTreasureBoxSystem(component);
}

void LobbyUIManager::UpdateStageTreasureBoxInfo(int32_t selectedStageID,
                                                StageTreasureBoxSystemComponent* component) {
    _rewardModule->UpdateStageTreasureBoxInfo(selectedStageID, component);
}

void LobbyUIManager::HandleTreasureBoxClicked(const TreasureBoxClickEventData& eventData) {
    _rewardModule->HandleTreasureBoxClicked(eventData);
}

// Passes the ladder the stage module currently holds, which limits the search to it; the all-types
// variant below calls the overload that takes no ladder.
bool LobbyUIManager::ShouldShowRewardShortcutButton() const {
    return _rewardModule->ShouldShowRewardShortcutButton(_stageModule->CurrentStageType());
}

bool LobbyUIManager::ShouldShowRewardShortcutButtonForAllTypes() const {
    return _rewardModule->ShouldShowRewardShortcutButton();
}

int32_t LobbyUIManager::GetStageWithAvailableRewards() const {
    return _rewardModule->GetStageWithAvailableRewards(_stageModule->CurrentStageType());
}

int32_t LobbyUIManager::GetStageWithAvailableRewardsForAllTypes() const {
    return _rewardModule->GetStageWithAvailableRewards();
}

void LobbyUIManager::CloseTreasureBoxPreviewPopup() { _rewardModule->CloseTreasureBoxPreviewPopup(); }

void LobbyUIManager::SetTreasureBoxPreviewPopup(TreasureBoxPreviewPopup* popup) {
    _rewardModule->SetTreasureBoxPreviewPopup(popup);
}

// The list opens on the ladder; which stage was selected is not passed on.
engine::Task<> LobbyUIManager::ShowTreasureBoxListUIAsync(EStageType stageType, int32_t) {
    // Without a UI manager the task ends quietly and nothing opens.
    if (auto ui = _dataModule->GetUIManager()) co_await ui->ShowAsync<TreasureBoxListUI>(UIParams{stageType});
}

// Takes both the ladder and the selected stage from the stage module, so the caller needs to know
// neither.
engine::Task<> LobbyUIManager::ShowTreasureBoxListUIForCurrentStageTypeAsync() {
    co_await ShowTreasureBoxListUIAsync(_stageModule->CurrentStageType(), _stageModule->SelectedStageID());
}

engine::Task<> LobbyUIManager::RequestDeletePlayerDataAsync() {
    auto saves = _dataModule->GetSaveDataManager();
    if (!saves) co_return;
    // The stored data is reset first: when that reports failure, the task stops before any manager
    // is touched, and the running game keeps its values.
    if (!co_await saves->ResetToDefaultAsync()) co_return;
    co_await _dataModule->ResetAllManagersToDefaultAsync();
    // The refresh comes last so that whatever it reads from the managers has already been reset.
    RefreshLobbyData();
}

}  // namespace cb
