#include "events/lucky_capsule/lucky_capsule_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(LuckyCapsuleEventPanel);

}  // namespace cb
