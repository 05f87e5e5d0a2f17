/*
 * Hosts the event's screen in a hub page: InitializeAsync gathers manager, schedule and screen,
 * then ShowAsync and Hide pair the screen's Opened with Closed through _isOpened. The work is done
 * before each task is returned.
 */
#include "events/dozedove/dozedove_event_panel.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "engine/ui/button.h"
#include "events/dozedove/event_dozedove_manager.h"
#include "events/dozedove/event_dozedove_ui.h"

namespace cb {

REGISTER_COMPONENT(DozedoveEventPanel, "_eventDozedoveUI", "_closeButton", "_hideCloseButtonInPanel");

engine::Task<> DozedoveEventPanel::InitializeAsync(EventScheduleRef schedule) {
    // Only a missing manager is looked up, so a repeated call can fill what an earlier one did not
    // find.
    if (!_eventDozedoveManager) _eventDozedoveManager = Managers::Find<EventDozedoveManager>();
    SetSchedule(std::move(schedule));
    if (!_eventDozedoveUI)
        _eventDozedoveUI =
            engine::Ref<EventDozedoveUI>(GetNode()->GetComponentInChildren<EventDozedoveUI>(true));
    if (_hideCloseButtonInPanel) HideCloseButton();
    return engine::Task<>::Completed();
}

engine::Task<> DozedoveEventPanel::ShowAsync() {
    GetNode()->SetActive(true);
    // The end time reaches the manager before Opened runs, so the screen can rely on it while
    // opening.
    if (Schedule() && _eventDozedoveManager)
        _eventDozedoveManager->SetDozedoveEventEndTime(Schedule()->endTimestamp);
    if (_eventDozedoveUI && !_isOpened) {
        _eventDozedoveUI->Opened({});
        _isOpened = true;
    }
    return engine::Task<>::Completed();
}

void DozedoveEventPanel::Hide() {
    // The screen is closed while the page is still active; hiding a page never shown just
    // deactivates it.
    if (_eventDozedoveUI && _isOpened) {
        _eventDozedoveUI->Closed({});
        _isOpened = false;
    }
    GetNode()->SetActive(false);
}

void DozedoveEventPanel::HideCloseButton() {
    if (_closeButton) _closeButton->GetNode()->SetActive(false);
}

}  // namespace cb
