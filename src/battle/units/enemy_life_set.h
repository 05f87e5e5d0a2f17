// A set of enemy lives: pooled enemy objects come back as new enemies, so a unit that remembers
// whom it already hit (or marked, or counted) keeps each enemy together with the life it saw.
//
// The lives are kept in a table probed from the hash of the enemy's address, so that a question
// walks nothing and a new life moves no other (a missile's flight through a crowd meets a thousand
// enemies). A new life of an object takes the place of the life it had before, which can never be
// met again. A clear writes no place: each life carries the stamp of the clears before it, and a
// place whose stamp is older is empty (the burning ground clears its table every tick and a missile
// at each spawn, a table grown for the largest crowd that it met).
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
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
        uint32_t clears = 0;  // the set's clears when the life was kept; fills the padding
    };

    bool Contains(const BaseEnemyController* enemy) const {
        if (!enemy || _count == 0) return false;
        const Life& held = _slots[PlaceOf(enemy)];
        return InUse(held) && held.key == enemy && IsLifeOf(held, enemy);
    }
    // False when that life is in the set already.
    bool Insert(BaseEnemyController* enemy) {
        if (!enemy) return false;
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Life& held = _slots[PlaceOf(enemy)];
        const bool sameObject = InUse(held) && held.key == enemy;
        if (sameObject && IsLifeOf(held, enemy)) return false;
        if (!sameObject) ++_count;
        held = Life{enemy, engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion(), _clears};
        return true;
    }
    // Drops the lives that are over: the enemy gone, dead, or back as someone else.
    void RemoveEnded() {
        // A life that an erase moves into the place looked at is looked at next; an erase moves
        // none from a place not yet looked at to one before it.
        for (size_t place = 0; place < _slots.size();) {
            if (InUse(_slots[place]) && Ended(_slots[place]))
                EraseAt(place);
            else
                ++place;
        }
    }
    void Clear() {
        if (_count == 0) return;
        _count = 0;
        if (++_clears != 0) return;
        // The stamps came round: a life kept four billion clears ago would read as kept now.
        for (Life& slot : _slots) slot = Life{};
        _clears = 1;
    }
    size_t Size() const { return _count; }
    bool Empty() const { return _count == 0; }

private:
    static constexpr size_t kFewestSlots = 16;

    bool InUse(const Life& life) const { return life.key && life.clears == _clears; }
    static bool IsLifeOf(const Life& life, const BaseEnemyController* enemy) {
        return life.enemy.Get() == enemy && life.version == enemy->SpawnVersion();
    }
    static bool Ended(const Life& life) {
        const BaseEnemyController* enemy = life.enemy.Get();
        return !enemy || !enemy->IsAlive() || enemy->SpawnVersion() != life.version;
    }
    size_t HomeOf(const BaseEnemyController* key) const {
        const uint64_t hash = (reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(hash ^ (hash >> 32)) & (_slots.size() - 1);
    }
    // The place of the key's life, or the empty place where it would go.
    size_t PlaceOf(const BaseEnemyController* key) const {
        size_t place = HomeOf(key);
        while (InUse(_slots[place]) && _slots[place].key != key) place = (place + 1) & (_slots.size() - 1);
        return place;
    }
    // Empties the place and moves back the lives after it that probed past it, so that every life
    // stays reachable from its home.
    void EraseAt(size_t hole) {
        const size_t mask = _slots.size() - 1;
        for (size_t next = (hole + 1) & mask; InUse(_slots[next]); next = (next + 1) & mask) {
            const size_t home = HomeOf(_slots[next].key);
            // The life at `next` may fill the hole unless its home lies after the hole, up to it.
            const bool homeAfterHole = ((next - home) & mask) < ((next - hole) & mask);
            if (homeAfterHole) continue;
            _slots[hole] = std::move(_slots[next]);
            hole = next;
        }
        _slots[hole] = Life{};
        --_count;
    }
    void Grow() {
        const size_t slots = std::max(kFewestSlots, _slots.size() * 2);
        std::vector<Life> old = std::exchange(_slots, std::vector<Life>(slots));
        for (Life& life : old)
            if (InUse(life)) _slots[PlaceOf(life.key)] = std::move(life);
    }

    std::vector<Life> _slots;  // a power of two of them, at most half full
    size_t _count = 0;
    uint32_t _clears = 1;  // a new place's stamp of none reads as empty
};

}  // namespace cb
