// The CurtainCall page of the event hub, whose mini game blocks the hub's navigation while it
// runs. Only what the hub calls is declared so far.
#pragma once
#include "core/managers/unbuilt.h"
#include "engine/signals/signal.h"
#include "engine/values/enum_names.h"
#include "events/schedule/event_panel.h"

namespace cb {

CB_ENUM(CurtainCallGameMode, int32_t, Waiting = 0, OnGame = 1, Reward = 2, Bonus = 3)

class CurtainCallEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 100;
    EEventType EventType() const override { return EEventType::CurtainCall; }
    int32_t Priority() const override { return kPriority; }
    engine::Task<> InitializeAsync(EventScheduleRef schedule) {
        UNBUILT("CurtainCall event");
        SetSchedule(std::move(schedule));
        return engine::Task<>::Completed();
    }
    // The mini game's mode; Waiting while the page has no mini game.
    CurtainCallGameMode CurrentMode() const { return _mode; }
    engine::Signal<CurtainCallGameMode> OnMiniGameModeChanged;

protected:
    CurtainCallGameMode _mode = CurtainCallGameMode::Waiting;
};

}  // namespace cb
