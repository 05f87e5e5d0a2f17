// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <x86intrin.h>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
inline void (*g_sayCalc)() = nullptr;  // the calculator's hash, said with the others
// Per-call clock counts of the calculator, old or new path picked at random at each call
// (PROBE_TIME): 0 a blizzard's hit (Dr Frost), 1 another unit's hit, 2 a blast.
inline bool g_time = false, g_pickOld = false, g_side = false, g_swap = false, g_same = false;
inline int g_depth = 0;
inline uint64_t g_pick = 0x9E3779B97F4A7C15ull;
struct Ticks { uint64_t sum[2]{}, count[2]{}, over[2]{}; };
inline Ticks g_ticks[3];
inline uint64_t TimeStart() {
    if (!g_time || g_depth++ > 0) return 0;
    g_pick ^= g_pick << 13; g_pick ^= g_pick >> 7; g_pick ^= g_pick << 17;
    g_side = ((g_pick >> 17) & 1) != g_swap;  // PROBE_TIME_SWAP gives each side the other's calls
    g_pickOld = g_side && !g_same;              // PROBE_TIME_SAME: both sides take the new way
    _mm_lfence();
    return __rdtsc();
}
inline void TimeEnd(int kind, uint64_t t0) {
    if (!g_time || --g_depth > 0) return;
    _mm_lfence();
    const uint64_t d = __rdtsc() - t0;
    Ticks& t = g_ticks[kind];
    const int v = g_side ? 0 : 1;
    g_pickOld = false;
    if (d > 100000) { ++t.over[v]; return; }
    t.sum[v] += d; ++t.count[v];
}
inline void SayTicks(const char* what) {
    if (!g_time) return;
    static const char* kinds[] = {"blizzard hit", "other unit hit", "blast"};
    for (int k = 0; k < 3; ++k) {
        Ticks& t = g_ticks[k];
        std::fprintf(stderr, "ticks %s %s: old %.1f (%llu calls, %llu over) new %.1f (%llu calls, %llu over)\n", what, kinds[k],
                     t.count[0] ? double(t.sum[0]) / double(t.count[0]) : 0.0, (unsigned long long)t.count[0], (unsigned long long)t.over[0],
                     t.count[1] ? double(t.sum[1]) / double(t.count[1]) : 0.0, (unsigned long long)t.count[1], (unsigned long long)t.over[1]);
        t = {};
    }
}
}
