// The clock, the connection information (update required or offered) and the log records.
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr size_t kMaxLogTypeLength = 64;
// An analytics event with its parameters, whether sent as an object or as its text.
constexpr size_t kMaxLogDataBytes = 8 * 1024;

// Unlike stage_clears, gamer_id does not reference accounts here, so deleting an account does not
// cascade to its logs.
const SchemaRegistration kLogs(R"(
CREATE TABLE IF NOT EXISTS logs (
    id INTEGER PRIMARY KEY,
    gamer_id TEXT NOT NULL,
    log_type TEXT NOT NULL,
    data TEXT NOT NULL,
    created_at TEXT NOT NULL);
)");

EndpointResult ServerTime(EndpointContext&) { return EndpointResult::Data(engine::Json::MakeObject()); }

EndpointResult ConnectionInfo(EndpointContext& context) {
    engine::Json data = engine::Json::MakeObject();
    // Any value other than 0 switches a flag on. The two controls are read separately, so both
    // flags can be true in one reply.
    data["isRequiredUpdate"] = LocalControls::GetInt(context.db, LocalControls::kRequiredUpdate) != 0;
    data["existsOptionUpdate"] = LocalControls::GetInt(context.db, LocalControls::kOptionalUpdate) != 0;
    data["version"] = "1.0.0";
    return EndpointResult::Data(std::move(data));
}

EndpointResult InsertLog(EndpointContext& context) {
    std::string type = TextOf(context.body, "logType");
    if (type.empty() || type.size() > kMaxLogTypeLength) return EndpointResult::Refuse("logType is required");
    const engine::Json& data = context.body["data"];
    // A string is stored as its own text, without the quotes and escapes that Dump would add; any
    // other value is stored as its JSON text.
    const std::string stored = data.IsString() ? data.AsString() : data.Dump();
    // Measured on the text to be stored, in bytes: 8192 pass and 8193 are refused before anything
    // is written.
    if (stored.size() > kMaxLogDataBytes) return EndpointResult::Refuse("a log's data is at most 8 kB");
    context.db.Prepare("INSERT INTO logs (gamer_id, log_type, data, created_at) VALUES (?, ?, ?, ?)")
        .Bind(1, context.gamerId)
        .Bind(2, type)
        .Bind(3, stored)
        .Bind(4, IsoText(context.now))
        .Run();
    return EndpointResult::Data(engine::Json::MakeObject());
}

const EndpointRegistration kTime({"/server/getServerTime", Access::Account, &ServerTime});
const EndpointRegistration kConn({"/server/connInfo", Access::Account, &ConnectionInfo});
// The limit for `data` is the constant that InsertLog checks, so changing it moves both.
const EndpointRegistration kLog({"/log/insert", Access::Account, &InsertLog, {{"data", kMaxLogDataBytes}}});

}  // namespace
}  // namespace cb::local
