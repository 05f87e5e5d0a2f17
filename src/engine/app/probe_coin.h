// LOCAL PROBE, never landed: a coin of its own (not the game's random source) picks the old or the
// new form at each call, and the clock ticks of each side's calls are said at exit.
#pragma once
#include <x86intrin.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>
namespace probe_coin {
inline bool g_on = std::getenv("PROBE_PICK") != nullptr;
inline bool g_swap = std::getenv("PROBE_SWAP") != nullptr;
inline uint64_t g_state = 0x9E3779B97F4A7C15ull;
inline bool g_rayOld = false, g_gridOld = false, g_departed = false, g_svcOld = false;
inline bool Coin() {
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return (g_state >> 63) != (g_swap ? 1u : 0u);
}
struct Sides {
    const char* name;
    std::vector<uint32_t> v[2];
    void Say() {
        if (!g_on) return;
        for (int side = 0; side < 2; ++side) {
            auto& s = v[side];
            if (s.empty()) continue;
            double sum = 0;
            for (uint32_t t : s) sum += t;
            std::sort(s.begin(), s.end());
            std::fprintf(stderr, "PROBE_PICK %s %s swap=%d calls=%zu mean=%.1f median=%u p10=%u p90=%u\n", name,
                         side ? "old" : "new", g_swap ? 1 : 0, s.size(), sum / s.size(), s[s.size() / 2],
                         s[s.size() / 10], s[s.size() * 9 / 10]);
        }
    }
};
inline Sides g_rays{"rays"}, g_grid{"grid-all"}, g_gridDeparted{"grid-departed"}, g_hits{"rupture-hits"};
inline void SayAll() {
    static bool said = false;
    if (said) return;
    said = true;
    g_rays.Say();
    g_grid.Say();
    g_gridDeparted.Say();
    g_hits.Say();
}
struct Report {
    Report() {
        std::at_quick_exit(SayAll);
        std::atexit(SayAll);
    }
};
inline Report g_report;
inline uint64_t Now() {
    _mm_lfence();
    uint64_t t = __rdtsc();
    _mm_lfence();
    return t;
}
}  // namespace probe_coin
