// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
// A/B inside one process: each call picks old or new at random (own stream), cycles summed.
inline bool g_ab = false;
inline int g_phase = 0;  // 0 heavy, 1 grown, 2 other
inline uint64_t g_rng = 88172645463325252ULL;
inline bool Coin() { g_rng ^= g_rng << 13; g_rng ^= g_rng >> 7; g_rng ^= g_rng << 17; return g_rng & 1; }
struct AB { uint64_t cycles[3][2] = {}; uint64_t calls[3][2] = {}; };
inline AB g_settle, g_update, g_follow;
inline uint64_t Cycles() { unsigned lo, hi; __asm__ volatile("rdtsc" : "=a"(lo), "=d"(hi)); return (uint64_t(hi) << 32) | lo; }
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
