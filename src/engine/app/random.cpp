#include "engine/app/random.h"

namespace engine {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
uint64_t g_launchSeed = 0;  // as SeedGlobal last set it
}  // namespace

Random::Random(uint64_t seed, uint64_t stream) : increment_((stream << 1u) | 1u) {
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = state_;
    state_ = old * kMultiplier + increment_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Rejects the low values that would make some results more likely than others.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = NextU32();
        if (r >= threshold) return r % bound;
    }
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
}

float Random::Value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float Random::Range(float min, float max) {
    // 24 bits over [0, 1] inclusive, so that max itself can come up.
    float t = static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
    return min + (max - min) * t;
}

Random& Random::Global() {
    static Random random;
    return random;
}

void Random::SeedGlobal(uint64_t seed) {
    g_launchSeed = seed;
    Global() = Random(seed);
}

Random Random::OnLaunchSeed(uint64_t stream) { return Random(g_launchSeed, stream); }

}  // namespace engine
