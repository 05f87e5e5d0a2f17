// Enemies each seen once, for a walk that keeps an enemy at its first meeting only: a damage tick's
// casts meet an enemy by each of its colliders, and the tick's hits are told from those the attack
// remembers. The enemies are kept in a table probed from the hash of the enemy's address and sized
// for the walk, so that a question walks nothing; the walk keeps its own order, where sorting the
// meetings by enemy and back into order cost a tick more than its hits' lists.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cb {

class BaseEnemyController;

class EnemiesSeen {
public:
    // Room for `most` enemies in `slots`, which it empties; the table lives as long as `slots`.
    EnemiesSeen(std::vector<const BaseEnemyController*>& slots, size_t most) : _slots(slots) {
        size_t size = kFewestSlots;
        while (size < most * 2) size *= 2;
        _slots.assign(size, nullptr);
        _mask = size - 1;
    }

    // False when the enemy was seen already; at most `most` enemies.
    bool Insert(const BaseEnemyController* enemy) {
        size_t place = HomeOf(enemy);
        for (; _slots[place]; place = (place + 1) & _mask)
            if (_slots[place] == enemy) return false;
        _slots[place] = enemy;
        return true;
    }

private:
    static constexpr size_t kFewestSlots = 16;

    size_t HomeOf(const BaseEnemyController* enemy) const {
        const uint64_t hash = (reinterpret_cast<uintptr_t>(enemy) >> 4) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(hash ^ (hash >> 32)) & _mask;
    }

    std::vector<const BaseEnemyController*>& _slots;
    size_t _mask = 0;
};

}  // namespace cb
