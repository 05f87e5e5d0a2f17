/*
 * Joins two random 64-bit draws, each zero-padded to 16 hex digits, into 32 characters.
 */
#include "server/request_ids.h"

#include <fmt/format.h>

#include <random>

namespace cb {

std::string NewRequestId() {
    std::random_device entropy;
    std::uniform_int_distribution<uint64_t> draw;
    return fmt::format("{:016x}{:016x}", draw(entropy), draw(entropy));
}

}  // namespace cb
