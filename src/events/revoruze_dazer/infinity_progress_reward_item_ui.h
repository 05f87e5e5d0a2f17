// A progress reward step of the RevoruzeDazer event, as a widget only: no screen places it and no
// table fills it. It is the ticket events' step, measured against a ticket count of zero: a step that
// needs no tickets stands available, every other one unavailable, and none is ever claimed.
#pragma once
#include <climits>
#include <optional>

#include "events/kit/ticket_progress_track.h"

namespace cb {

class InfinityProgressRewardItemUI : public TicketProgressRewardItemUI {
protected:
    // A step below zero tickets reads full; every other step empty.
    std::optional<Standing> ReadStanding(int32_t) override {
        return Standing{0, false, RequiredTickets() < 0 ? RequiredTickets() : INT32_MAX};
    }
};

}  // namespace cb
