// The bytes a client sends the local server's door before its body, read as the door reads them:
// a head is whole, incomplete or broken, never read past what came, and the same bytes with more
// after them read the same.
#include <cstdlib>
#include <string>

#include "localserver/http_head.h"

namespace {

constexpr std::size_t kMaxHeadBytes = 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const cb::local::ReadHead read = cb::local::ParseHttpHead(bytes, kMaxHeadBytes);
    if (read.state == cb::local::HeadState::Whole) {
        if (read.headBytes > bytes.size() || read.headBytes > kMaxHeadBytes) std::abort();
        if (read.head.path.empty() && read.head.method.empty()) std::abort();
        const cb::local::ReadHead longer = cb::local::ParseHttpHead(bytes + "tail of a body", kMaxHeadBytes);
        if (longer.state != read.state || longer.headBytes != read.headBytes ||
            longer.head.contentLength != read.head.contentLength)
            std::abort();
        (void)read.head.QueryValue("gamerId");
    }
    return 0;
}
