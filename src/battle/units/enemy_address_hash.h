// The hash of an enemy's address that the enemy tables probe from: objects lie 16 bytes apart at
// least, so the low bits go, and the product's halves are folded so that its low bits are mixed.
#pragma once
#include <cstddef>
#include <cstdint>

namespace cb {

class BaseEnemyController;

inline size_t EnemyAddressHash(const BaseEnemyController* enemy) {
    const uint64_t hash = (reinterpret_cast<uintptr_t>(enemy) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash ^ (hash >> 32));
}

}  // namespace cb
