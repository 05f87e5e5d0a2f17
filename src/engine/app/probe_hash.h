// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <x86intrin.h>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
struct Ticks { uint64_t n[2] = {0, 0}; uint64_t sum[2] = {0, 0}; };
inline Ticks g_save, g_settings;
inline uint64_t g_coinState = 0;
inline bool Coin() {
    if (g_coinState == 0) { const char* s = std::getenv("PROBE_COIN_SEED"); g_coinState = s ? std::strtoull(s, nullptr, 10) * 2654435761u + 1 : 88172645463325252ull; }
    g_coinState ^= g_coinState << 13; g_coinState ^= g_coinState >> 7; g_coinState ^= g_coinState << 17;
    bool face = (g_coinState >> 32) & 1;
    return std::getenv("PROBE_COIN_SWAP") ? !face : face;
}
inline void Note(Ticks& t, bool old, uint64_t ticks) { ++t.n[old]; t.sum[old] += ticks; }
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
