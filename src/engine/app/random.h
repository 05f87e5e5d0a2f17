// The game's random source: PCG32 (O'Neill's permuted congruential generator, XSH-RR output, 64-bit
// state), seeded by the engine so that one seed gives one run. Ranges follow the usual game
// conventions: integer ranges exclude the maximum, float ranges include it.
#pragma once
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL, uint64_t stream = 0xda3e39cb94b95bdbULL);

    uint32_t NextU32();
    // [0, bound), without modulo bias; 0 for a bound of 0.
    uint32_t Below(uint32_t bound);
    // [min, max); min when max <= min.
    int Range(int min, int max);
    // [min, max].
    float Range(float min, float max);
    // [0, 1).
    float Value();
    bool Chance(float probability) { return Value() < probability; }

    // The engine's shared source, seeded at launch.
    static Random& Global();
    static void SeedGlobal(uint64_t seed);
    // A source of its own on the launch's seed, for draws (ids) that must come out alike in every
    // run of one seed without moving the shared source's sequence. Each stream is its own sequence.
    static Random OnLaunchSeed(uint64_t stream);

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

}  // namespace engine
