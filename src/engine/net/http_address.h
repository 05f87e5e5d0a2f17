// The rule every request passes before a byte is sent: http or https only, and plain http only
// to this machine, so that nothing readable or forgeable crosses a network.
#pragma once
#include <string>
#include <string_view>

#include "engine/net/http_client.h"

namespace engine {

struct HttpAddressCheck {
    HttpError error = HttpError::None;
    std::string message;    // why the address is refused
    bool loopback = false;  // the host is this machine (no proxy is used for it)

    bool Allowed() const { return error == HttpError::None; }
};

HttpAddressCheck CheckHttpAddress(std::string_view url);

// "localhost", 127.0.0.0/8 and ::1 (also written as an IPv4-mapped address).
bool IsLoopbackHost(std::string_view host);

}  // namespace engine
