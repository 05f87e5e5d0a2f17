/*
 * Answers the card screens' questions about the current stage, adverts, open screens and the
 * tutorial by passing them to the managers and policies that know. It keeps no state: managers are
 * looked up on each call, and a missing one yields 0, false or no action, not an error. The advert
 * button uses three of these in order: the stage id feeds the advert-free test, and a positive
 * answer leads to the skipped-advert event.
 */
#include "battle/cardscreens/card_screen_links.h"

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "battle/mode/battle_modes.h"
#include "boot/scenes/scene_manager.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "shop/membership/membership_manager.h"
#include "tutorial/tutorial_manager.h"
#include "tutorial/tutorial_stage1_card_policy.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

// Yields 0 when there is no stage manager or it has no stage data.
int32_t CardScreenLinks::CurrentStageId() {
    engine::Ref<StageManager> stage = Managers::Find<StageManager>();
    return stage && stage->CurrentStageData ? stage->CurrentStageData->stageID : 0;
}

// Advert removal owned through membership counts everywhere. Otherwise the stage must be an Ark
// battle now and that mode's own removal must be active. Without a membership manager the answer
// is false, even in Ark.
bool CardScreenLinks::IsAdvertFree(int32_t stageId) {
    engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
    if (!membership) return false;
    if (membership->HasAdRemoval()) return true;
    return SceneManager::IsArkBattleNow(stageId) && BattleModes::Of(GameModeType::Ark).IsAdRemovalActive();
}

void CardScreenLinks::DispatchSkippedAdWatched() {
    AdWatchedEventData watched;
    // Marked successful although nothing was played, so listeners that check the result treat it
    // like a watched advert.
    watched.IsSuccessful = true;
    watched.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::AdWatched, watched);
}

bool CardScreenLinks::IsScreenOpen(std::string_view screenName) {
    engine::Ref<UIManager> ui = UIManager::Find();
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(screenName);
    // An unregistered name counts as not open, as does a missing UI manager.
    return ui && entry && ui->OpenScreen(entry->type) != nullptr;
}

bool CardScreenLinks::IsTutorialCardPolicyActive() { return TutorialStage1CardPolicy::IsActive(); }
bool CardScreenLinks::IsTutorialEpicChest() { return TutorialStage1CardPolicy::IsEpicChest(); }
bool CardScreenLinks::ShouldForceFirstChoice() { return TutorialStage1CardPolicy::ShouldForceFirstChoice(); }
bool CardScreenLinks::IsFirstChoiceCard(const CardDataSO* card) {
    return TutorialStage1CardPolicy::IsFirstChoiceCard(card);
}
engine::Task<> CardScreenLinks::ShowFirstCardSelectionTutorialAsync() {
    // Without a tutorial manager the task finishes at once, so a screen awaiting it is not held
    // up.
    if (auto tutorial = Managers::Find<TutorialManager>())
        co_await tutorial->ShowFirstCardSelectionTutorialAsync();
}
bool CardScreenLinks::IsTutorialRouletteChest() { return TutorialStage1CardPolicy::IsRouletteChest(); }
std::vector<const CardDataSO*> CardScreenLinks::TutorialRouletteCards() {
    return TutorialStage1CardPolicy::GetRouletteCards();
}

}  // namespace cb
