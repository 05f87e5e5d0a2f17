#include "localserver/local_database.h"

#include <sqlite3.h>

#include <stdexcept>

#include "localserver/checked_values.h"

namespace cb::local {
namespace {

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// CAPPED_SUM(x) and CAPPED_ADD(a, b): sums of whole numbers held at the 64-bit limits, where SUM and
// + fail the whole statement with "integer overflow". Every total the server keeps or reads over
// values that players sent goes through them, so one forged number cannot break anyone's read.
// CAPPED_SUM over no rows is 0.
struct CappedSum {
    int64_t sum = 0;
};

void CappedSumStep(sqlite3_context* context, int, sqlite3_value** values) {
    auto* state = static_cast<CappedSum*>(sqlite3_aggregate_context(context, sizeof(CappedSum)));
    if (state && sqlite3_value_type(values[0]) != SQLITE_NULL)
        state->sum = SaturatingAdd(state->sum, sqlite3_value_int64(values[0]));
}

void CappedSumFinal(sqlite3_context* context) {
    auto* state = static_cast<CappedSum*>(sqlite3_aggregate_context(context, 0));
    sqlite3_result_int64(context, state ? state->sum : 0);
}

void CappedAdd(sqlite3_context* context, int, sqlite3_value** values) {
    sqlite3_result_int64(context,
                         SaturatingAdd(sqlite3_value_int64(values[0]), sqlite3_value_int64(values[1])));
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
        if (sqlite3_create_function_v2(db_, "CAPPED_SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       nullptr, &CappedSumStep, &CappedSumFinal, nullptr) != SQLITE_OK)
            Fail(db_, "register CAPPED_SUM");
        if (sqlite3_create_function_v2(db_, "CAPPED_ADD", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                       &CappedAdd, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(db_, "register CAPPED_ADD");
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
