#include "localserver/families/request_replies.h"

#include <string>

#include "localserver/local_database.h"

namespace cb::local {
namespace {

const SchemaRegistration kRequestReplies(R"(
CREATE TABLE IF NOT EXISTS request_replies (
    gamer_id TEXT NOT NULL REFERENCES accounts(gamer_id) ON DELETE CASCADE,
    path TEXT NOT NULL,
    request_id TEXT NOT NULL,
    request TEXT NOT NULL,
    reply TEXT NOT NULL,
    PRIMARY KEY (gamer_id, path, request_id));
)");

// The answers kept per account: a client asks again for its last few grants only, and one kept per
// grant it made since its last launch is plenty.
constexpr int kKeptPerAccount = 64;
// A client's ids are short; a longer one is no id of ours, and each would be stored with its answer.
constexpr size_t kMaxRequestIdLength = 64;

// The request as the retry must repeat it: the body without its id.
std::string RequestText(const engine::Json& body) {
    engine::Json request = body;
    request.AsObject().Erase(std::string(kRequestIdKey));
    return request.Dump();
}

void Keep(EndpointContext& context, std::string_view path, const std::string& requestId,
          const std::string& request, const engine::Json& reply) {
    context.db
        .Prepare(
            "INSERT INTO request_replies (gamer_id, path, request_id, request, reply) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, path)
        .Bind(3, requestId)
        .Bind(4, request)
        .Bind(5, reply.Dump())
        .Run();
    context.db
        .Prepare(
            "DELETE FROM request_replies WHERE gamer_id = ? AND rowid NOT IN "
            "(SELECT rowid FROM request_replies WHERE gamer_id = ? ORDER BY rowid DESC LIMIT ?)")
        .Bind(1, context.gamerId)
        .Bind(2, context.gamerId)
        .Bind(3, kKeptPerAccount)
        .Run();
}

}  // namespace

EndpointResult AnswerOnce(EndpointContext& context, std::string_view path,
                          const std::function<EndpointResult()>& act) {
    return AnswerOnce(context, path, TextOf(context.body, kRequestIdKey), act);
}

EndpointResult AnswerOnce(EndpointContext& context, std::string_view path, const std::string& requestId,
                          const std::function<EndpointResult()>& act) {
    if (requestId.empty()) return act();
    if (requestId.size() > kMaxRequestIdLength) return EndpointResult::Refuse("request_id is too long");
    const std::string request = RequestText(context.body);
    auto kept = context.db.Prepare(
        "SELECT request, reply FROM request_replies WHERE gamer_id = ? AND path = ? AND request_id = ?");
    kept.Bind(1, context.gamerId).Bind(2, path).Bind(3, requestId);
    if (kept.Step()) {
        if (kept.Text(0) != request) return EndpointResult::Refuse("request_id names another request", 409);
        return EndpointResult::Data(engine::Json::Parse(kept.Text(1)));
    }
    EndpointResult result = act();
    if (!result.refusal) Keep(context, path, requestId, request, result.data);
    return result;
}

}  // namespace cb::local
