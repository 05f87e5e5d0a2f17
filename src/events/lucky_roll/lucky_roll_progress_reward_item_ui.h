// One step of the LuckyRoll track of rewards by spins, reading the LuckyRoll manager.
#pragma once
#include "engine/object/ref.h"
#include "events/kit/ticket_progress_track.h"

namespace cb {

class LuckyRollManager;

class LuckyRollProgressRewardItemUI : public TicketProgressRewardItemUI {
protected:
    std::optional<Standing> ReadStanding(int32_t rewardIndex) override;

private:
    engine::Ref<LuckyRollManager> _manager;
};

}  // namespace cb
