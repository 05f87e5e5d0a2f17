// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0, g_plays = 0, g_playCount = 0, g_ends = 0, g_endCount = 0, g_frame = 0;
inline bool g_on = false;
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
// Per-call clock counts, old or new picked at random at each call (PROBE_CALLS).
#include <algorithm>
#include <cstdio>
#include <vector>
#include <x86intrin.h>
namespace probe {
inline bool g_callsOn = false;
inline uint64_t g_coin = 0x9E3779B97F4A7C15ULL;
inline bool CoinFlip() { g_coin ^= g_coin << 13; g_coin ^= g_coin >> 7; g_coin ^= g_coin << 17; return g_coin & 1; }
inline std::vector<uint32_t> g_samples[2];
inline std::vector<uint32_t> g_frameSamples[2];
inline std::vector<double> g_frameMedianDiff;  // old median - new median, frames with >= 1000 each
inline uint64_t Clock() { unsigned aux; _mm_lfence(); uint64_t t = __rdtscp(&aux); _mm_lfence(); return t; }
inline void Record(bool old, uint64_t cycles) {
    const uint32_t c = cycles > 0xffffffffULL ? 0xffffffffU : static_cast<uint32_t>(cycles);
    g_samples[old].push_back(c); g_frameSamples[old].push_back(c);
}
inline uint32_t MedianOf(std::vector<uint32_t>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}
inline void EndFrame() {
    if (g_frameSamples[0].size() >= 1000 && g_frameSamples[1].size() >= 1000)
        g_frameMedianDiff.push_back(double(MedianOf(g_frameSamples[1])) - double(MedianOf(g_frameSamples[0])));
    g_frameSamples[0].clear(); g_frameSamples[1].clear();
}
inline void SayCalls(const char* what) {
    if (!g_callsOn) return;
    for (int old = 1; old >= 0; --old) {
        auto& v = g_samples[old];
        double sum = 0; for (uint32_t c : v) sum += c;
        std::sort(v.begin(), v.end());
        auto at = [&](double q) { return v.empty() ? 0u : v[std::min(v.size() - 1, size_t(q * v.size()))]; };
        std::fprintf(stderr, "calls %s %s: n %zu mean %.1f p10 %u p50 %u p90 %u p99 %u sum %.0f\n", what,
                     old ? "old" : "new", v.size(), v.empty() ? 0 : sum / v.size(), at(0.1), at(0.5), at(0.9), at(0.99), sum);
        v.clear();
    }
    size_t cheaper = 0; double sumDiff = 0;
    for (double d : g_frameMedianDiff) { cheaper += d > 0; sumDiff += d; }
    std::fprintf(stderr, "calls %s: frames with 1000+ each %zu, new median cheaper in %zu, mean median diff %.1f\n", what,
                 g_frameMedianDiff.size(), cheaper, g_frameMedianDiff.empty() ? 0 : sumDiff / g_frameMedianDiff.size());
    g_frameMedianDiff.clear();
}
}
