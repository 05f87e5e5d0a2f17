// The HalfAnniversary screens that need no rules of their own: the notable draws of every player
// (the live events' shared win list, fed by this manager), and the countdown shown inside the
// lobby's showcase of the event.
#pragma once
#include "engine/object/ref.h"
#include "engine/records/fields.h"
#include "engine/scene/component.h"
#include "events/kit/notable_wins_popup.h"
#include "events/schedule/event_panel.h"

namespace engine {
class TimeSpan;
class UiText;
}  // namespace engine

namespace cb {

class HalfAnniversaryManager;

class HalfAnniversaryRewardInfo : public NotableWinRow {};

class HalfAnniversaryRewardInfoListPopup : public EventNotableWinsPopup<HalfAnniversaryManager>,
                                           public IEventRelatedUI {};

class HalfAnniversaryShowcaseContent : public engine::Component {
public:
    engine::Ref<engine::UiText> _countdownText;
    FIELDS(_countdownText)

private:
    void Start() override;
    void OnDestroy() override;
    void ShowRemaining(engine::TimeSpan remain);

    engine::Ref<HalfAnniversaryManager> _manager;
};

}  // namespace cb
