// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <unistd.h>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline bool g_reserveOnCopy = true;
inline uint64_t g_cloneTicks[2] = {0, 0}, g_cloneCalls[2] = {0, 0};
inline uint64_t g_coinState = 0x9e3779b97f4a7c15ull;
inline bool g_coinSwap = std::getenv("PROBE_SWAP") != nullptr;
// old when true; a coin of its own, apart from the game's random numbers
inline bool CloneCoin() {
    g_coinState ^= g_coinState << 13; g_coinState ^= g_coinState >> 7; g_coinState ^= g_coinState << 17;
    bool face = (g_coinState >> 32) & 1;
    return g_coinSwap ? !face : face;
}
inline uint64_t g_cloneEach[2][65536];
inline bool g_clonesAlways = std::getenv("PROBE_CLONES") != nullptr;
void SayClones(const char* what);
struct ClonesAtExit { ~ClonesAtExit() { if (g_clonesAlways) SayClones("at exit"); } };
inline ClonesAtExit g_clonesAtExit;
inline void WriteClonesFile();
inline void CloneTicks(bool old, uint64_t t) { if (!g_on && !g_clonesAlways) return; if (g_clonesAlways && ((g_cloneCalls[0] + g_cloneCalls[1]) % 64) == 63) WriteClonesFile(); int k = old ? 1 : 0; if (g_cloneCalls[k] < 65536) g_cloneEach[k][g_cloneCalls[k]] = t; g_cloneTicks[k] += t; ++g_cloneCalls[k]; }
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}

#include <algorithm>
#include <cstdio>
#include <vector>
namespace probe {
inline void SayClones(const char* what) {
    std::fprintf(stderr, "probe %s clones: new %llu calls %.0f ticks, old %llu calls %.0f ticks\n", what,
                 (unsigned long long)g_cloneCalls[0], g_cloneCalls[0] ? double(g_cloneTicks[0]) / g_cloneCalls[0] : 0.0,
                 (unsigned long long)g_cloneCalls[1], g_cloneCalls[1] ? double(g_cloneTicks[1]) / g_cloneCalls[1] : 0.0);
    for (int k = 0; k < 2; ++k) {
        size_t n = std::min<uint64_t>(g_cloneCalls[k], 65536);
        std::vector<uint64_t> v(g_cloneEach[k], g_cloneEach[k] + n);
        std::sort(v.begin(), v.end());
        uint64_t total = 0; for (auto x : v) total += x;
        if (n) std::fprintf(stderr, "probe %s clones %s: median %llu, p90 %llu, max %llu, total %llu\n", what, k ? "old" : "new",
                            (unsigned long long)v[n / 2], (unsigned long long)v[n * 9 / 10], (unsigned long long)v[n - 1], (unsigned long long)total);
    }
    g_cloneTicks[0] = g_cloneTicks[1] = g_cloneCalls[0] = g_cloneCalls[1] = 0;
}
}

namespace probe {
inline void WriteClonesFile() {
    const char* path = std::getenv("PROBE_CLONES");
    char name[256]; std::snprintf(name, sizeof name, "%s.%d", path, (int)getpid());
    FILE* f = std::fopen(name, "w"); if (!f) return;
    std::fprintf(f, "new %llu %llu old %llu %llu\n", (unsigned long long)g_cloneCalls[0], (unsigned long long)g_cloneTicks[0], (unsigned long long)g_cloneCalls[1], (unsigned long long)g_cloneTicks[1]);
    std::fclose(f);
}
}
