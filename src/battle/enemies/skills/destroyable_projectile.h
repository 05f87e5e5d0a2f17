// Player shots that an enemy may destroy (the hero's bullet, shells and missiles of other units).
#pragma once

namespace engine {
class Node;
}

namespace cb {

class IDestroyableProjectile {
public:
    virtual ~IDestroyableProjectile() = default;
    virtual engine::Node* ProjectileNode() const = 0;
    virtual bool CanBeDestroyed() const = 0;
    // Ends the shot at once, as if it had expired.
    virtual void DestroyByEnemy() = 0;
    // The destroyable shot among a node's components, or none.
    static IDestroyableProjectile* Of(engine::Node* node);
};

}  // namespace cb
