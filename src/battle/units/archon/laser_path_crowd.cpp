#include "battle/units/archon/laser_path_crowd.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace cb {

namespace {

// Places tested at once.
constexpr size_t kLanes = 8;
using Lanes = float __attribute__((ext_vector_type(kLanes)));
using Verdicts = bool __attribute__((ext_vector_type(kLanes)));
using Offsets = uint8_t __attribute__((ext_vector_type(kLanes)));
using Indices = uint32_t __attribute__((ext_vector_type(kLanes)));
static_assert(sizeof(Verdicts) == 1, "a block's verdicts are the bits of one byte");

// For each block's verdicts, as a byte, the offsets of the places held, first to last.
using Picks = std::array<uint8_t, kLanes>;
constexpr std::array<Picks, 256> MakePicks() {
    std::array<Picks, 256> picks{};
    for (unsigned verdicts = 0; verdicts < 256; ++verdicts) {
        unsigned held = 0;
        for (unsigned lane = 0; lane < kLanes; ++lane)
            if (verdicts >> lane & 1) picks[verdicts][held++] = static_cast<uint8_t>(lane);
    }
    return picks;
}
constexpr std::array<Picks, 256> kPicks = MakePicks();

// The same operations as `LaserPath::Contains` in the same order, a lane a place, for the whole
// blocks of `count` places. Contraction into fused multiply-adds is off (as in the whole build), so
// that each verdict has the bits of the place's own test. Each block writes all its lanes' indices
// where the next held one goes and keeps those held, so `on` needs room for every place. A machine
// with 256-bit lanes takes a block in one step: the loader picks that copy. The thread sanitizer's
// runtime is not up yet when the loader picks, so its build keeps the one copy.
#if defined(__x86_64__) && !__has_feature(thread_sanitizer)
__attribute__((target_clones("avx2", "default")))
#endif
size_t
BlocksOnPath(const ArchonController::LaserPath& path, const float* __restrict xs, const float* __restrict ys,
             size_t count, uint32_t* __restrict on) {
#pragma clang fp contract(off)
    const Lanes startX = path.start.x, startY = path.start.y;
    const Lanes alongX = path.direction.x, alongY = path.direction.y;
    const Lanes length = path.length, reach = path.reachSquared;
    size_t held = 0;
    for (size_t first = 0; first + kLanes <= count; first += kLanes) {
        Lanes x, y;
        std::memcpy(&x, xs + first, sizeof x);
        std::memcpy(&y, ys + first, sizeof y);
        const Lanes t = (x - startX) * alongX + (y - startY) * alongY;
        const Lanes offX = x - (startX + alongX * t);
        const Lanes offY = y - (startY + alongY * t);
        const auto inside = (t >= 0) & (t <= length) & (offX * offX + offY * offY <= reach);
        const auto verdicts = __builtin_bit_cast(uint8_t, __builtin_convertvector(inside, Verdicts));
        Offsets picks;
        std::memcpy(&picks, kPicks[verdicts].data(), sizeof picks);
        const Indices indices = __builtin_convertvector(picks, Indices) + static_cast<uint32_t>(first);
        std::memcpy(on + held, &indices, sizeof indices);
        held += static_cast<size_t>(__builtin_popcount(verdicts));
    }
    return held;
}

}  // namespace

void PlacesOnPath(const ArchonController::LaserPath& path, const std::vector<float>& xs,
                  const std::vector<float>& ys, std::vector<Unset<uint32_t>>& on) {
    on.clear();
    if (path.tooShort) return;
    const size_t count = std::min(xs.size(), ys.size());
    if (count == 0) return;
    on.resize(count);
    static_assert(sizeof(Unset<uint32_t>) == sizeof(uint32_t));
    uint32_t* indices = &on.data()->value;
    size_t held = BlocksOnPath(path, xs.data(), ys.data(), count, indices);
    for (size_t i = count / kLanes * kLanes; i < count; ++i) {
        indices[held] = static_cast<uint32_t>(i);
        held += path.Contains(xs[i], ys[i]);
    }
    on.resize(held);
}

}  // namespace cb
