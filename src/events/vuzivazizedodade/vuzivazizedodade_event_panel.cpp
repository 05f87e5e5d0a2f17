#include "events/vuzivazizedodade/vuzivazizedodade_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(VuzivazizEdodadeEventPanel);

}  // namespace cb
