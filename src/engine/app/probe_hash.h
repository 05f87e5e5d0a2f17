// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#include <string_view>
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
}
// LOCAL PROBE: a line for every picture or glyph made, with its frame and ticks (CB_RASTER_LOG).
#include <cstdio>
#include <cstdlib>
#include <x86intrin.h>
#include "engine/app/time.h"
namespace probe {
inline std::FILE* RasterLog() {
    static std::FILE* f = [] {
        std::FILE* file = std::getenv("CB_RASTER_LOG") ? std::fopen(std::getenv("CB_RASTER_LOG"), "w") : nullptr;
        if (file) std::setvbuf(file, nullptr, _IOLBF, 0);  // the process leaves without flushing
        return file;
    }();
    return f;
}
struct RasterNote {
    unsigned long long start = __rdtsc();
    const char* kind; std::string_view name; int a, b, c;
    RasterNote(const char* k, std::string_view n, int a_, int b_, int c_) : kind(k), name(n), a(a_), b(b_), c(c_) {}
    ~RasterNote() {
        if (std::FILE* f = RasterLog())
            std::fprintf(f, "%llu %s %.*s %d %d %d %llu\n", (unsigned long long)engine::Time::FrameCount(), kind,
                         (int)name.size(), name.data(), a, b, c, (unsigned long long)(__rdtsc() - start));
    }
};
}

namespace probe { inline int g_newDeferred = 0; }
