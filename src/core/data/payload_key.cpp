/*
 * Holds the process-wide payload key and checks a candidate's form without storing it.
 */
#include "core/data/payload_key.h"

#include "engine/app/reset_registry.h"

namespace cb {
namespace {
std::string s_key;
}

const std::string& PayloadKey() { return s_key; }

void SetPayloadKey(std::string_view key) { s_key = std::string(key); }

bool IsValidPayloadKey(std::string_view key) {
    constexpr size_t kLength = 16;
    if (key.size() != kLength) return false;
    // A space is 0x20, just below the range, so it is refused.
    for (char c : key)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

}  // namespace cb
