// Faults a test arms on one path of a running local server, to see what the game does when the
// network or the server lets it down there: the request refused, the connection cut after the
// server has acted, the reply held back, rubbish in its place, or the server's own error. Kept in the store,
// like the controls, so a server running alone is steered the same way (tools/faults).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cb::local {

class LocalDatabase;

enum class FaultKind {
    Refuse,   // HTTP 503 at once; the server does nothing
    Cut,      // the server acts, then the connection closes before the reply is through
    Delay,    // the server acts, and the reply waits `delayMs`
    Rubbish,  // the server acts, and the reply is a page that is no envelope
    Fail,     // the server does nothing and answers with its own error envelope
};

struct Fault {
    FaultKind kind = FaultKind::Refuse;
    int64_t delayMs = 0;
};

class LocalFaults {
public:
    static constexpr int64_t kEveryTime = -1;

    // Arms `kind` for the next `times` requests to `path` (below "/v1"; kEveryTime: until cleared).
    static void Arm(LocalDatabase& db, std::string_view path, FaultKind kind, int64_t times,
                    int64_t delayMs = 0);
    static void ClearAll(LocalDatabase& db);
    // The fault armed for this request to `path`, counting it off; nothing when none is armed.
    static std::optional<Fault> Take(LocalDatabase& db, std::string_view path);

    static std::optional<FaultKind> ParseKind(std::string_view word);
    // What stands in for an envelope when the reply is rubbish: a proxy's error page.
    static std::string RubbishReply();
};

}  // namespace cb::local
