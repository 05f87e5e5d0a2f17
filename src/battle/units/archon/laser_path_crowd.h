// Which places of a crowd lie on a laser's path, tested eight at a time: a rupture's line asks it
// of every detected enemy, thousands of them in a large wave, so the test is most of a line's walk.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "battle/units/archon/archon_controller.h"

namespace cb {

// An element that a list's resize leaves unset. A line's list grows to the crowd's size for every
// line and is written before it is read: zeroing it first cost a crowd of thousands about what
// testing its places did.
template <typename T>
struct Unset {
    T value;
    Unset() {}  // leaves `value` unset on purpose
};

// Makes `on` the indices of the places that `path.Contains` holds, in order: each verdict is the
// one `Contains` gives, to the bit.
void PlacesOnPath(const ArchonController::LaserPath& path, const std::vector<float>& xs,
                  const std::vector<float>& ys, std::vector<Unset<uint32_t>>& on);

}  // namespace cb
