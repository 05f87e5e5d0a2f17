/*
 * Registers BoxCollider as a component; its behaviour is in the header.
 */
#include "engine/physics/box_collider.h"

#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(BoxCollider);

}  // namespace engine
