// Daily quests with their reset on server time and lifetime counters.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

// UNBUILT("DailyQuestManager"): declared for its look-ups; not created until its feature is built.
class DailyQuestManager : public BaseManager {};

}  // namespace cb
