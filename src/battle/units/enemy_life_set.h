// A set of enemy lives: pooled enemy objects come back as new enemies, so a unit that remembers
// whom it already hit (or marked, or counted) keeps each enemy together with the life it saw.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/object/ref.h"

namespace cb {

class EnemyLifeSet {
public:
    struct Life {
        engine::Ref<BaseEnemyController> enemy;
        uint32_t version = 0;
    };

    bool Contains(const BaseEnemyController* enemy) const {
        return enemy && std::any_of(_lives.begin(), _lives.end(), [enemy](const Life& life) {
                   return life.enemy.Get() == enemy && life.version == enemy->SpawnVersion();
               });
    }
    // False when that life is in the set already.
    bool Insert(BaseEnemyController* enemy) {
        if (!enemy || Contains(enemy)) return false;
        _lives.push_back({engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()});
        return true;
    }
    // Drops the lives that are over: the enemy gone, dead, or back as someone else.
    void RemoveEnded() {
        std::erase_if(_lives, [](const Life& life) {
            const BaseEnemyController* enemy = life.enemy.Get();
            return !enemy || !enemy->IsAlive() || enemy->SpawnVersion() != life.version;
        });
    }
    void Clear() { _lives.clear(); }
    size_t Size() const { return _lives.size(); }
    bool Empty() const { return _lives.empty(); }

private:
    std::vector<Life> _lives;
};

}  // namespace cb
