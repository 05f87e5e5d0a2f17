/*
 * Keeps the node's local scale as it stands at Awake for CreationScale to return, and looks the
 * sprite renderer up on each call.
 */
#include "battle/enemies/snake/snake_segment.h"

#include "engine/render/sprite_renderer.h"
#include "engine/scene/node.h"
#include "engine/templates/component_registry.h"

namespace cb {

REGISTER_COMPONENT(SnakeSegment);

void SnakeSegment::Awake() { _creationScale = GetNode()->LocalScale(); }

engine::SpriteRenderer* SnakeSegment::Sprite() const {
    return GetNode()->GetComponent<engine::SpriteRenderer>();
}

}  // namespace cb
