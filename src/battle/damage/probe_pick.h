// PROBE (never for main): a coin of its own at each hit of a volley picks the terms worked out
// afresh (old) or those the volley keeps (new) (PROBE_PICK; PROBE_SWAP swaps the sides); the clock
// ticks of each call on each side.
#pragma once
#include <x86intrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace probe_pick {
inline bool g_on = std::getenv("PROBE_PICK") != nullptr;
inline bool g_swap = std::getenv("PROBE_SWAP") != nullptr;
inline bool g_old = false;
inline uint64_t g_state = 0x9E3779B97F4A7C15ull;
inline bool Old() {
    if (!g_on) return false;
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return (g_state >> 63) != (g_swap ? 1u : 0u);
}
inline std::vector<uint32_t> g_sides[2];  // [old]
inline void Say() {
    static bool said = false;
    if (!g_on || said) return;
    said = true;
    for (int side = 0; side < 2; ++side) {
        auto& v = g_sides[side];
        if (v.empty()) continue;
        double sum = 0;
        for (uint32_t t : v) sum += t;
        std::sort(v.begin(), v.end());
        std::fprintf(stderr, "PROBE_PICK volley-hit %s swap=%d calls=%zu mean=%.1f median=%u\n", side ? "old" : "new",
                     g_swap ? 1 : 0, v.size(), sum / v.size(), v[v.size() / 2]);
    }
}
struct Report {
    Report() {
        std::atexit([] { Say(); });
        std::at_quick_exit([] { Say(); });
    }
};
inline Report g_report;
}  // namespace probe_pick
