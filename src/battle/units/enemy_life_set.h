// A set of enemy lives: pooled enemy objects come back as new enemies, so a unit that remembers
// whom it already hit (or marked, or counted) keeps each enemy together with the life it saw.
//
// The lives are kept in the order of the enemies' addresses, so that a question walks nothing. A
// new life of an object takes the place of the lives it had before, which can never be met again.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/object/ref.h"

namespace cb {

class EnemyLifeSet {
public:
    struct Life {
        const BaseEnemyController* key = nullptr;  // where the enemy was when the life was kept
        engine::Ref<BaseEnemyController> enemy;
        uint32_t version = 0;
    };

    bool Contains(const BaseEnemyController* enemy) const {
        if (!enemy) return false;
        auto [first, last] = LivesAt(enemy);
        return std::any_of(first, last, [enemy](const Life& life) { return IsLifeOf(life, enemy); });
    }
    // False when that life is in the set already.
    bool Insert(BaseEnemyController* enemy) {
        if (!enemy) return false;
        auto [first, last] = LivesAt(enemy);
        if (std::any_of(first, last, [enemy](const Life& life) { return IsLifeOf(life, enemy); }))
            return false;
        Life life{enemy, engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()};
        if (first == last) {
            _lives.insert(first, std::move(life));
        } else {
            *first = std::move(life);
            _lives.erase(first + 1, last);
        }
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
    static bool IsLifeOf(const Life& life, const BaseEnemyController* enemy) {
        return life.enemy.Get() == enemy && life.version == enemy->SpawnVersion();
    }
    // The lives kept at the enemy's address: this object's, and those of a destroyed one before it.
    using Lives = std::vector<Life>;
    std::pair<Lives::iterator, Lives::iterator> LivesAt(const BaseEnemyController* enemy);
    std::pair<Lives::const_iterator, Lives::const_iterator> LivesAt(const BaseEnemyController* enemy) const;
    struct ByAddress {
        bool operator()(const Life& life, const BaseEnemyController* enemy) const {
            return std::less<>()(life.key, enemy);
        }
        bool operator()(const BaseEnemyController* enemy, const Life& life) const {
            return std::less<>()(enemy, life.key);
        }
    };

    Lives _lives;
};

inline std::pair<EnemyLifeSet::Lives::iterator, EnemyLifeSet::Lives::iterator> EnemyLifeSet::LivesAt(
    const BaseEnemyController* enemy) {
    return std::equal_range(_lives.begin(), _lives.end(), enemy, ByAddress{});
}
inline std::pair<EnemyLifeSet::Lives::const_iterator, EnemyLifeSet::Lives::const_iterator>
EnemyLifeSet::LivesAt(const BaseEnemyController* enemy) const {
    return std::equal_range(_lives.begin(), _lives.end(), enemy, ByAddress{});
}

}  // namespace cb
