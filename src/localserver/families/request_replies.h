// Answers that a client may ask for again. A request that grants something once (a mail's items, a
// coupon) may carry its own `request_id`: the server keeps the answer under that id, in the same
// transaction as the grant, and a retry of the same request (its reply lost to a broken connection,
// or the game killed before it kept what it got) gets the same answer instead of finding the grant
// gone. A request without an id is answered as it always was.
#pragma once
#include <functional>
#include <string_view>

#include "localserver/local_endpoints.h"

namespace cb::local {

// The body member that names a request.
inline constexpr std::string_view kRequestIdKey = "request_id";

// Runs `act` for a request seen for the first time and keeps its answer; a request whose id was
// seen before on this path, for this account and with the same body, gets the kept answer without
// acting again. The same id with another body is refused. Refusals are not kept: they change nothing.
EndpointResult AnswerOnce(EndpointContext& context, std::string_view path,
                          const std::function<EndpointResult()>& act);
// The same for a request that a member of its own names once and for all (a battle's id, which
// settles once): `requestId` in place of the body's `request_id`.
EndpointResult AnswerOnce(EndpointContext& context, std::string_view path, const std::string& requestId,
                          const std::function<EndpointResult()>& act);

}  // namespace cb::local
