// PROBE (never for main): each set picks the sorted list or the table at its making by a coin of its own; ticks summed by side.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "battle/enemies/base_enemy_controller.h"
#include "engine/object/ref.h"

namespace cb {
inline uint64_t gProbeLifeTicks[2] = {0, 0}, gProbeLifeCount[2] = {0, 0};
inline uint64_t gProbeLifeCoin = 0x9E3779B97F4A7C15ull;
class OldLifeSet {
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

inline std::pair<OldLifeSet::Lives::iterator, OldLifeSet::Lives::iterator> OldLifeSet::LivesAt(
    const BaseEnemyController* enemy) {
    return std::equal_range(_lives.begin(), _lives.end(), enemy, ByAddress{});
}
inline std::pair<OldLifeSet::Lives::const_iterator, OldLifeSet::Lives::const_iterator>
OldLifeSet::LivesAt(const BaseEnemyController* enemy) const {
    return std::equal_range(_lives.begin(), _lives.end(), enemy, ByAddress{});
}

class NewLifeSet {
public:
    struct Life {
        const BaseEnemyController* key = nullptr;  // where the enemy was when the life was kept
        engine::Ref<BaseEnemyController> enemy;
        uint32_t version = 0;
    };

    bool Contains(const BaseEnemyController* enemy) const {
        if (!enemy || _count == 0) return false;
        const Life& held = _slots[PlaceOf(enemy)];
        return held.key == enemy && IsLifeOf(held, enemy);
    }
    // False when that life is in the set already.
    bool Insert(BaseEnemyController* enemy) {
        if (!enemy) return false;
        if ((_count + 1) * 2 > _slots.size()) Grow();
        Life& held = _slots[PlaceOf(enemy)];
        if (held.key == enemy && IsLifeOf(held, enemy)) return false;
        if (held.key != enemy) ++_count;
        held = Life{enemy, engine::Ref<BaseEnemyController>(enemy), enemy->SpawnVersion()};
        return true;
    }
    // Drops the lives that are over: the enemy gone, dead, or back as someone else.
    void RemoveEnded() {
        // A life that an erase moves into the place looked at is looked at next; an erase moves
        // none from a place not yet looked at to one before it.
        for (size_t place = 0; place < _slots.size();) {
            if (_slots[place].key && Ended(_slots[place]))
                EraseAt(place);
            else
                ++place;
        }
    }
    void Clear() {
        if (_count == 0) return;
        for (Life& slot : _slots) slot = Life{};
        _count = 0;
    }
    size_t Size() const { return _count; }
    bool Empty() const { return _count == 0; }

private:
    static constexpr size_t kFewestSlots = 16;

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
    void Grow() {
        const size_t slots = std::max(kFewestSlots, _slots.size() * 2);
        std::vector<Life> old = std::exchange(_slots, std::vector<Life>(slots));
        for (Life& life : old)
            if (life.key) _slots[PlaceOf(life.key)] = std::move(life);
    }

    std::vector<Life> _slots;  // a power of two of them, at most half full
    size_t _count = 0;
};

class EnemyLifeSet {
public:
    EnemyLifeSet() {
        gProbeLifeCoin ^= gProbeLifeCoin << 13; gProbeLifeCoin ^= gProbeLifeCoin >> 7; gProbeLifeCoin ^= gProbeLifeCoin << 17;
        _new = (((gProbeLifeCoin >> 32) & 1) ^ (std::getenv("PROBE_SWAP") ? 1 : 0)) != 0;
    }
    bool Contains(const BaseEnemyController* enemy) const { return Timed([&] { return _new ? _n.Contains(enemy) : _o.Contains(enemy); }); }
    bool Insert(BaseEnemyController* enemy) { return Timed([&] { return _new ? _n.Insert(enemy) : _o.Insert(enemy); }); }
    void RemoveEnded() { Timed([&] { if (_new) _n.RemoveEnded(); else _o.RemoveEnded(); return true; }); }
    void Clear() { Timed([&] { if (_new) _n.Clear(); else _o.Clear(); return true; }); }
    size_t Size() const { return _new ? _n.Size() : _o.Size(); }
    bool Empty() const { return _new ? _n.Empty() : _o.Empty(); }
private:
    template <class F> bool Timed(F f) const {
        const uint64_t t0 = __builtin_ia32_rdtsc();
        const bool r = f();
        gProbeLifeTicks[_new] += __builtin_ia32_rdtsc() - t0;
        ++gProbeLifeCount[_new];
        return r;
    }
    bool _new = false;
    OldLifeSet _o;
    NewLifeSet _n;
};

}  // namespace cb
