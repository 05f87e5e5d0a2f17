// The Ark season's word in the login reply.
#pragma once
#include <string>

namespace cb::local {

struct EndpointContext;

// Whether the last settled Ark season holds a rank of the account that is not yet claimed.
// Settles the season first when it has just ended.
bool HasUnreceivedArkReward(EndpointContext& context, const std::string& gamerId);

}  // namespace cb::local
