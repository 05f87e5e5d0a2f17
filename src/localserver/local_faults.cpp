/*
 * Keeps the armed faults as one table row per path and hands them to requests one at a time. Take
 * reads the row and counts it down in the same call, so its caller should hold one transaction
 * around it, as LocalServer::ArmedFault does. Kinds are stored as words, and one table of names
 * serves both directions.
 */
#include "localserver/local_faults.h"

#include <array>
#include <utility>

#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

const SchemaRegistration kFaults(
    "CREATE TABLE IF NOT EXISTS faults (path TEXT PRIMARY KEY, kind TEXT NOT NULL, "
    "times INTEGER NOT NULL, delay_ms INTEGER NOT NULL DEFAULT 0)");

// Rows hold these words, so after one is renamed, ParseKind no longer knows the rows already
// stored and Take serves them as Refuse.
constexpr std::array<std::pair<std::string_view, FaultKind>, 5> kKindNames{{
    {"refuse", FaultKind::Refuse},
    {"cut", FaultKind::Cut},
    {"delay", FaultKind::Delay},
    {"rubbish", FaultKind::Rubbish},
    {"fail", FaultKind::Fail},
}};

std::string_view NameOf(FaultKind kind) {
    for (const auto& [name, known] : kKindNames)
        if (known == kind) return name;
    return "refuse";
}

}  // namespace

// Arming a path again replaces its count and does not add to it: 3 and then 1 leaves 1.
void LocalFaults::Arm(LocalDatabase& db, std::string_view path, FaultKind kind, int64_t times,
                      int64_t delayMs) {
    db.Prepare(
          "INSERT INTO faults (path, kind, times, delay_ms) VALUES (?, ?, ?, ?) ON CONFLICT(path) DO UPDATE "
          "SET kind = excluded.kind, times = excluded.times, delay_ms = excluded.delay_ms")
        .Bind(1, path)
        .Bind(2, NameOf(kind))
        .Bind(3, times)
        .Bind(4, delayMs)
        .Run();
}

void LocalFaults::ClearAll(LocalDatabase& db) { db.Execute("DELETE FROM faults"); }

std::optional<Fault> LocalFaults::Take(LocalDatabase& db, std::string_view path) {
    auto read = db.Prepare("SELECT kind, times, delay_ms FROM faults WHERE path = ?");
    read.Bind(1, path);
    if (!read.Step()) return std::nullopt;
    std::optional<FaultKind> kind = ParseKind(read.Text(0));
    const int64_t times = read.Int(1);
    Fault fault{kind.value_or(FaultKind::Refuse), read.Int(2)};
    // Armed for 2, the first request lowers the row to 1, the second deletes it, and both get the
    // fault. A negative count such as kEveryTime matches neither branch and stays.
    if (times == 1 || times == 0)
        db.Prepare("DELETE FROM faults WHERE path = ?").Bind(1, path).Run();
    else if (times > 1)
        db.Prepare("UPDATE faults SET times = times - 1 WHERE path = ?").Bind(1, path).Run();
    if (times == 0) return std::nullopt;
    return fault;
}

std::optional<FaultKind> LocalFaults::ParseKind(std::string_view word) {
    for (const auto& [name, kind] : kKindNames)
        if (name == word) return kind;
    return std::nullopt;
}

std::string LocalFaults::RubbishReply() {
    return "<html><head><title>502 Bad Gateway</title></head><body>\x8b\x08\xff upstream sent an invalid "
           "response</body></html>";
}

}  // namespace cb::local
