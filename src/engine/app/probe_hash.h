// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
// Per-walk variants: which fetch of an enemy's node children the walk over the update hooks makes,
// picked at random at each walk; cycles of each walk summed by phase (0 heavy, 1 grown) and variant.
inline int g_variant = -1;  // -1: the build's own (variant 1)
inline int g_fetchVariant = -1;  // what the enemy's children fetch reads
inline bool g_distanceMode = false;
inline int g_phase = -1;
inline int g_variants = 0;  // how many variants to pick among (0: off)
inline uint64_t g_cycles[2][4] = {}, g_walks[2][4] = {};
inline uint64_t g_stepNow = 0, g_steps[2][4] = {}, g_iterNow = 0, g_iters[2][4] = {};
inline uint64_t g_pick = 0x9e3779b97f4a7c15ULL;
inline int NextPick(int n) { g_pick ^= g_pick << 13; g_pick ^= g_pick >> 7; g_pick ^= g_pick << 17; return int(g_pick % uint64_t(n)); }
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
