// The balance tables, served by hash. Each is a view of the table's one source file under
// assets/, named in assets/server/balance_tables.json, or written from the server's clock (the
// event calendar), unless an operator has stored a changed version in the database; its hash is
// the SHA-256 of the text served.
#include "localserver/families/balance_tables.h"

#include <openssl/sha.h>

#include <fmt/format.h>

#include <mutex>

#include "engine/assets/assets.h"
#include "engine/device/atomic_file.h"
#include "localserver/families/event_schedule_table.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

constexpr size_t kMaxNamesPerRequest = 50;

struct Table {
    std::string name;
    std::string hash;
    std::string json;
};

std::string Sha256(const std::string& text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    std::string hex;
    for (unsigned char b : digest) hex += fmt::format("{:02x}", b);
    return hex;
}

const SchemaRegistration kEdits(
    "CREATE TABLE IF NOT EXISTS balance_edits (name TEXT PRIMARY KEY, json TEXT NOT NULL)");

// Read once: the files do not change while the server runs.
const std::vector<Table>& FileTables() {
    static std::vector<Table> tables;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        auto root = engine::Assets::FindRoot();
        if (!root) return;
        try {
            engine::Json manifest = engine::Json::Parse(
                engine::ReadWholeFile(*root / "server" / "balance_tables.json").value_or(""));
            for (const auto& [name, path] : manifest.AsObject()) {
                if (!path.IsString() || !engine::Assets::IsSafePath(path.AsString())) continue;
                std::string json = engine::ReadWholeFile(*root / path.AsString()).value_or("");
                if (!json.empty()) tables.push_back({name, Sha256(json), json});
            }
        } catch (const engine::JsonError&) {
        }
    });
    return tables;
}

std::vector<std::pair<std::string, BuiltTable>>& BuiltTables() {
    static std::vector<std::pair<std::string, BuiltTable>> tables;
    return tables;
}

// Tables that follow the clock: their text is that of the moment asked.
std::vector<Table> ClockTables(engine::DateTime now) {
    std::string schedule = EventScheduleTableText(now);
    std::string hash = Sha256(schedule);
    std::vector<Table> tables{{"EventSchedule", std::move(hash), std::move(schedule)}};
    for (const auto& [name, build] : BuiltTables()) {
        std::string json = build(now);
        tables.push_back({name, Sha256(json), std::move(json)});
    }
    return tables;
}

// The tables as served now: each file's or the clock's text, or the operator's version of it,
// which keeps the clock's text of the moment it was made and no longer follows the clock.
std::vector<Table> Tables(LocalDatabase& db, engine::DateTime now) {
    std::vector<Table> tables = FileTables();
    for (Table& table : ClockTables(now)) tables.push_back(std::move(table));
    for (Table& table : tables) {
        auto read = db.Prepare("SELECT json FROM balance_edits WHERE name = ?");
        read.Bind(1, table.name);
        if (!read.Step()) continue;
        table.json = read.Text(0);
        table.hash = Sha256(table.json);
    }
    return tables;
}

EndpointResult BalanceHashes(EndpointContext& context) {
    engine::Json list = engine::Json::MakeArray();
    for (const Table& table : Tables(context.db, context.now)) {
        engine::Json entry = engine::Json::MakeObject();
        entry["tableName"] = table.name;
        entry["hash"] = table.hash;
        list.Push(std::move(entry));
    }
    return EndpointResult::Data(std::move(list));
}

EndpointResult BalanceTables(EndpointContext& context) {
    const engine::Json& names = context.body["balanceNames"];
    if (!names.IsArray() || names.size() > kMaxNamesPerRequest)
        return EndpointResult::Refuse("balanceNames must be a list");
    engine::Json list = engine::Json::MakeArray();
    const std::vector<Table> tables = Tables(context.db, context.now);
    for (const engine::Json& name : names.AsArray()) {
        if (!name.IsString()) return EndpointResult::Refuse("balanceNames holds a name that is not text");
        for (const Table& table : tables) {
            if (table.name != name.AsString()) continue;
            engine::Json entry = engine::Json::MakeObject();
            entry["balance_name"] = table.name;
            entry["hash"] = table.hash;
            entry["jsonData"] = table.json;
            list.Push(std::move(entry));
        }
    }
    return EndpointResult::Data(std::move(list));
}

const EndpointRegistration kHashes({"/server/getBalanceHash", Access::Account, &BalanceHashes});
const EndpointRegistration kTables({"/server/getBalanceData", Access::Account, &BalanceTables});

}  // namespace

BuiltTableRegistration::BuiltTableRegistration(std::string name, BuiltTable build) {
    BuiltTables().emplace_back(std::move(name), std::move(build));
}

std::optional<std::string> BalanceTableText(LocalDatabase& db, std::string_view name, engine::DateTime now) {
    for (const Table& table : Tables(db, now))
        if (table.name == name) return table.json;
    return std::nullopt;
}

bool ReplaceBalanceTable(LocalDatabase& db, std::string_view name, const std::string& json,
                         engine::DateTime now) {
    if (!BalanceTableText(db, name, now)) return false;
    db.Prepare(
          "INSERT INTO balance_edits (name, json) VALUES (?, ?) ON CONFLICT(name) DO UPDATE SET json = "
          "excluded.json")
        .Bind(1, name)
        .Bind(2, json)
        .Run();
    return true;
}

}  // namespace cb::local
