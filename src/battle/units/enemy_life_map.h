// A map from enemy lives to what an attack keeps of each: pooled enemy objects come back as new
// enemies, so a unit that remembers whom it already hit (or marked, or counted, or when) keeps each
// enemy together with the life it saw. EnemyLifeSet is the map that keeps nothing more.
//
// The lives are kept in a table probed from the hash of the enemy's address, so that a question
// walks nothing and a new life moves no other (a missile's flight or a spinning hammer meets
// hundreds of enemies in a crowd), and the table keeps its room from use to use. A new life of an
// object takes the place of the life it had before, which can never be met again.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "battle/units/enemy_address_hash.h"
#include "engine/object/ref.h"

namespace cb {

template <typename Value>
class EnemyLifeMap {
public:
    struct Life {
        const BaseEnemyController* key = nullptr;  // where the enemy was when the life was kept
        engine::Ref<BaseEnemyController> enemy;
        uint32_t version = 0;
        [[no_unique_address]] Value value{};
    };

    bool Contains(const BaseEnemyController* enemy) const { return Find(enemy) != nullptr; }
    // What is kept of the enemy's current life, or none.
    const Value* Find(const BaseEnemyController* enemy) const {
        if (!enemy || _count == 0) return nullptr;
        const Life& held = _slots[PlaceOf(enemy)];
        return held.key == enemy && IsLifeOf(held, enemy) ? &held.value : nullptr;
    }
    Value* Find(const BaseEnemyController* enemy) {
        return const_cast<Value*>(std::as_const(*this).Find(enemy));
    }
    // False when that life is in the map already.
    bool Insert(BaseEnemyController* enemy) {
        if (!enemy) return false;
        bool taken = false;
        Take(enemy, taken);
        return taken;
    }
    // What is kept of the enemy's current life, a new value when there was none. The enemy is one.
    Value& operator[](BaseEnemyController* enemy) {
        bool taken = false;
        return Take(enemy, taken).value;
    }
    // Drops the lives that are over (the enemy gone, dead, or back as someone else), and those whose
    // kept value `drop` answers true for.
    template <typename Drop>
    void RemoveEndedOr(Drop drop) {
        // A life that an erase moves into the place looked at is looked at next; an erase moves
        // none from a place not yet looked at to one before it.
        for (size_t place = 0; place < _slots.size();) {
            const Life& life = _slots[place];
            if (life.key && (Ended(life) || drop(life.value)))
                EraseAt(place);
            else
                ++place;
        }
    }
    void RemoveEnded() {
        RemoveEndedOr([](const Value&) { return false; });
    }
    void Clear() {
        if (_count == 0) return;
        for (Life& slot : _slots) slot = Life{};
        _count = 0;
    }
    size_t Size() const { return _count; }
    bool Empty() const { return _count == 0; }
    // Room for this many more lives taken without growing on the way: a caller that knows how many
    // it may take (a burning area, its overlaps) grows the table once rather than a step at a time.
    void Reserve(size_t takes) {
        if (takes == 0) return;
        size_t slots = std::max(kFewestSlots, _slots.size());
        while ((_count + takes) * 2 > slots) slots *= 2;
        if (slots > _slots.size()) Rehash(slots);
    }

private:
    static constexpr size_t kFewestSlots = 16;

    // The enemy's current life, kept anew (taken) when it was not there. Inlined, so that the set's
    // insert, on the missiles' and lasers' way through a crowd, stays one step.
    [[gnu::always_inline]] Life& Take(BaseEnemyController* enemy, bool& taken) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Life& held = _slots[PlaceOf(enemy)];
        if (held.key == enemy && IsLifeOf(held, enemy)) return held;
        if (held.key != enemy) ++_count;
        held = Life{enemy, engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()};
        taken = true;
        return held;
    }
    static bool IsLifeOf(const Life& life, const BaseEnemyController* enemy) {
        return life.enemy.Get() == enemy && life.version == enemy->SpawnVersion();
    }
    static bool Ended(const Life& life) {
        const BaseEnemyController* enemy = life.enemy.Get();
        return !enemy || !enemy->IsAlive() || enemy->SpawnVersion() != life.version;
    }
    size_t HomeOf(const BaseEnemyController* key) const {
        return EnemyAddressHash(key) & (_slots.size() - 1);
    }
    // The place of the key's life, or the empty place where it would go.
    size_t PlaceOf(const BaseEnemyController* key) const {
        size_t place = HomeOf(key);
        while (_slots[place].key && _slots[place].key != key) place = (place + 1) & (_slots.size() - 1);
        return place;
    }
    // Empties the place and moves back the lives after it that probed past it, so that every life
    // stays reachable from its home.
    void EraseAt(size_t hole) {
        const size_t mask = _slots.size() - 1;
        for (size_t next = (hole + 1) & mask; _slots[next].key; next = (next + 1) & mask) {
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
    void Grow() { Rehash(std::max(kFewestSlots, _slots.size() * 2)); }
    void Rehash(size_t slots) {
        std::vector<Life> old = std::exchange(_slots, std::vector<Life>(slots));
        for (Life& life : old)
            if (life.key) _slots[PlaceOf(life.key)] = std::move(life);
    }

    std::vector<Life> _slots;  // a power of two of them, at most half full
    size_t _count = 0;
};

}  // namespace cb
