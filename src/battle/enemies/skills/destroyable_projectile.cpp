/*
 * Finds a node's destroyable shot by casting its components in order; the first match wins, and a
 * null node gives null.
 */
#include "battle/enemies/skills/destroyable_projectile.h"

#include "engine/scene/node.h"

namespace cb {

IDestroyableProjectile* IDestroyableProjectile::Of(engine::Node* node) {
    if (!node) return nullptr;
    for (engine::Component* component : node->Components())
        if (auto* shot = dynamic_cast<IDestroyableProjectile*>(component)) return shot;
    return nullptr;
}

}  // namespace cb
