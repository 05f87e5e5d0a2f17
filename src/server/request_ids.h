// The id a client gives a request that the server acts on once (a grant, a purchase), so that a
// retry of the same request is answered as the first was instead of acting again.
#pragma once
#include <string>

namespace cb {

// Unique without any count kept on the device, which a reset of its settings would start again: an
// id that came back would be answered with another request's reply.
std::string NewRequestId();

}  // namespace cb
