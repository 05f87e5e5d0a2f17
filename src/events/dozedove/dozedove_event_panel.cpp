#include "events/dozedove/dozedove_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(DozedoveEventPanel);

}  // namespace cb
