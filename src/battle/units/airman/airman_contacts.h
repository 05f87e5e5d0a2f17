// What the Gale's two pulling areas share: which collider carries an enemy, whether that enemy
// may still be acted on, the trigger circle they take their contacts from and the list of enemies
// inside it.
#pragma once
#include <algorithm>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/enemies/enemy_layer.h"
#include "battle/enemies/snake/snake_body.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"

namespace cb::airman_area {

inline bool Valid(const BaseEnemyController* enemy) {
    return enemy && enemy->IsAlive() && !enemy->IsBeingDestroyed() && enemy->GetNode()->ActiveInHierarchy();
}

inline bool IsSnakeSegment(const BaseEnemyController* enemy) {
    return dynamic_cast<const SnakeBody*>(enemy) != nullptr;
}

// An enemy that came into the area joins its list once; one that left leaves it.
inline void NoteEntered(std::vector<engine::Ref<BaseEnemyController>>& inside, BaseEnemyController* enemy) {
    if (std::none_of(inside.begin(), inside.end(),
                     [enemy](const engine::Ref<BaseEnemyController>& e) { return e.Get() == enemy; }))
        inside.emplace_back(enemy);
}
inline void NoteLeft(std::vector<engine::Ref<BaseEnemyController>>& inside,
                     const BaseEnemyController* enemy) {
    std::erase_if(inside, [enemy](const engine::Ref<BaseEnemyController>& e) { return e.Get() == enemy; });
}

// The area's own circle, found or added, as a trigger on the default layer.
inline engine::CircleCollider* TriggerCircle(engine::Node* node, engine::Ref<engine::CircleCollider>& held) {
    if (!held) {
        auto* circle = node->GetOrAddComponent<engine::CircleCollider>();
        held = engine::Ref<engine::CircleCollider>(circle);
    }
    held->SetTrigger(true);
    if (auto layer = engine::Physics::World().Layers().Define("Default")) node->SetLayer(*layer);
    return held.Get();
}

}  // namespace cb::airman_area
