#include "localserver/local_database.h"

#include <sqlite3.h>

#include <stdexcept>

#include "localserver/checked_values.h"

namespace cb::local {
namespace {

void NoteRefusedWrite(sqlite3* connection);

// The machine steps of every statement this thread finished (StepsTakenOnThisThread).
thread_local int64_t tStepsTaken = 0;

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    NoteRefusedWrite(db);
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

Statement::~Statement() {
    // Text without a statement (blank, or only a comment) prepares to none, whose status cannot be read.
    if (statement_) tStepsTaken += sqlite3_stmt_status(statement_, SQLITE_STMTSTATUS_VM_STEP, 0);
    sqlite3_finalize(statement_);
}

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

int64_t LocalDatabase::StepsTakenOnThisThread() { return tStepsTaken; }

namespace {

// The transaction this thread is in, if any: its store and connection, and whether that is a
// reading one whose attempt to write was refused.
struct InTransaction {
    const LocalDatabase* store = nullptr;
    sqlite3* connection = nullptr;
    bool reading = false;
    bool writeRefused = false;
};
thread_local InTransaction tInTransaction;

// Sets this thread's transaction for its scope, and puts back the one before.
class TransactionScope {
public:
    TransactionScope(const LocalDatabase* store, sqlite3* connection, bool reading)
        : before_(tInTransaction) {
        tInTransaction = {store, connection, reading, false};
    }
    ~TransactionScope() { tInTransaction = before_; }
    TransactionScope(const TransactionScope&) = delete;
    TransactionScope& operator=(const TransactionScope&) = delete;

private:
    InTransaction before_;
};

// A reading connection refuses every write (query_only) with SQLITE_READONLY; noted here so that
// the attempt runs again as a write, even when the work caught the failure itself.
void NoteRefusedWrite(sqlite3* connection) {
    if (tInTransaction.reading && tInTransaction.connection == connection &&
        sqlite3_errcode(connection) == SQLITE_READONLY)
        tInTransaction.writeRefused = true;
}

void ExecuteOn(sqlite3* connection, std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(connection, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        NoteRefusedWrite(connection);
        std::string text = message ? message : "unknown";
        sqlite3_free(message);
        throw std::runtime_error("sql: " + text);
    }
}

// A reader waits this long for a writer that is rebuilding the log's index; writes never wait on
// each other (they take the writing connection in turn).
constexpr int kBusyWaitMs = 5000;
// At most this many writes share one commit, so that the first of a long queue waits for few.
constexpr int kMostWritesAGroup = 32;

sqlite3* OpenConnection(const std::string& file, bool reading) {
    sqlite3* connection = nullptr;
    // A constructor that throws runs no destructor, so the handle (which SQLite hands out even
    // when the open fails) is closed here on every failure.
    try {
        if (sqlite3_open(file.c_str(), &connection) != SQLITE_OK) Fail(connection, "open " + file);
        sqlite3_busy_timeout(connection, kBusyWaitMs);
        if (!reading) {
            ExecuteOn(connection, "PRAGMA journal_mode=WAL");
            ExecuteOn(connection, "PRAGMA synchronous=FULL");
        }
        ExecuteOn(connection, "PRAGMA foreign_keys=ON");
        if (reading) ExecuteOn(connection, "PRAGMA query_only=ON");
        if (sqlite3_create_function_v2(connection, "CAPPED_SUM", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, nullptr, &CappedSumStep, &CappedSumFinal,
                                       nullptr) != SQLITE_OK)
            Fail(connection, "register CAPPED_SUM");
        if (sqlite3_create_function_v2(connection, "CAPPED_ADD", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, &CappedAdd, nullptr, nullptr, nullptr) != SQLITE_OK)
            Fail(connection, "register CAPPED_ADD");
    } catch (...) {
        sqlite3_close(connection);
        throw;
    }
    return connection;
}

// Whether the store's file keeps its log beside it, so that readers may see its last commit while a
// write goes on (a store in memory, or on a file system without shared memory, does not).
bool KeepsWriteAheadLog(sqlite3* writer) {
    Statement mode(writer, "PRAGMA journal_mode");
    return mode.Step() && mode.Text(0) == "wal";
}

void RollBackQuietly(sqlite3* connection) {
    if (!sqlite3_get_autocommit(connection)) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

// The writes that one transaction of the writing connection holds, committed as one.
struct LocalDatabase::Group {
    int writes = 0;
    bool settled = false;
    // Why its commit failed; empty when it held.
    std::string failure;
};

LocalDatabase::LocalDatabase(const std::string& file) : file_(file) {
    writer_ = OpenConnection(file, false);
    readersAllowed_ = file != ":memory:" && !file.empty() && KeepsWriteAheadLog(writer_);
}

LocalDatabase::~LocalDatabase() {
    for (sqlite3* reader : allReaders_) sqlite3_close(reader);
    sqlite3_close(writer_);
}

sqlite3* LocalDatabase::Connection() const {
    return tInTransaction.store == this ? tInTransaction.connection : writer_;
}

void LocalDatabase::Execute(std::string_view sql) { ExecuteOn(Connection(), sql); }

sqlite3* LocalDatabase::TakeReader() {
    {
        std::lock_guard lock(readersMutex_);
        if (!idleReaders_.empty()) {
            sqlite3* reader = idleReaders_.back();
            idleReaders_.pop_back();
            return reader;
        }
    }
    sqlite3* reader = OpenConnection(file_, true);
    std::lock_guard lock(readersMutex_);
    allReaders_.push_back(reader);
    return reader;
}

void LocalDatabase::GiveBack(sqlite3* reader) {
    std::lock_guard lock(readersMutex_);
    idleReaders_.push_back(reader);
}

bool LocalDatabase::ReadingTransaction(const std::function<void()>& work) {
    // A transaction cannot open inside another; Transaction says so as before.
    if (!readersAllowed_ || tInTransaction.store == this) {
        Transaction(work);
        return true;
    }
    sqlite3* reader = TakeReader();
    bool refused = false;
    try {
        TransactionScope scope(this, reader, true);
        ExecuteOn(reader, "BEGIN");
        try {
            work();
        } catch (...) {
            if (!tInTransaction.writeRefused) throw;
        }
        refused = tInTransaction.writeRefused;
        if (refused)
            RollBackQuietly(reader);
        else
            ExecuteOn(reader, "COMMIT");
    } catch (...) {
        RollBackQuietly(reader);
        GiveBack(reader);
        throw;
    }
    GiveBack(reader);
    if (!refused) return false;
    Transaction(work);
    return true;
}

void LocalDatabase::SettleGroup() {
    Group& group = *openGroup_;
    if (!group.failure.empty()) {
        RollBackQuietly(writer_);
    } else if (sqlite3_get_autocommit(writer_)) {
        group.failure = "the store's transaction was rolled back";
    } else if (sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        group.failure = std::string("commit: ") + sqlite3_errmsg(writer_);
        RollBackQuietly(writer_);
    }
    group.settled = true;
    openGroup_.reset();
    groupSettled_.notify_all();
}

void LocalDatabase::Transaction(const std::function<void()>& work) {
    if (tInTransaction.store == this) throw std::runtime_error("sql: a transaction inside a transaction");
    ++writersQueued_;
    std::unique_lock lock(writeMutex_);
    --writersQueued_;
    if (!openGroup_) {
        ExecuteOn(writer_, "BEGIN IMMEDIATE");
        openGroup_ = std::make_shared<Group>();
    }
    const std::shared_ptr<Group> group = openGroup_;
    std::exception_ptr failure;
    try {
        TransactionScope scope(this, writer_, false);
        ExecuteOn(writer_, "SAVEPOINT request");
        try {
            work();
            ExecuteOn(writer_, "RELEASE request");
        } catch (...) {
            failure = std::current_exception();
            // A failure that SQLite answers by rolling the whole transaction back (a full disk, an
            // I/O error) took the group's other writes with it; any other undoes this write alone.
            if (sqlite3_get_autocommit(writer_)) {
                group->failure = "the store's transaction was rolled back";
            } else {
                ExecuteOn(writer_, "ROLLBACK TO request");
                ExecuteOn(writer_, "RELEASE request");
            }
        }
    } catch (...) {
        // The savepoint could not be opened or undone: the group is not to be trusted.
        if (!failure) failure = std::current_exception();
        group->failure = "a write could not be undone";
    }
    ++group->writes;
    // The last of the queue commits the group, and the others wait for it: a reply goes out only
    // once what it describes is on disk.
    if (writersQueued_ == 0 || group->writes >= kMostWritesAGroup || !group->failure.empty())
        SettleGroup();
    else
        groupSettled_.wait(lock, [&] { return group->settled; });
    if (failure) std::rethrow_exception(failure);
    if (!group->failure.empty()) throw std::runtime_error("sql: " + group->failure);
}

}  // namespace cb::local
