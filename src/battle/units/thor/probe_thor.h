// PROBE (never for main): a coin of its own at each pass of Thor's hammer, field and wrath
// lightning opens the volley (new) or not (old) (PROBE_THOR, PROBE_SWAP swaps the sides); the clock
// ticks of each calculation on each side.
#pragma once
#include <x86intrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace probe_thor {
inline bool g_on = std::getenv("PROBE_THOR") != nullptr;
inline bool g_swap = std::getenv("PROBE_SWAP") != nullptr;
inline uint64_t g_state = 0x9E3779B97F4A7C15ull;
inline bool Old() {
    if (!g_on) return false;
    g_state ^= g_state << 13;
    g_state ^= g_state >> 7;
    g_state ^= g_state << 17;
    return (g_state >> 63) != (g_swap ? 1u : 0u);
}
inline std::vector<uint32_t> g_sides[2];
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
        std::fprintf(stderr, "PROBE_THOR %s swap=%d calls=%zu mean=%.1f median=%u\n", side ? "old" : "new",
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
struct Timed {
    bool old;
    uint64_t start = g_on ? __rdtsc() : 0;
    ~Timed() {
        if (g_on) g_sides[old].push_back(static_cast<uint32_t>(__rdtsc() - start));
    }
};
}  // namespace probe_thor
