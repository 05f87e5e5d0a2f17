#include "events/lucky_minion/lucky_minion_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(LuckyMinionEventPanel);

}  // namespace cb
