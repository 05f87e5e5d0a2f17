/*
 * Turns the server's calendar date into a boss index: the date's ticks are reduced to a 32-bit
 * seed, the seed fills a local table of numbers, and one draw from that table is scaled to the
 * boss count. Nothing is kept between calls, so the same date and count give the same index.
 */
#include "modes/punch_king/punch_king_boss_of_day.h"

#include <array>
#include <cstdlib>
#include <limits>

namespace cb::punch_king {
namespace {

constexpr int32_t kMBig = std::numeric_limits<int32_t>::max();
constexpr int32_t kMSeed = 161803398;
constexpr int kStateSize = 56;
constexpr int kPasses = 4;
constexpr int kInextp = 21;

// The generator's subtractions overflow 32 bits for most seeds: they wrap as two's complement.
int32_t WrappingSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

int32_t FirstSubtractiveDraw(int32_t seed, int32_t bound) {
    std::array<int32_t, kStateSize> state{};
    const int32_t magnitude = seed == std::numeric_limits<int32_t>::min() ? kMBig : std::abs(seed);
    int32_t mj = kMSeed - magnitude;
    state[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so slots 1 to 54 are filled once each, out of order: 21, 42,
        // 8 and so on. Slot 0 stays unused.
        const int ii = (21 * i) % 55;
        state[ii] = mk;
        mk = WrappingSub(mj, mk);
        if (mk < 0) mk = WrappingSub(mk, -kMBig);
        mj = state[ii];
    }
    for (int pass = 0; pass < kPasses; ++pass)
        for (int i = 1; i < kStateSize; ++i) {
            state[i] = WrappingSub(state[i], state[1 + (i + 30) % 55]);
            if (state[i] < 0) state[i] = WrappingSub(state[i], -kMBig);
        }
    int inext = 0, inextp = kInextp;
    if (++inext >= kStateSize) inext = 1;
    if (++inextp >= kStateSize) inextp = 1;
    int32_t r = WrappingSub(state[inext], state[inextp]);
    // Keeps the scaled fraction below 1, so the result cannot equal bound.
    if (r == kMBig) --r;
    if (r < 0) r = WrappingSub(r, -kMBig);
    state[inext] = r;
    return static_cast<int32_t>((r * (1.0 / kMBig)) * bound);
}

int32_t BossIndexOfDate(engine::DateTime serverNow, int32_t bossCount) {
    const int64_t ticks = serverNow.Date().Ticks();
    return FirstSubtractiveDraw(static_cast<int32_t>(ticks % kMBig), bossCount);
}

}  // namespace cb::punch_king
