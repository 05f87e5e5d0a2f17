// The guide quest chain that leads a new player from one content to the next.
#pragma once
#include "core/managers/base_manager.h"

namespace cb {

// UNBUILT("GuideQuestManager"): declared for its look-ups; not created until its feature is built.
class GuideQuestManager : public BaseManager {};

}  // namespace cb
