// The golden-Dozedove page of the event hub: a holder of the event's screen, which it opens when
// the hub shows the page and closes when the hub hides it, never twice in a row.
#pragma once
#include <cstdint>

#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "events/schedule/event_panel.h"

namespace engine {
class Button;
}  // namespace engine

namespace cb {

class EventDozedoveManager;
class EventDozedoveUI;

class DozedoveEventPanel : public EventPanelBase {
public:
    static constexpr int32_t kPriority = 80;

    engine::Ref<EventDozedoveUI> _eventDozedoveUI;
    engine::Ref<engine::Button> _closeButton;
    bool _hideCloseButtonInPanel = true;
    FIELDS(_eventDozedoveUI, _closeButton, _hideCloseButtonInPanel)

    EEventType EventType() const override { return EEventType::FindGoldenDozedove; }
    int32_t Priority() const override { return kPriority; }
    // Takes the row and finds the screen, leaving the page hidden; repeatable.
    engine::Task<> InitializeAsync(EventScheduleRef schedule);
    engine::Task<> ShowAsync() override;
    void Hide() override;
    void HideCloseButton();

private:
    engine::Ref<EventDozedoveManager> _eventDozedoveManager;
    bool _isOpened = false;
};

}  // namespace cb
