// The main screen's treasure boxes: the selected stage's three boxes, the claim of every open box
// of a stage on a tap, the preview of the others, the shortcut to a stage with open boxes and the
// list of all boxes.
#include "core/events/event_manager.h"
#include "core/text/localization_manager.h"
#include "engine/log/log.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/lobby_reward_module.h"
#include "lobby/lobby_ui_manager.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/treasure/screens/treasure_box_list_ui.h"
#include "meta/treasure/screens/treasure_box_widgets.h"
#include "meta/treasure/treasure_box_manager.h"
#include "services/audio/audio_utils.h"
#include "tutorial/tutorial_manager.h"
#include "ui/framework/ui_manager.h"
#include "ui/popups/reward_claim_popup_ui.h"

namespace cb {

namespace {

// Stage ids from this one up make OnRewardShortcutClicked pick the Elite type: 3001 is Elite, 3000
// is still Normal.
constexpr int32_t kEliteFrom = 3001;
constexpr int32_t kTutorialListBlock = 2;

// The list button and the reward shortcut both report through here, so a tap on either is
// announced as the same target, TreasureBoxListButton. `pressed` is null when the caller has no
// button set, and the event is sent all the same.
void DispatchListButtonPressed(engine::Node* pressed) {
    TutorialNavigationCompleteEvent done(ETutorialTarget::TreasureBoxListButton, engine::RefBase(pressed),
                                         std::string(TutorialReports::kUserClick), true,
                                         std::string(TutorialReports::kSuccess));
    done.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::TutorialNavigationCompleted, done);
}

}  // namespace

void LobbyMainUI::InitializeTreasureBoxSystem() {
    if (stageTreasureBoxSystem && _lobbyUIManager)
        _lobbyUIManager->InitializeTreasureBoxSystem(stageTreasureBoxSystem.Get());
}

void LobbyMainUI::InitializeTreasureBoxPreviewPopup() {
    try {
        if (!_treasureBoxPreviewPopup) return;
        // Hidden before it is handed over, so the popup starts closed even when there is no lobby
        // UI manager to take it. A standard exception thrown in this set-up ends as a warning in
        // the log and does not reach the caller.
        _treasureBoxPreviewPopup->GetNode()->SetActive(false);
        if (_lobbyUIManager) _lobbyUIManager->SetTreasureBoxPreviewPopup(_treasureBoxPreviewPopup.Get());
    } catch (const std::exception& error) {
        engine::Log::Warn("the lobby's box preview could not be set up: {}", error.what());
    }
}

// Each subscription has its counterpart in UnsubscribeTreasureBoxes with the same event, object
// and method, so a change to one list needs the same change in the other.
void LobbyMainUI::SubscribeTreasureBoxes() {
    EventManager::Subscribe<TreasureBoxClickEventData>(GameEventType::TreasureBoxClicked, this,
                                                       &LobbyMainUI::OnTreasureBoxClicked);
    EventManager::Subscribe<TreasureBoxStateChangedEventData>(GameEventType::TreasureBoxStateChanged, this,
                                                              &LobbyMainUI::OnTreasureBoxStateChanged);
}

void LobbyMainUI::UnsubscribeTreasureBoxes() {
    EventManager::Unsubscribe<TreasureBoxClickEventData>(GameEventType::TreasureBoxClicked, this,
                                                         &LobbyMainUI::OnTreasureBoxClicked);
    EventManager::Unsubscribe<TreasureBoxStateChangedEventData>(GameEventType::TreasureBoxStateChanged, this,
                                                                &LobbyMainUI::OnTreasureBoxStateChanged);
}

void LobbyMainUI::UpdateTreasureBoxes() {
    if (stageTreasureBoxSystem && _lobbyUIManager)
        _lobbyUIManager->UpdateStageTreasureBoxInfo(_selectedStageID, stageTreasureBoxSystem.Get());
    // Outside the check above, because the shortcut needs only the manager and is refreshed even
    // when this screen has no box system.
    UpdateRewardShortcutButton();
}

void LobbyMainUI::UpdateRewardShortcutButton() {
    // Without a manager there is no answer to apply, so the button keeps whatever visibility it
    // had.
    if (!_rewardShortcutButton || !_lobbyUIManager) return;
    _rewardShortcutButton->GetNode()->SetActive(_lobbyUIManager->ShouldShowRewardShortcutButton());
}

void LobbyMainUI::OnTreasureBoxStateChanged(const TreasureBoxStateChangedEventData& data) {
    // The event's stage is not compared with `_selectedStageID` here; its id goes along with the
    // new state. The shortcut is worked out again afterwards, whichever stage the event names.
    if (stageTreasureBoxSystem)
        stageTreasureBoxSystem->UpdateTreasureBoxState(data.StageID, data.BoxType, data.NewState);
    UpdateRewardShortcutButton();
}

// The only listener that claims: an open box claims every open box of its stage, also under the
// list screen; any other box is previewed here unless the list screen shows it.
void LobbyMainUI::OnTreasureBoxClicked(const TreasureBoxClickEventData& data) {
    if (data.State == ETreasureBoxState::Available) {
        ShowRewardClaimPopup(data.StageID);
        return;
    }
    // This has to stay below the claim branch: above it, an open list screen would swallow the
    // claim as well as the preview. With no UI manager the list counts as closed and the preview
    // goes ahead.
    auto ui = UIManager::Find();
    if (ui && ui->IsOpened<TreasureBoxListUI>()) return;
    if (_lobbyUIManager && _lobbyUIManager->GetRewardModule())
        _lobbyUIManager->GetRewardModule()->ShowRewardPreviewPopup(data);
}

void LobbyMainUI::ShowRewardClaimPopup(int32_t stageID) {
    auto ui = UIManager::Find();
    auto boxes = Managers::Find<TreasureBoxManager>();
    // Both managers are needed before anything is claimed, so boxes are not emptied when there is
    // no UI manager to show the result.
    if (!ui || !boxes) return;
    TreasureRewards granted;
    TreasureBoxManager::ChipList chips;
    TreasureBoxManager::EquipmentList equipment;
    // The claim itself fills the three lists. The popup below therefore only displays what was
    // granted, and closing or missing it changes nothing about the claim.
    if (!boxes->ClaimAllAvailableTreasureBoxReward(stageID, granted, chips, equipment)) return;
    if (granted.empty() && chips.empty() && equipment.empty()) return;
    // Show may give no popup. The refresh after it is not part of this condition, because the
    // boxes are claimed by then and must be redrawn either way.
    if (auto* popup = ui->Show<RewardClaimPopupUI>())
        popup->ShowAlreadyClaimedRewards(
            granted, chips, equipment,
            LocalizationManager::GetLocalizedText("LocalizationTables", "reward_obtained"),
            LocalizationManager::GetLocalizedText("LocalizationTables", "treasure_box_reward_desc"), {});
    UpdateTreasureBoxes();
}

void LobbyMainUI::CloseTreasureBoxPreviewPopup() {
    if (_lobbyUIManager) _lobbyUIManager->CloseTreasureBoxPreviewPopup();
}

void LobbyMainUI::OnRewardShortcutClicked() {
    AudioUtils::RequestPlaySFXUnscaled(std::string(kButtonClickSound), 1, 1);
    // Reported before the stage lookup, so the tutorial hears of the tap even when no stage has a
    // box to open and the method returns early.
    if (_isTutorialActive && _currentTutorialStep == ETutorialStep::Block2_InProgress)
        DispatchListButtonPressed(_rewardShortcutButton ? _rewardShortcutButton->GetNode() : nullptr);
    if (!_lobbyUIManager) return;
    const int32_t stage = _lobbyUIManager->GetStageWithAvailableRewards();
    // -1 means that no stage has rewards waiting, and the current selection stays as it is.
    if (stage == -1) return;
    const EStageType type = stage >= kEliteFrom ? EStageType::Elite : EStageType::Normal;
    // With Normal showing and stage 3005 returned, the type switches to Elite first and 3005 is
    // selected after it. Selecting last lets this stage be the final choice, whatever the switch
    // does to the selection.
    if (type != _currentStageType) SwitchStageType(type);
    SetSelectedStage(stage);
}

void LobbyMainUI::OnTreasureBoxListClicked() {
    AudioUtils::RequestPlaySFXUnscaled(std::string(kButtonClickSound), 1, 1);
    // Unlike the shortcut, this asks the tutorial manager for its current block instead of reading
    // the screen's own tutorial fields.
    if (_tutorialManager && _tutorialManager->IsTutorialActive() &&
        _tutorialManager->GetCurrentBlock() == kTutorialListBlock)
        DispatchListButtonPressed(_treasureBoxListButton ? _treasureBoxListButton->GetNode() : nullptr);
    // The task is started and not awaited, so the click handler does not wait for the list to
    // open.
    ShowTreasureBoxListUIAsync().Forget();
}

engine::Task<> LobbyMainUI::ShowTreasureBoxListUIAsync() {
    // The task works through its own local reference, so resetting the member while it is
    // suspended does not change the object it is using.
    if (engine::Ref<LobbyUIManager> lobby = _lobbyUIManager)
        co_await lobby->ShowTreasureBoxListUIAsync(_currentStageType, _selectedStageID);
}

}  // namespace cb
