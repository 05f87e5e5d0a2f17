#include "battle/cardscreens/card_screen_links.h"

#include "battle/flow/stage/stage_manager.h"
#include "battle/flow/tables/stage_rows.h"
#include "core/events/event_manager.h"
#include "core/events/event_payloads.h"
#include "core/managers/managers.h"
#include "core/managers/unbuilt.h"
#include "modes/ark/ark_manager.h"
#include "shop/membership/membership_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"

namespace cb {

int32_t CardScreenLinks::CurrentStageId() {
    engine::Ref<StageManager> stage = Managers::Find<StageManager>();
    return stage && stage->CurrentStageData ? stage->CurrentStageData->stageID : 0;
}

bool CardScreenLinks::IsAdvertFree(int32_t stageId) {
    engine::Ref<MembershipManager> membership = Managers::Find<MembershipManager>();
    if (!membership) return false;
    if (membership->HasAdRemoval()) return true;
    engine::Ref<ArkManager> ark = Managers::Find<ArkManager>();
    return ArkManager::IsArkStageID(stageId) && ark && ark->IsArkAdRemovalActive();
}

void CardScreenLinks::DispatchSkippedAdWatched() {
    AdWatchedEventData watched;
    watched.IsSuccessful = true;
    watched.UpdateTimestamp();
    EventManager::Dispatch(GameEventType::AdWatched, watched);
}

bool CardScreenLinks::IsScreenOpen(std::string_view screenName) {
    engine::Ref<UIManager> ui = UIManager::Find();
    const ScreenRegistry::Entry* entry = ScreenRegistry::FindByName(screenName);
    return ui && entry && ui->OpenScreen(entry->type) != nullptr;
}

bool CardScreenLinks::IsTutorialCardPolicyActive() {
    UNBUILT("tutorial");
    return false;
}
bool CardScreenLinks::IsTutorialEpicChest() {
    UNBUILT("tutorial");
    return false;
}
bool CardScreenLinks::ShouldForceFirstChoice() {
    UNBUILT("tutorial");
    return false;
}
bool CardScreenLinks::IsFirstChoiceCard(const CardDataSO*) {
    UNBUILT("tutorial");
    return false;
}
engine::Task<> CardScreenLinks::ShowFirstCardSelectionTutorialAsync() {
    UNBUILT("tutorial");
    co_return;
}
bool CardScreenLinks::IsTutorialRouletteChest() {
    UNBUILT("tutorial");
    return false;
}
std::vector<const CardDataSO*> CardScreenLinks::TutorialRouletteCards() {
    UNBUILT("tutorial");
    return {};
}

}  // namespace cb
