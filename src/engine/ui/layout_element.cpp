/*
 * Registers LayoutElement as a component; its behaviour is inline in the header.
 */
#include "engine/ui/layout_element.h"

#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(LayoutElement);

}  // namespace engine
