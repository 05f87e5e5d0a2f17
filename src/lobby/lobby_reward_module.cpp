/*
 * Passes calls between the lobby's treasure-box widgets, the treasure-box manager and the two
 * reward popups. The manager is looked up through the data module at each call, and when it is
 * absent the methods do nothing or answer -1. A click either claims the box and shows what was
 * granted, or opens the preview panel, depending on the box's state. The only state kept is the
 * handle to that panel, which has to be set before a preview can appear and is dropped at cleanup.
 */
#include "lobby/lobby_reward_module.h"

#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "meta/treasure/screens/treasure_box_widgets.h"
#include "meta/treasure/treasure_box_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

void LobbyRewardModule::SetTreasureBoxPreviewPopup(TreasureBoxPreviewPopup* popup) {
    // A null popup is accepted: the handle is then empty, and the hide, preview and close methods
    // below do nothing.
    _treasureBoxPreviewPopup = engine::Ref<TreasureBoxPreviewPopup>(popup);
    InitializeTreasureBoxPreviewPopup();
}

void LobbyRewardModule::InitializeTreasureBoxPreviewPopup() {
    if (_treasureBoxPreviewPopup) _treasureBoxPreviewPopup->GetNode()->SetActive(false);
}

void LobbyRewardModule::InitializeTreasureBoxSystem(StageTreasureBoxSystemComponent* component) {
    // A missing data module is turned into an empty handle, so one check afterwards covers both a
    // missing module and a missing manager.
    auto boxes = _dataModule ? _dataModule->GetTreasureBoxManager() : engine::Ref<TreasureBoxManager>();
    if (component && boxes) component->SetTreasureBoxManager(boxes);
}

void LobbyRewardModule::UpdateStageTreasureBoxInfo(int32_t selectedStageID,
                                                   StageTreasureBoxSystemComponent* component) {
    auto boxes = _dataModule ? _dataModule->GetTreasureBoxManager() : engine::Ref<TreasureBoxManager>();
    if (!component || !boxes) return;
    // The manager has to switch to the selected stage first, because the info read next describes
    // its current stage. Null info leaves the widget as it was.
    boxes->UpdateStageTreasureBoxInfo(selectedStageID);
    if (const StageTreasureBoxInfo* info = boxes->CurrentStageTreasureBoxInfo())
        // A copy: the widget writes states into what it shows, and the service's snapshot is its own.
        component->UpdateStageInfo(boxes->GetStageTreasureBoxInfo(info->StageID));
}

int32_t LobbyRewardModule::GetStageWithAvailableRewards(EStageType stageType) const {
    auto boxes = _dataModule ? _dataModule->GetTreasureBoxManager() : engine::Ref<TreasureBoxManager>();
    // A missing manager gives the same -1 as a search without a result, so
    // ShouldShowRewardShortcutButton hides the shortcut in both cases.
    return boxes ? boxes->GetStageWithAvailableRewards(stageType) : -1;
}

int32_t LobbyRewardModule::GetStageWithAvailableRewards() const {
    auto boxes = _dataModule ? _dataModule->GetTreasureBoxManager() : engine::Ref<TreasureBoxManager>();
    return boxes ? boxes->GetStageWithAvailableRewards() : -1;
}

void LobbyRewardModule::HandleTreasureBoxClicked(const TreasureBoxClickEventData& eventData) {
    if (eventData.State == ETreasureBoxState::Available)
        ShowRewardClaimPopup(eventData);
    else
        ShowRewardPreviewPopup(eventData);
}

void LobbyRewardModule::ShowRewardClaimPopup(const TreasureBoxClickEventData& eventData) {
    auto ui = _dataModule ? _dataModule->GetUIManager() : engine::Ref<UIManager>();
    auto boxes = _dataModule ? _dataModule->GetTreasureBoxManager() : engine::Ref<TreasureBoxManager>();
    // Both are checked before the claim, so that no reward is granted when there is no UI manager
    // to show it.
    if (!ui || !boxes) return;
    TreasureRewards granted;
    TreasureBoxManager::ChipList chips;
    TreasureBoxManager::EquipmentList equipment;
    // The claim fills the three containers. A refused claim and one that granted nothing both end
    // here without a popup.
    if (!boxes->ClaimTreasureBoxReward(eventData.StageID, eventData.BoxType, granted, chips, equipment) ||
        granted.empty())
        return;
    // The popup gets only the amounts, as the one-box claim has always shown them.
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(
            granted, LocalizationManager::GetLocalizedText("LocalizationTables", "reward_obtained"),
            LocalizationManager::GetLocalizedText("LocalizationTables", "treasure_box_one_reward_desc"), {});
}

void LobbyRewardModule::ShowRewardPreviewPopup(const TreasureBoxClickEventData& eventData) {
    if (!_treasureBoxPreviewPopup) return;
    try {
        // The panel is shared by all boxes, so a preview still open for another box is closed
        // before the new one is shown.
        CloseTreasureBoxPreviewPopup();
        // ActualRewards, when present, take the place of Rewards.
        const TreasureRewards& rewards =
            eventData.ActualRewards ? *eventData.ActualRewards : eventData.Rewards;
        // Chips and equipment are optional in the event; a missing list is passed on as an empty
        // one.
        _treasureBoxPreviewPopup->ShowPreview(
            eventData.BoxType, rewards,
            eventData.GeneratedChips.value_or(TreasureBoxPreviewPopup::ChipList{}),
            eventData.GeneratedEquipments.value_or(TreasureBoxPreviewPopup::EquipmentList{}),
            eventData.ClickedTransform, {});
    } catch (const std::exception& error) {
        engine::Log::Warn("the treasure box preview failed: {}", error.what());
    }
}

void LobbyRewardModule::CloseTreasureBoxPreviewPopup() {
    if (_treasureBoxPreviewPopup && _treasureBoxPreviewPopup->IsShowing())
        _treasureBoxPreviewPopup->ClosePopup();
}

void LobbyRewardModule::CleanupInternal() {
    // Closing needs the handle, so it comes before the handle is cleared. After that, a late click
    // finds no panel and ShowRewardPreviewPopup returns at once.
    CloseTreasureBoxPreviewPopup();
    _treasureBoxPreviewPopup = {};
}

}  // namespace cb
