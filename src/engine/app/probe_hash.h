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

// Per-call ticks, the world matrix's old (called) or new (inline) read picked by a coin of its own.
inline bool g_timeOn = false, g_timeSwap = false, g_timeSame = false;
inline bool g_wmOld = false;
struct CallTimes { const char* name; double sum[2]; uint64_t n[2]; };
inline CallTimes g_update{"enemy update", {0, 0}, {0, 0}}, g_submit{"drawable submit", {0, 0}, {0, 0}};
inline uint64_t g_coin = 0x9E3779B97F4A7C15ull;
inline bool PickOld() {
    g_coin ^= g_coin << 13; g_coin ^= g_coin >> 7; g_coin ^= g_coin << 17;
    const bool side = g_coin & 1;
    if (g_timeSame) return false;
    return side != g_timeSwap;
}
inline void Record(CallTimes& t, bool old, uint64_t ticks) {
    if (ticks > 100000) return;
    t.sum[old ? 0 : 1] += double(ticks); ++t.n[old ? 0 : 1];
}
}
