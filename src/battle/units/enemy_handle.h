// An enemy as a unit's attack holds on to it across frames: the pooled object with the life it
// had when it was taken. Once the object is gone or spawned again as another enemy, the handle
// answers none; hit sets and target lists keyed by it never mistake a new enemy for an old one.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/object/ref.h"

namespace cb {

struct EnemyHandle {
    engine::Ref<BaseEnemyController> ref;
    uint32_t version = 0;

    EnemyHandle() = default;
    explicit EnemyHandle(BaseEnemyController* enemy)
        : ref(enemy), version(enemy ? enemy->SpawnVersion() : 0) {}

    // The same life of the enemy, whether alive or not; none once the object was reused or is gone.
    BaseEnemyController* Get() const {
        BaseEnemyController* enemy = ref.Get();
        return enemy && enemy->SpawnVersion() == version ? enemy : nullptr;
    }
    // The enemy while that life lasts.
    BaseEnemyController* Alive() const {
        BaseEnemyController* enemy = Get();
        return enemy && enemy->IsAlive() ? enemy : nullptr;
    }
    // A key for ordered sets and maps: the object and its life.
    std::pair<const void*, uint32_t> Key() const { return {ref.Get(), version}; }
    bool Is(const BaseEnemyController* enemy) const {
        return enemy && ref.Get() == enemy && enemy->SpawnVersion() == version;
    }
};

// Whether a list of enemies kept with the lives they had when taken, (handle, spawn version) pairs,
// holds this enemy in its present life: an attack's "struck already".
template <class Pairs>
bool HoldsInThisLife(const Pairs& kept, const BaseEnemyController* enemy) {
    return std::any_of(kept.begin(), kept.end(), [enemy](const auto& e) {
        return e.first.Get() == enemy && e.second == enemy->SpawnVersion();
    });
}

}  // namespace cb
