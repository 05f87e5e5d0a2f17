/*
 * Registers CircleCollider as a component; its behaviour is in the header.
 */
#include "engine/physics/circle_collider.h"

#include "engine/templates/component_registry.h"

namespace engine {

REGISTER_COMPONENT(CircleCollider);

}  // namespace engine
