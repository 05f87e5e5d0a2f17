#include "core/managers/change_version.h"

#include <atomic>

namespace cb {

uint64_t ChangeVersion::Next() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace cb
