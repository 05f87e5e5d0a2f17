// The local server's store: one SQLite file in WAL mode. Every request runs inside one
// transaction that is committed before the reply goes out, so a reply always describes what is
// on disk. One connection, one request at a time inside it.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    void Transaction(const std::function<void()>& work);
    Statement Prepare(std::string_view sql) { return Statement(db_, sql); }
    void Execute(std::string_view sql);

private:
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};

}  // namespace cb::local
