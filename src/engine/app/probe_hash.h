// LOCAL PROBE, never landed: a hash of what a speed change could alter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
namespace probe {
inline uint64_t g_hits = 0, g_hitCount = 0, g_frames = 0, g_draws = 0;
inline bool g_on = false;
inline uint64_t g_jbItems = 0, g_jbVerts = 0, g_jbLooks = 0, g_jbWalks = 0, g_jbSteps = 0;
inline uint64_t g_sprites = 0, g_spritesVisible = 0, g_spritesUnmoved = 0, g_spritesSameAll = 0, g_drawables = 0;
inline void Mix(uint64_t& h, const void* data, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) { h ^= p[i]; h *= 0x100000001b3ULL; }
}
template <typename T> inline void MixV(uint64_t& h, const T& v) { Mix(h, &v, sizeof v); }
}
