#include "events/burger_pyramid/burger_pyramid_event_panel.h"

#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(BurgerPyramidEventPanel);

}  // namespace cb
