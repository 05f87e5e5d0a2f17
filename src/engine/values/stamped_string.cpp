/*
 * Gives a changed, non-empty text the next number of one process-wide counter, and leaves an equal
 * text alone.
 */
#include "engine/values/stamped_string.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> g_lastStamp{0};
}  // namespace

void StampedString::Set(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    stamp_ = text_.empty() ? 0 : g_lastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace engine
