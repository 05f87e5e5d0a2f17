// LOCAL PROBE, never landed: old or new picked at random at each call, ticks summed by side.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <x86intrin.h>
namespace probe {
// Index 0 of both arrays is the old form and index 1 the new, as Say prints them.
struct Sides {
    const char* name;
    uint64_t state;
    uint64_t ticks[2] = {0, 0}, calls[2] = {0, 0};
    bool Pick() {
        // An xorshift step: a state of 0 would stay 0 for good, so the seed must not be zero.
        state ^= state << 13; state ^= state >> 7; state ^= state << 17;
        static const bool swap = std::getenv("PROBE_SWAP") != nullptr;
        // With PROBE_SWAP set the same sequence picks the opposite side at each call, which shows
        // whether a difference follows the code or the order of picks.
        return ((state >> 20) & 1) ^ swap;
    }
    void Add(bool side, uint64_t t) { ticks[side] += t; ++calls[side]; }
    void Say(const char* what) {
        std::fprintf(stderr, "probe %s %s: old %llu calls %llu ticks (%.1f a call), new %llu calls %llu ticks (%.1f a call)\n",
                     what, name, (unsigned long long)calls[0], (unsigned long long)ticks[0],
                     calls[0] ? double(ticks[0]) / calls[0] : 0.0, (unsigned long long)calls[1],
                     (unsigned long long)ticks[1], calls[1] ? double(ticks[1]) / calls[1] : 0.0);
        // Cleared after printing, so that each line covers just the calls since the one before.
        ticks[0] = ticks[1] = calls[0] = calls[1] = 0;
    }
};
inline Sides g_debuffUpdate{"debuff update", 0x243f6a8885a308d3ull};
inline Sides g_settle{"settle", 0x13198a2e03707344ull};
inline Sides g_triggers{"trigger loop", 0xa4093822299f31d0ull};
inline Sides g_walk{"update walk", 0x082efa98ec4e6c89ull};
inline bool g_newFetch = false;
inline uint64_t Ticks() { return __rdtsc(); }
}
