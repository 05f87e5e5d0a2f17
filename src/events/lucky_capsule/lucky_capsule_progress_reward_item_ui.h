// One step of the LuckyCapsule track of rewards by tickets, reading the LuckyCapsule manager.
#pragma once
#include "events/kit/event_page_parts.h"

namespace cb {

class LuckyCapsuleManager;

class LuckyCapsuleProgressRewardItemUI : public EventProgressRewardItemUI<LuckyCapsuleManager> {};

}  // namespace cb
