// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline bool g_reserveOnCopy = true;
inline uint64_t g_cloneTicks[2] = {0, 0}, g_cloneCalls[2] = {0, 0};
inline uint64_t g_coinState = 0x9e3779b97f4a7c15ull;
inline bool g_coinSwap = false;
// old when true; a coin of its own, apart from the game's random numbers
inline bool CloneCoin() {
    g_coinState ^= g_coinState << 13; g_coinState ^= g_coinState >> 7; g_coinState ^= g_coinState << 17;
    bool face = (g_coinState >> 32) & 1;
    return g_coinSwap ? !face : face;
}
inline uint64_t g_cloneEach[2][8192];
inline void CloneTicks(bool old, uint64_t t) { if (!g_on) return; int k = old ? 1 : 0; if (g_cloneCalls[k] < 8192) g_cloneEach[k][g_cloneCalls[k]] = t; g_cloneTicks[k] += t; ++g_cloneCalls[k]; }
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
