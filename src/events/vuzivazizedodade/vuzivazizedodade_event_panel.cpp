/*
 * Holds the event's main screen as a page of the hub. `InitializeAsync` has to run first, since it
 * supplies the manager and the schedule row that `ShowAsync` uses. Both do their work before
 * returning and hand back a finished task.
 */
#include "events/vuzivazizedodade/vuzivazizedodade_event_panel.h"

#include "core/managers/managers.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"
#include "events/vuzivazizedodade/vuzivazizedodade_manager.h"
#include "events/vuzivazizedodade/vuzivazizedodade_ui.h"

namespace cb {

REGISTER_COMPONENT(VuzivazizEdodadeEventPanel, "_vuzivazizEdodadeUI");

engine::Task<> VuzivazizEdodadeEventPanel::InitializeAsync(EventScheduleRef schedule) {
    if (!_vuzivazizEdodadeManager) _vuzivazizEdodadeManager = Managers::Find<VuzivazizEdodadeManager>();
    SetSchedule(std::move(schedule));
    if (!_vuzivazizEdodadeUI)
        _vuzivazizEdodadeUI =
            engine::Ref<VuzivazizEdodadeUI>(GetNode()->GetComponentInChildren<VuzivazizEdodadeUI>(true));
    return engine::Task<>::Completed();
}

engine::Task<> VuzivazizEdodadeEventPanel::ShowAsync() {
    GetNode()->SetActive(true);
    if (Schedule() && _vuzivazizEdodadeManager)
        _vuzivazizEdodadeManager->PrepareQuestsForSeason(Schedule()->seasonNumber);
    // The flag keeps a repeated show from calling `Opened` again. On the first show the season is
    // prepared before that call.
    if (_vuzivazizEdodadeUI && !_isOpened) {
        _vuzivazizEdodadeUI->Opened({});
        _isOpened = true;
    }
    return engine::Task<>::Completed();
}

}  // namespace cb
