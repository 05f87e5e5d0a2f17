// One step of the LuckyRoll track of rewards by spins, reading the LuckyRoll manager.
#pragma once
#include "events/kit/event_page_parts.h"

namespace cb {

class LuckyRollManager;

class LuckyRollProgressRewardItemUI : public EventProgressRewardItemUI<LuckyRollManager> {};

}  // namespace cb
