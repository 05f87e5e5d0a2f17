#include "events/lucky_roll/lucky_roll_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(LuckyRollEventPanel);
REGISTER_COMPONENT(LuckyRoll2EventPanel);

}  // namespace cb
