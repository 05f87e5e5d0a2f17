/*
 * Draws all versions from one atomic counter: the first is 1, and Latest gives 0 before that.
 */
#include "core/managers/change_version.h"

#include <atomic>

namespace cb {

namespace {
std::atomic<uint64_t> g_last{0};
}  // namespace

uint64_t ChangeVersion::Next() { return g_last.fetch_add(1, std::memory_order_relaxed) + 1; }

uint64_t ChangeVersion::Latest() { return g_last.load(std::memory_order_relaxed); }

}  // namespace cb
