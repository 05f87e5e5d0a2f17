// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
inline void (*g_sayCalc)() = nullptr;  // the calculator's hash, said with the others
}
// Per-call timing: a coin of its own (not the game's random source) picks the old way or the new at
// each call; PROBE_SWAP swaps which face means old. Sites: 0 the hero's calculation, 1 a draw pass's
// particle writes and its batch join, 2 an enemy's hit.
#include <cstdlib>
#include <x86intrin.h>
namespace probe {
inline bool g_timed = false;
inline uint64_t g_coin = std::getenv("PROBE_SEED") ? 0x9E3779B97F4A7C15ull * (std::strtoull(std::getenv("PROBE_SEED"), nullptr, 10) + 1) : 0x9E3779B97F4A7C15ull;
inline const bool g_swap = std::getenv("PROBE_SWAP") != nullptr;
inline bool CoinOld() {
    g_coin ^= g_coin << 13; g_coin ^= g_coin >> 7; g_coin ^= g_coin << 17;
    return ((g_coin >> 40) & 1) != static_cast<uint64_t>(g_swap);
}
struct Side { uint64_t ticks = 0, calls = 0, dropped = 0; };
inline Side g_sides[4][2];
inline void Record(int site, bool old, uint64_t t, uint64_t limit = 100000) {
    Side& s = g_sides[site][old];
    if (t > limit) { ++s.dropped; return; }
    s.ticks += t; ++s.calls;
}
inline bool g_heroOld = false;
inline bool g_boxOld = false;
inline uint64_t g_boxTicks = 0;
inline bool g_boxParticles = false;
inline bool g_unpinOld = false;
}
