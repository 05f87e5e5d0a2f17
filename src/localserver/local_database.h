// The local server's store: one SQLite file in WAL mode. Every request runs inside one
// transaction that is committed before the reply goes out, so a reply always describes what is
// on disk.
//
// Reads run beside each other and beside the writes, each on a reading connection of its own that
// sees the store as it was last committed. Writes take the one writing connection in turn; those
// that queue meanwhile are committed together, each inside a savepoint of its own, so that a
// crowd of saves waits for one flush of the log rather than one each. A store in memory has the
// writing connection alone.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace cb::local {

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& BindNull(int index);
    // True while a row is there to read.
    bool Step();
    void Run() { Step(); }
    std::string Text(int column) const;
    int64_t Int(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};

class LocalDatabase {
public:
    // ":memory:" keeps nothing on disk (tests).
    explicit LocalDatabase(const std::string& file);
    ~LocalDatabase();
    LocalDatabase(const LocalDatabase&) = delete;
    LocalDatabase& operator=(const LocalDatabase&) = delete;

    // Runs `work` in one transaction that may write: committed before it returns, rolled back
    // (and the exception passed on) when it throws. Writes run one at a time.
    void Transaction(const std::function<void()>& work);
    // Runs `work` in one transaction beside other readers. Should it try to write, that attempt is
    // rolled back and `work` runs again as Transaction runs it, so `work` must only set what it
    // hands out, never add to it. True when it ran as a write.
    bool ReadingTransaction(const std::function<void()>& work);
    // A statement on the connection of the transaction this thread is in (the writing one outside).
    Statement Prepare(std::string_view sql) { return Statement(Connection(), sql); }
    void Execute(std::string_view sql);
    // The steps of SQLite's machine that the statements this thread finished took, all stores
    // together: the work a request made of the store, whatever the machine's pace.
    static int64_t StepsTakenOnThisThread();

    struct Group;

private:
    sqlite3* Connection() const;
    sqlite3* TakeReader();
    void GiveBack(sqlite3* reader);
    // Commits the open group, or marks it failed; the writing lock is held.
    void SettleGroup();

    std::string file_;
    sqlite3* writer_ = nullptr;
    bool readersAllowed_ = false;

    std::mutex readersMutex_;
    std::vector<sqlite3*> idleReaders_;
    std::vector<sqlite3*> allReaders_;

    // The writes: the lock on the writing connection, the writers queued for it, and the group of
    // writes that its open transaction holds (none between groups).
    std::mutex writeMutex_;
    std::condition_variable groupSettled_;
    std::atomic<int> writersQueued_{0};
    std::shared_ptr<Group> openGroup_;
};

}  // namespace cb::local
