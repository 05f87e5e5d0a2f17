#include "events/curtain_call/curtain_call_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(CurtainCallEventPanel);

}  // namespace cb
