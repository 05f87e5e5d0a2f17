/*
 * Ties the event's popups to the shared popup kit: the overrides here hand the base classes their
 * settings, their texts and the manager's shop, quest and pass objects. The package popup looks
 * the manager up on creation, the mission and pass popups in FindOwner, and the getters give null
 * while the manager or the object it owns is absent. A claim travels from a mission row through a
 * callback into the manager, whose signals are what the mission list is given to listen to. The
 * guide needs no manager and handles just its close button.
 */
#include "events/vuzivazizedodade/vuzivazizedodade_popups.h"

#include <algorithm>

#include "core/managers/managers.h"
#include "core/time/server_time_manager.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "engine/values/composite_format.h"
#include "events/schedule/event_schedule_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_ui.h"
#include "services/audio/audio_utils.h"
#include "ui/badges/red_dot_component.h"
#include "ui/framework/screen_registry.h"
#include "ui/framework/ui_manager.h"
#include "ui/framework/ui_text.h"
#include "ui/popups/reward_claim_popup_ui.h"
#include "ui/widgets/item_display_component.h"
#include "ui/widgets/top_currency_box_component.h"

namespace cb {

REGISTER_SCREEN(VuzivazizEdodadePackagePopup);
REGISTER_COMPONENT(VuzivazizEdodadeWaterPackageSlot, TICKET_PACKAGE_SLOT_OPTIONAL_PARTS);
REGISTER_SCREEN(VuzivazizEdodadeQuestUI, EVENT_QUEST_LIST_OPTIONAL_PARTS);
REGISTER_COMPONENT(VuzivazizEdodadeQuestItemUI, "_descText", "_progressSlider", "_rewardAmountText",
                   "_claimedBadge");
// The name stands where the other registrations pass their optional parts: a template may lack
// this button, which is why Init tests it for null.
REGISTER_SCREEN(EventWastelanRevivalTutorialPopup, "_closeButton");
REGISTER_SCREEN(VuzivazizEdodadePassPopupUI, EVENT_PASS_POPUP_OPTIONAL_PARTS);
REGISTER_COMPONENT(VuzivazizEdodadePassItemUI, EVENT_PASS_ITEM_OPTIONAL_PARTS);
REGISTER_COMPONENT(VuzivazizEdodadePassRewardItemUI, EVENT_PASS_REWARD_OPTIONAL_PARTS);

namespace {

constexpr int32_t kPackageNumberBase = 1000;  // package 1001 is the shop's first

}  // namespace

// ---------------------------------------------------------------- the water packages

void VuzivazizEdodadePackagePopup::OnCreate() {
    // While the base runs, _wrManager is not yet set, so Shop() would give null if called from
    // there.
    TicketPackagePopup::OnCreate();
    _wrManager = Managers::Find<VuzivazizEdodadeManager>();
}

const TicketPackagePopupSettings& VuzivazizEdodadePackagePopup::Settings() const {
    // Built on the first call and shared by all instances, so the returned reference stays valid
    // and nothing specific to one popup may go in here.
    static const TicketPackagePopupSettings settings = [] {
        TicketPackagePopupSettings s;
        s.titleKey = "event_wr_package_name";
        s.koreanFallbacks = true;
        s.ticketCurrency = VuzivazizEdodadeManager::WaterCurrencyType;
        s.adPlacementFormat = "wr_package_shop_{0}";
        s.stripCurrencies = {ECurrencyType::WasteLandCurrency_Water, ECurrencyType::Gem};
        s.slotNumberBase = kPackageNumberBase;
        return s;
    }();
    return settings;
}

TicketPackageShop* VuzivazizEdodadePackagePopup::Shop() const {
    return _wrManager ? _wrManager->PackageController() : nullptr;
}

// ---------------------------------------------------------------- a mission

namespace {

// The claim popup's line: the quest reward's text, else the event's name.
std::string QuestRewardLine() {
    std::string line = UIText::Get("wr_quest_reward");
    // A lookup that yields nothing or echoes the key counts as missing, so the raw key never
    // reaches the player.
    return line.empty() || line == "wr_quest_reward" ? UIText::Get("wr_event_title") : line;
}

}  // namespace

void VuzivazizEdodadeQuestItemUI::Setup(VuzivazizEdodadeManager* manager,
                                        const VuzivazizEdodadeQuestDataSO& data,
                                        const std::optional<WREventQuestProgress>& progress) {
    // The callback outlives this call, so it captures a Ref by value and tests it on each claim;
    // without a manager the claim returns false.
    engine::Ref<VuzivazizEdodadeManager> owner(manager);
    EventQuestBarItemUI::Setup([owner](int32_t id) { return owner && owner->ClaimQuest(id); }, data, progress,
                               ECurrencyType::WasteLandCurrency_Water, QuestRewardLine());
}

// A larger quest of the same condition may have raised the shared counter past this one's need.
void VuzivazizEdodadeQuestItemUI::RefreshProgress(const std::optional<WREventQuestProgress>& progress) {
    // Without progress the row shows 0 against its own requirement. The requirement is raised to
    // at least 1, so 0 becomes 1, while the count goes on uncapped: 30 against 20 is passed as 30.
    ShowProgress(progress ? progress->current : 0,
                 std::max(1, progress ? progress->required : RequiredValue()), progress);
}

// ---------------------------------------------------------------- the missions

bool VuzivazizEdodadeQuestUI::FindOwner() {
    _manager = Managers::Find<VuzivazizEdodadeManager>();
    // A manager whose event initialisation has not run to its end is refused, yet _manager stays
    // set, so the getters below can still reach it.
    return _manager && _manager->IsEventInitialized();
}

EventQuests* VuzivazizEdodadeQuestUI::Quests() const {
    // Fetched anew on each call because the manager may drop its controller and make another;
    // don't cache the pointer.
    return _manager ? _manager->QuestController() : nullptr;
}

std::string VuzivazizEdodadeQuestUI::TitleText() const { return UIText::Get("event_mission_title"); }

engine::Component* VuzivazizEdodadeQuestUI::SetupRow(engine::Node& node, const ShownQuest& quest) {
    auto* row = node.GetComponent<VuzivazizEdodadeQuestItemUI>();
    // A row node without the component is left untouched and null is returned.
    if (row) row->Setup(_manager.Get(), quest.row, quest.progress);
    return row;
}

// The manager passes on its controller's announcements, whichever controller the season has.
EventQuestListPopup::ProgressSignal* VuzivazizEdodadeQuestUI::ProgressChanged() const {
    return _manager ? &_manager->OnQuestProgressChanged : nullptr;
}

EventQuestListPopup::ClaimSignal* VuzivazizEdodadeQuestUI::Claimed() const {
    return _manager ? &_manager->OnQuestClaimed : nullptr;
}

// ---------------------------------------------------------------- the pass

EventPass* VuzivazizEdodadePassPopupUI::Pass() const { return _manager ? _manager->PassService() : nullptr; }

const EventPassPopupSettings& VuzivazizEdodadePassPopupUI::Settings() const {
    // The values are positional and must keep the order in which EventPassPopupSettings takes
    // them.
    static const EventPassPopupSettings settings{"wasteland_pass_name", false, false, false, ""};
    return settings;
}

bool VuzivazizEdodadePassPopupUI::FindOwner() {
    _manager = Managers::Find<VuzivazizEdodadeManager>();
    return _manager && _manager->IsEventInitialized();
}

std::string VuzivazizEdodadePassPopupUI::RemainingTimeText() const {
    auto calendar = Managers::Find<EventScheduleManager>();
    EventScheduleRef schedule =
        calendar ? calendar->GetActiveEventByType(EEventType::VuzivazizEdodade) : nullptr;
    // No calendar and no running event both end here, with an empty text.
    if (!schedule) return "";
    auto clock = Managers::Find<ServerTimeManager>();
    // Server time is preferred, so a wrongly set device clock doesn't shift the countdown; device
    // UTC serves when there is no time manager.
    const engine::DateTime now = clock ? clock->NowUnscaled() : engine::DateTime::SystemUtcNow();
    return VuzivazizEdodadeUI::FormatCountdown(engine::DateTime::FromUnixSeconds(schedule->endTimestamp) -
                                               now);
}

// ---------------------------------------------------------------- the guide

void EventWastelanRevivalTutorialPopup::OnCreate() {
    UIBase::OnCreate();
    uiPosition = eUIPosition::Popup;
}

void EventWastelanRevivalTutorialPopup::Opened(const UIParams& params) {
    UIBase::Opened(params);
    Init();
}

// Bound anew at each opening, so one listener stays.
void EventWastelanRevivalTutorialPopup::Init() {
    if (!_closeButton) return;
    // Clear drops every listener on the button, not just this popup's, so one added elsewhere is
    // lost at the next opening.
    _closeButton->onClick.Clear();
    _closeButton->OnClick(this, &EventWastelanRevivalTutorialPopup::OnClickCloseButton);
}

void EventWastelanRevivalTutorialPopup::OnClickCloseButton() {
    AudioUtils::PlayButtonClick(1);
    if (auto ui = UIManager::Find()) ui->Hide<EventWastelanRevivalTutorialPopup>();
}

}  // namespace cb
