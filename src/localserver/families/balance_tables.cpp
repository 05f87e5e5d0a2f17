// The balance tables, served by hash. Each is a view of the table's one source file under
// assets/, named in assets/server/balance_tables.json, or written from the server's clock (the
// event calendar), unless an operator has stored a changed version in the database; its hash is
// the SHA-256 of the text served.
#include "localserver/families/balance_tables.h"

#include <openssl/sha.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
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

// A table served from its file: the text is read again when served, not held.
struct FileTable {
    std::string name;
    std::string hash;
    std::filesystem::path file;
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

// Hashed once: the files do not change while the server runs.
const std::vector<FileTable>& FileTables() {
    static std::vector<FileTable> tables;
    static std::once_flag loaded;
    std::call_once(loaded, [] {
        auto root = engine::Assets::FindRoot();
        if (!root) return;
        try {
            engine::Json manifest = engine::Json::Parse(
                engine::ReadWholeFile(*root / "server" / "balance_tables.json").value_or(""));
            for (const auto& [name, path] : manifest.AsObject()) {
                if (!path.IsString() || !engine::Assets::IsSafePath(path.AsString())) continue;
                std::filesystem::path file = *root / path.AsString();
                std::string json = engine::ReadWholeFile(file).value_or("");
                if (!json.empty()) tables.push_back({name, Sha256(json), std::move(file)});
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

// Tables that follow the clock (all, or the one named): their text is that of the moment asked.
std::vector<Table> ClockTables(engine::DateTime now, std::optional<std::string_view> only) {
    constexpr std::string_view kSchedule = "EventSchedule";
    std::vector<Table> tables;
    auto add = [&](std::string_view name, std::string json) {
        std::string hash = Sha256(json);
        tables.push_back({std::string(name), std::move(hash), std::move(json)});
    };
    if (!only || *only == kSchedule) add(kSchedule, EventScheduleTableText(now));
    for (const auto& [name, build] : BuiltTables())
        if (!only || *only == name) add(name, build(now));
    return tables;
}

// The operator's version of a table, which keeps the clock's text of the moment it was made and no
// longer follows the clock.
std::optional<std::string> EditOf(LocalDatabase& db, const std::string& name) {
    auto read = db.Prepare("SELECT json FROM balance_edits WHERE name = ?");
    read.Bind(1, name);
    if (!read.Step()) return std::nullopt;
    return read.Text(0);
}

// The tables as served now, the files' first, each by its file's or the clock's text or the
// operator's version of it. `withText` false leaves the files' texts unread (their hashes are
// known).
std::vector<Table> Tables(LocalDatabase& db, engine::DateTime now, bool withText,
                          std::optional<std::string_view> only = std::nullopt) {
    std::vector<Table> tables;
    for (const FileTable& file : FileTables()) {
        if (only && file.name != *only) continue;
        if (std::optional<std::string> edit = EditOf(db, file.name)) {
            tables.push_back({file.name, Sha256(*edit), std::move(*edit)});
        } else {
            std::string json = withText ? engine::ReadWholeFile(file.file).value_or("") : std::string();
            tables.push_back({file.name, file.hash, std::move(json)});
        }
    }
    for (Table& table : ClockTables(now, only)) {
        if (std::optional<std::string> edit = EditOf(db, table.name)) {
            table.json = std::move(*edit);
            table.hash = Sha256(table.json);
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

EndpointResult BalanceHashes(EndpointContext& context) {
    engine::Json list = engine::Json::MakeArray();
    for (const Table& table : Tables(context.db, context.now, false)) {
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
    for (const engine::Json& name : names.AsArray()) {
        if (!name.IsString()) return EndpointResult::Refuse("balanceNames holds a name that is not text");
        for (Table& table : Tables(context.db, context.now, true, name.AsString())) {
            engine::Json entry = engine::Json::MakeObject();
            entry["balance_name"] = table.name;
            entry["hash"] = table.hash;
            entry["jsonData"] = std::move(table.json);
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
    std::vector<Table> tables = Tables(db, now, true, name);
    if (tables.empty()) return std::nullopt;
    return std::move(tables.front().json);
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

namespace {

std::vector<engine::Json> ReadTableRows(LocalDatabase& db, std::string_view name) {
    std::vector<engine::Json> rows;
    auto text = BalanceTableText(db, name, engine::DateTime::SystemUtcNow());
    if (!text) return rows;
    try {
        engine::Json table = engine::Json::Parse(*text);
        const engine::Json* datas = table.IsObject() ? table.Find("datas") : nullptr;
        if (!datas || !datas->IsArray()) return rows;
        for (const engine::Json& row : datas->AsArray())
            if (row.IsObject()) rows.push_back(row);
    } catch (const engine::JsonError&) {
    }
    return rows;
}

}  // namespace

const std::vector<engine::Json>& ServedTableRows(LocalDatabase& db, std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<engine::Json>, std::less<>> cache;
    std::lock_guard lock(mutex);
    auto found = cache.find(name);
    if (found == cache.end()) found = cache.emplace(std::string(name), ReadTableRows(db, name)).first;
    return found->second;
}

}  // namespace cb::local
