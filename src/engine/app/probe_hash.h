// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
namespace probe {
inline uint64_t g_debuffs = 0, g_debuffCount = 0, g_pathQueries = 0, g_pathCapped = 0, g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline bool g_abUseNew = false;
inline std::vector<double> g_abPerEntry[2];
inline uint64_t g_abTicks[2] = {}, g_abEntries[2] = {}, g_abCycles[2] = {};
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
