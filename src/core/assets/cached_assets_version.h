// A number that moves whenever a resource service drops what it had cached or replaces a cached
// asset with another, so that an answer read from a cached asset may be kept until it moves. It is
// one for the process (its values never repeat), which leaves the resource service's own header,
// read by most of the game, as it is.
#pragma once
#include <cstdint>

namespace cb {

uint64_t CachedAssetsVersion();

}  // namespace cb
