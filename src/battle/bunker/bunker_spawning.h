// Short-lived looks of the bunker: a copy of a template at a place that removes itself after a
// while (a trap's explosion, the heal glow).
#pragma once
#include <string>

#include "engine/math/vec2.h"

namespace cb {

void SpawnForAWhile(const std::string& templatePath, engine::Vec2 position, float seconds);

}  // namespace cb

namespace engine {
class Node;
}

namespace cb {

// Shows a look afresh: switched off and on, its particles started again from the beginning.
void RestartLook(engine::Node* look);

}  // namespace cb
