/*
 * Registers the mask; UiRenderer does the clipping, by the node's rectangle.
 */
#include "engine/ui/ui_mask.h"

#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(UiMask);

}  // namespace engine
