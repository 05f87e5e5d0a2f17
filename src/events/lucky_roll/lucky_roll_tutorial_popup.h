// How the LuckyRoll event works, opened on the first visit of each season and by the page's guide
// button; it leads to the wheel's odds.
#pragma once
#include "events/kit/event_page_parts.h"

namespace cb {

class EventLuckyRollTutorialPopup : public EventTutorialPopupBase {
protected:
    // The odds of the edition the page switched the manager to: one source serves both.
    EventRewardProbabilitySource ProbabilitySource() const override {
        return EventRewardProbabilitySource::LuckyRollRoulette;
    }
};

// The second edition's, with its own layout.
class EventLuckyRoll2TutorialPopup : public EventLuckyRollTutorialPopup {};

}  // namespace cb
