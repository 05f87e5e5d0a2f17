#include "localserver/local_database.h"

#include <sqlite3.h>

#include <stdexcept>

namespace cb::local {
namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

}  // namespace

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &statement_, nullptr) != SQLITE_OK)
        Fail(db, "prepare");
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Statement& Statement::Bind(int index, std::string_view text) {
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::BindNull(int index) {
    sqlite3_bind_null(statement_, index);
    return *this;
}

bool Statement::Step() {
    int result = sqlite3_step(statement_);
    if (result == SQLITE_ROW) return true;
    if (result == SQLITE_DONE) return false;
    Fail(db_, "step");
}

std::string Statement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(statement_, column))
                : std::string();
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(statement_, column); }

bool Statement::IsNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

LocalDatabase::LocalDatabase(const std::string& file) {
    // A constructor that throws runs no destructor, so the handle (which SQLite hands out even
    // when the open fails) is closed here on every failure.
    try {
        if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) Fail(db_, "open " + file);
        Execute("PRAGMA journal_mode=WAL");
        Execute("PRAGMA synchronous=FULL");
        Execute("PRAGMA foreign_keys=ON");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

LocalDatabase::~LocalDatabase() { sqlite3_close(db_); }

void LocalDatabase::Execute(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw std::runtime_error("sql: " + text);
    }
}

void LocalDatabase::Transaction(const std::function<void()>& work) {
    std::lock_guard lock(mutex_);
    Execute("BEGIN IMMEDIATE");
    try {
        work();
    } catch (...) {
        Execute("ROLLBACK");
        throw;
    }
    Execute("COMMIT");
}

}  // namespace cb::local
