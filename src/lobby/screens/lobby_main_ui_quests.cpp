// The lobby's entries to the beginner training and to the contents-continue track: each shows only
// while its feature has something left to give.
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "lobby/screens/lobby_main_ui.h"
#include "meta/quests/content_unlock_manager.h"
#include "meta/quests/continue/contents_continue_manager.h"
#include "meta/quests/training/newbie_training_manager.h"
#include "player/profile/player_data_manager.h"
#include "services/audio/audio_utils.h"
#include "ui/framework/screen_registry.h"

namespace cb {

// Keeps two lobby buttons in step with the player's progress through events rather than a refresh
// loop. The set-up binds the presses, subscribes to reward claims, training progress and the
// change of date, and then runs the state handler once by hand. The two update methods decide
// visibility from the managers as they stand at that moment and store no answer. The unsubscribe
// method has to mirror the set-up exactly, so an event added to one belongs in the other.
void LobbyMainUI::SetupQuestEntryButtons() {
    BindButton(_newbieTrainingButton, &LobbyMainUI::OnNewbieTrainingClicked);
    BindButton(_contentsContinueButton, &LobbyMainUI::OnContentsContinueClicked);
    EventManager::Subscribe<NewbieTrainingMilestoneEventData>(
        GameEventType::NewbieTrainingMilestoneClaimed, this, &LobbyMainUI::OnNewbieTrainingMilestoneClaimed);
    EventManager::Subscribe(GameEventType::NewbieTrainingProgressUpdated, this,
                            &LobbyMainUI::OnQuestEntryStateChanged);
    EventManager::Subscribe(GameEventType::DateChanged, this, &LobbyMainUI::OnQuestEntryStateChanged);
    EventManager::Subscribe<ContentsContinueClaimChangedEventData>(
        GameEventType::ContentsContinueClaimChanged, this, &LobbyMainUI::OnContentsContinueClaimChanged);
    // Events tell only of later changes, so the present state has to be applied once here.
    OnQuestEntryStateChanged();
}

// Each call names the same event type, payload and handler as its subscription. One left out would
// keep this screen listed as a receiver after it has gone.
void LobbyMainUI::UnsubscribeQuestEntryButtons() {
    EventManager::Unsubscribe<NewbieTrainingMilestoneEventData>(
        GameEventType::NewbieTrainingMilestoneClaimed, this, &LobbyMainUI::OnNewbieTrainingMilestoneClaimed);
    EventManager::Unsubscribe(GameEventType::NewbieTrainingProgressUpdated, this,
                              &LobbyMainUI::OnQuestEntryStateChanged);
    EventManager::Unsubscribe(GameEventType::DateChanged, this, &LobbyMainUI::OnQuestEntryStateChanged);
    EventManager::Unsubscribe<ContentsContinueClaimChangedEventData>(
        GameEventType::ContentsContinueClaimChanged, this, &LobbyMainUI::OnContentsContinueClaimChanged);
}

// Without the gate the training counts as closed.
void LobbyMainUI::UpdateNewbieTrainingButton() {
    // The layout may lack this button; then nothing is looked up.
    if (!_newbieTrainingButton) return;
    ContentUnlockManager* gate = FindContentGate();
    auto training = Managers::Find<NewbieTrainingManager>();
    // The gate, the unlock and the training manager must all be there, with a reward left and time
    // remaining. Either a full claim or the expiry is enough to hide the button.
    const bool shown = gate && gate->IsContentUnlocked(EContentType::Feature_NewbieTraining) && training &&
                       !training->IsAllRewardsClaimed() && !training->IsExpired();
    _newbieTrainingButton->GetNode()->SetActive(shown);
}

// Shown while a reward is left, and for a while after the last one: until the player is some
// levels past the last content. Without the track the button shows.
void LobbyMainUI::RefreshContentsContinueButtonVisible() {
    if (!_contentsContinueButton) return;
    auto track = Managers::Find<ContentsContinueManager>();
    auto player = Managers::Find<PlayerDataManager>();
    // Without player data the level counts as 0, which lies below any positive hide level and so
    // keeps the button showing.
    const int32_t level = player ? player->CurrentLevel : 0;
    // The level matters only once all rewards are claimed. With a hide level of 30, a player who
    // has claimed everything sees the button at 29 and loses it at 30; with one reward left it
    // still shows at 50.
    const bool shown = !track || !track->IsAllRewardsClaimed() || level < track->HideLevel();
    _contentsContinueButton->GetNode()->SetActive(shown);
}

// Opens the screen without asking the gate or the expiry again; the hidden button is what keeps a
// closed training out of reach here.
void LobbyMainUI::OnNewbieTrainingClicked() { ScreenRegistry::ShowByName("NewbieTrainingUI"); }

void LobbyMainUI::OnContentsContinueClicked() {
    AudioUtils::PlayButtonClick(1);
    auto track = Managers::Find<ContentsContinueManager>();
    // The mode is read at each press, so a changed one takes effect the next time. A missing track
    // opens the plain screen rather than the timeline.
    const bool timeline = track && track->UIMode == EContentsContinueUIMode::Timeline;
    ScreenRegistry::ShowByName(timeline ? "ContentsContinueTimelineUI" : "ContentsContinueUI");
}

}  // namespace cb
