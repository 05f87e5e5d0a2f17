/*
 * Fills the event's mission list with its own rows and quest service, while the shared list and
 * row classes it derives from do the rest. FindOwner looks up the service, and SetupRow then
 * passes it to each row, which uses it to claim its quest. Every row carries the same title as the
 * popup.
 */
#include "events/curtain_call/screens/curtain_call_quest_ui.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_text.h"
#include "events/curtain_call/curtain_call_manager.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/widgets/item_display_component.h"

namespace cb {

REGISTER_SCREEN(CurtaincallQuestUI, EVENT_QUEST_LIST_OPTIONAL_PARTS);
REGISTER_COMPONENT(CurtaincallQuestItemUI, "_descText", "_rewardAmountText", "_progressSlider",
                   "_claimedBadge");

namespace {

constexpr const char* kTitleKey = "event_mission_title";

}  // namespace

void CurtaincallQuestItemUI::Setup(CurtainCallQuestService* questService, const CurtainCallQuestDataSO& quest,
                                   const std::optional<CurtainCallQuestProgress>& progress) {
    // The claim handler captures this Ref by copy and tests it when pressed, so a press with no
    // service behind it returns false and does not call through null.
    engine::Ref<CurtainCallQuestService> service(questService);
    EventQuestBarItemUI::Setup([service](int32_t id) { return service && service->ClaimQuest(id); }, quest,
                               progress, ECurrencyType::CurtainCallCurrency, UIText::Get(kTitleKey));
}

void CurtaincallQuestItemUI::RefreshProgress(const std::optional<CurtainCallQuestProgress>& progress) {
    // The required amount is kept at 1 or more: progress of 0 with a requirement of 0 is shown as
    // 0 of 1.
    ShowProgress(progress ? progress->current : 0, std::max(1, progress ? progress->required : 1), progress);
}

bool CurtaincallQuestUI::FindOwner() {
    auto manager = Managers::Find<CurtainCallManager>();
    // Assigned on every call, so a missing manager also clears a service found earlier, and Quests
    // then returns null.
    _questService = engine::Ref<CurtainCallQuestService>(manager ? manager->QuestService() : nullptr);
    return _questService.Get() != nullptr;
}

std::string CurtaincallQuestUI::TitleText() const { return UIText::Get(kTitleKey); }

bool CurtaincallQuestUI::Lists(const ShownQuest& quest) const {
    return quest.row.condition != EDailyQuestCondition::DrawGacha;
}

engine::Component* CurtaincallQuestUI::SetupRow(engine::Node& node, const ShownQuest& quest) {
    auto* row = node.GetComponent<CurtaincallQuestItemUI>();
    if (row) row->Setup(_questService.Get(), quest.row, quest.progress);
    // Null when the node has no CurtaincallQuestItemUI; in that case nothing has been set up.
    return row;
}

}  // namespace cb
