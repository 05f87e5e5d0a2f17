// One step of the LuckyMinion track of rewards by tickets, reading the LuckyMinion manager.
#pragma once
#include "events/kit/event_page_parts.h"

namespace cb {

class LuckyMinionManager;

class LuckyMinionProgressRewardItemUI : public EventProgressRewardItemUI<LuckyMinionManager> {};

}  // namespace cb
