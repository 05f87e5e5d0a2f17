// A map from enemy lives (an enemy's address with its spawn version, EnemyHandle::Key) to what an
// attack keeps of each: pooled enemy objects come back as new enemies, and each life has an entry
// of its own.
//
// The entries are kept in a table probed from the hash of the enemy's address (as EnemyLifeSet's),
// which a pooled attack keeps from use to use: the enemies that walk into a lightning field or
// under a spinning hammer, hundreds of them in a crowd, take no room of their own as a tree's node
// each did, and a new one moves no other.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/units/enemy_address_hash.h"

namespace cb {

template <typename Value>
class EnemyLifeMap {
public:
    using Key = std::pair<const void*, uint32_t>;

    Value* Find(Key key) {
        if (_count == 0) return nullptr;
        Slot& slot = _slots[PlaceOf(key)];
        return slot.used ? &slot.value : nullptr;
    }
    // The entry of that life, made with a default value when there was none.
    Value& operator[](Key key) {
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Slot& slot = _slots[PlaceOf(key)];
        if (!slot.used) {
            slot = Slot{key, Value{}, true};
            ++_count;
        }
        return slot.value;
    }
    template <typename Ended>
    void EraseIf(Ended ended) {
        // An entry that an erase moves into the place looked at is looked at next; an erase moves
        // none from a place not yet looked at to one before it.
        for (size_t place = 0; place < _slots.size();) {
            if (_slots[place].used && ended(_slots[place].value))
                EraseAt(place);
            else
                ++place;
        }
    }
    void Clear() {
        if (_count == 0) return;
        for (Slot& slot : _slots) slot = Slot{};
        _count = 0;
    }
    size_t Size() const { return _count; }

private:
    static constexpr size_t kFewestSlots = 16;

    struct Slot {
        Key key{};
        Value value{};
        bool used = false;
    };

    size_t HomeOf(Key key) const {
        return EnemyAddressHash(static_cast<const BaseEnemyController*>(key.first)) & (_slots.size() - 1);
    }
    // The place of the key's entry, or the empty place where it would go.
    size_t PlaceOf(Key key) const {
        size_t place = HomeOf(key);
        while (_slots[place].used && _slots[place].key != key) place = (place + 1) & (_slots.size() - 1);
        return place;
    }
    // Empties the place and moves back the entries after it that probed past it, so that every
    // entry stays reachable from its home.
    void EraseAt(size_t hole) {
        const size_t mask = _slots.size() - 1;
        for (size_t next = (hole + 1) & mask; _slots[next].used; next = (next + 1) & mask) {
            const size_t home = HomeOf(_slots[next].key);
            const bool homeAfterHole = ((next - home) & mask) < ((next - hole) & mask);
            if (homeAfterHole) continue;
            _slots[hole] = std::move(_slots[next]);
            hole = next;
        }
        _slots[hole] = Slot{};
        --_count;
    }
    void Grow() {
        const size_t slots = std::max(kFewestSlots, _slots.size() * 2);
        std::vector<Slot> old = std::exchange(_slots, std::vector<Slot>(slots));
        for (Slot& slot : old)
            if (slot.used) _slots[PlaceOf(slot.key)] = std::move(slot);
    }

    std::vector<Slot> _slots;  // a power of two of them, at most half full
    size_t _count = 0;
};

}  // namespace cb
