/*
 * Checks how the store behaves when reads and writes meet, on a file with several threads and in
 * memory on one connection. Work is handed over as a closure to Transaction or ReadingTransaction,
 * and statements are prepared inside it. On the file store, a reading closure that writes is run a
 * second time as a write, so it must set its results afresh and not add to them. The threaded
 * tests order their steps with latches and a promise and not by sleeping.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "localserver/local_database.h"
#include "support/scratch_folder.h"

namespace cb::local {
namespace {

// The longest a test waits for another thread, so that a read blocked by a write fails the test
// and does not hang it.
constexpr auto kPatience = std::chrono::seconds(10);

class LocalDatabaseTest : public ::testing::Test {
protected:
    LocalDatabaseTest() {
        db_.Transaction([&] { db_.Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY)"); });
    }

    // The count is copied out while the transaction is open, and assigned, not added, because the
    // closure may be run more than once.
    int64_t Rows() {
        int64_t count = 0;
        db_.ReadingTransaction([&] {
            auto read = db_.Prepare("SELECT COUNT(*) FROM rows");
            read.Step();
            count = read.Int(0);
        });
        return count;
    }
    // Opens no transaction of its own; the callers run it inside one, which decides whether the
    // row stays.
    void Insert(int64_t id) { db_.Prepare("INSERT INTO rows (id) VALUES (?)").Bind(1, id).Run(); }

    // Declared before db_ so that the folder exists when the database opens its file, and is
    // destroyed only after the database.
    const cb::testing::ScratchFolder folder_{"local-database"};
    LocalDatabase db_{(folder_ / "store.sqlite3").string()};
};

TEST_F(LocalDatabaseTest, AReadRunsWhileAWriteIsOpenAndSeesWhatWasLastCommitted) {
    std::promise<void> readDone;
    std::latch writing(1);
    std::thread writer([&] {
        db_.Transaction([&] {
            Insert(1);
            writing.count_down();
            // Holds the write open until the read has answered. Without the time limit, a read
            // that waits for this write would leave both waiting for each other.
            readDone.get_future().wait_for(kPatience);
        });
    });
    writing.wait();
    // The read gets a thread of its own so that the test can give up waiting for it.
    auto read = std::async(std::launch::async, [&] { return Rows(); });
    ASSERT_EQ(read.wait_for(kPatience), std::future_status::ready) << "the read waited for the write";
    EXPECT_EQ(read.get(), 0) << "a write not yet committed is not seen";
    readDone.set_value();
    writer.join();
    EXPECT_EQ(Rows(), 1);
}

TEST_F(LocalDatabaseTest, AReadThatWritesRunsAgainAsAWriteAndWritesOnce) {
    // However the work meets the refused write (passed on, or caught and turned into an answer of
    // its own), it runs again as a write, and only that run's answer stands.
    for (bool caught : {false, true}) {
        int runs = 0;
        int64_t seen = -1;
        const bool wrote = db_.ReadingTransaction([&] {
            ++runs;
            auto read = db_.Prepare("SELECT COUNT(*) FROM rows");
            read.Step();
            // Each run overwrites what the one before saw. In the first round the table is empty,
            // so 0 stands; in the second it holds id 10, so 1 stands.
            seen = read.Int(0);
            try {
                Insert(caught ? 11 : 10);
            } catch (const std::runtime_error&) {
                if (!caught) throw;
                // If the refused run's answer were kept, this -1 would show in the check below.
                seen = -1;
            }
        });
        EXPECT_TRUE(wrote) << caught;
        EXPECT_EQ(runs, 2) << caught;
        EXPECT_EQ(seen, caught ? 1 : 0) << "the write's own run answers";
    }
    EXPECT_EQ(Rows(), 2);
    EXPECT_FALSE(db_.ReadingTransaction([&] { db_.Prepare("SELECT COUNT(*) FROM rows").Step(); }))
        << "a read alone stays a read";
}

TEST_F(LocalDatabaseTest, WritesQueuedTogetherLandEachAndAFailedOneLandsNothing) {
    constexpr int kWriters = 48;
    // Lets all 48 threads go at once, so that their writes queue up together.
    std::latch start(kWriters);
    std::atomic<int> failures = 0;
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
        writers.emplace_back([&, i] {
            start.arrive_and_wait();
            try {
                db_.Transaction([&] {
                    Insert(i);
                    // Thrown after the insert, so the row has to be undone. It hits i = 3, 7, 11
                    // and so on: 12 of the 48 writers.
                    if (i % 4 == 3) throw std::invalid_argument("refused");
                });
            } catch (const std::invalid_argument&) {
                ++failures;
            }
        });
    for (std::thread& writer : writers) writer.join();
    EXPECT_EQ(failures, kWriters / 4) << "each failure reaches its own caller";
    db_.ReadingTransaction([&] {
        for (int i = 0; i < kWriters; ++i) {
            auto read = db_.Prepare("SELECT COUNT(*) FROM rows WHERE id = ?");
            read.Bind(1, i).Step();
            EXPECT_EQ(read.Int(0), i % 4 == 3 ? 0 : 1) << i;
        }
    });
}

TEST(LocalDatabaseInMemory, ReadsAndWritesShareTheOneConnection) {
    LocalDatabase db(":memory:");
    db.Transaction([&] { db.Execute("CREATE TABLE rows (id INTEGER PRIMARY KEY)"); });
    // The one connection takes the insert, and the call still reports that its work wrote.
    EXPECT_TRUE(db.ReadingTransaction([&] { db.Execute("INSERT INTO rows (id) VALUES (1)"); }));
    int64_t count = 0;
    db.ReadingTransaction([&] {
        auto read = db.Prepare("SELECT COUNT(*) FROM rows");
        read.Step();
        count = read.Int(0);
    });
    EXPECT_EQ(count, 1);
}

// Text that holds no statement prepares to none: counting a statement's work must not read it.
TEST(LocalDatabaseInMemory, TextWithoutAStatementEndsLikeAnyOther) {
    LocalDatabase db(":memory:");
    // The counter belongs to the thread, so the test compares it before and after and does not
    // expect zero.
    const int64_t before = LocalDatabase::StepsTakenOnThisThread();
    for (const char* text : {"", "   ", "-- nothing to run"}) db.Prepare(text);
    EXPECT_EQ(LocalDatabase::StepsTakenOnThisThread(), before);
}

}  // namespace
}  // namespace cb::local
