// One step of the LuckyCapsule track of rewards by tickets, reading the LuckyCapsule manager.
#pragma once
#include "engine/object/ref.h"
#include "events/kit/ticket_progress_track.h"

namespace cb {

class LuckyCapsuleManager;

class LuckyCapsuleProgressRewardItemUI : public TicketProgressRewardItemUI {
protected:
    std::optional<Standing> ReadStanding(int32_t rewardIndex) override;

private:
    engine::Ref<LuckyCapsuleManager> _manager;
};

}  // namespace cb
