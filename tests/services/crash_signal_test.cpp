#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/atomic_file.h"
#include "engine/device/detached_program.h"
#include "engine/device/device.h"
#include "engine/device/outside_world.h"
#include "engine/log/fatal_signal.h"
#include "engine/tasks/worker.h"
#include "localserver/local_endpoints.h"
#include "localserver/local_server.h"
#include "services/crash/crash_report_exception_handler.h"
#include "support/sanitized_overflow.h"
#include "support/scratch_folder.h"

namespace cb {
namespace {

// The program's own crashes, each in a function of the test program. The address and the way
// down are read from memory, so that the compiler sees no fault to warn of or to take away.
volatile std::uintptr_t s_nowhere = 16;
volatile bool s_stop = false;

[[gnu::noinline]] void AccessNowhere() { *reinterpret_cast<volatile int*>(s_nowhere) = 1; }

[[gnu::noinline]] int Deeper(int depth) {
    volatile char room[512];
    room[0] = static_cast<char>(depth);
    if (s_stop) return room[0];
    return Deeper(depth + 1) + room[0];
}
void OverflowTheStack() { Deeper(0); }
// On the worker, a thread the program started: only the thread that installed the handler had a
// stack for it, and the kernel ended the program with no report.
void OverflowTheWorkersStack() {
    engine::detail::SubmitToWorker(&OverflowTheStack);
    for (;;) pause();
}
// On a thread of the local server, which answers the game's requests in the same process.
void OverflowTheServersStack() {
    local::LocalEndpoints::Register(
        {"/crash/overflow", local::Access::Open, [](local::EndpointContext&) -> local::EndpointResult {
             OverflowTheStack();
             return local::EndpointResult::Data(engine::Json::MakeObject());
         }});
    static local::LocalServer server{local::LocalServerOptions{}};
    std::string error;
    if (server.Start(&error))
        httplib::Client("127.0.0.1", server.Port()).Post("/v1/crash/overflow", "", "application/json");
    for (;;) pause();
}

// On the thread that waits for a program the game started (an address opened in the browser),
// which only waits: a signal handled there overflows its stack, as anything run on it would.
std::set<pid_t> Threads() {
    std::set<pid_t> threads;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        threads.insert(std::stoi(task.path().filename().string()));
    return threads;
}
bool Waits(pid_t thread) {
    std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
    long number = -1;
    return call >> number && number == SYS_wait4;
}
void OverflowTheWaitersStack() {
    // The program keeps none of the test's descriptors, whose pipes would hold the test and its
    // runner until the program ends.
    for (const auto& file : std::filesystem::directory_iterator("/proc/self/fd"))
        if (int number = std::stoi(file.path().filename().string()); number > STDERR_FILENO)
            fcntl(number, F_SETFD, FD_CLOEXEC);
    const std::set<pid_t> before = Threads();
    engine::StartDetached({"/bin/sh", "-c", "exec sleep 10 </dev/null >/dev/null 2>&1"});
    pid_t waiter = 0;
    while (!waiter)
        for (pid_t thread : Threads())
            if (!before.contains(thread) && Waits(thread)) waiter = thread;
    struct sigaction overflow{};
    overflow.sa_handler = [](int) { OverflowTheStack(); };
    sigaction(SIGUSR1, &overflow, nullptr);
    syscall(SYS_tgkill, getpid(), waiter, SIGUSR1);
    for (;;) pause();
}

// An illegal instruction with the stack's pointer and its frame's lost: the handler still runs, on
// its own stack, but the calls below it cannot be walked.
[[gnu::noinline]] void LoseTheStackAndTrap() {
#if defined(__x86_64__)
    asm volatile("mov $16, %%rsp\n\tmov $16, %%rbp\n\tud2" ::: "memory");
#endif
}

[[noreturn]] void Throw() { throw std::runtime_error("escaped"); }
void EndByAnException() noexcept { Throw(); }

struct Crash {
    const char* what;
    void (*crash)();
    int signal;
    // What the report holds after the custom key's line, where the build writes one.
    const char* report;
    // What the standard error says under the sanitizers, which report these signals themselves.
    const char* sanitizers;
    // Whether the failed call is the program's own; an abort's first calls are the C library's.
    bool failsInTheProgram = true;
};

// A stack that overflowed faults at an address near its end, which differs from run to run.
constexpr const char* kOverflowReport =
    "fatal error_type=Error\nFatal signal 11 \\(SIGSEGV\\): a bad memory access at 0x[0-9a-f]+\n";

const Crash kCrashes[] = {
    {"a bad memory access", &AccessNowhere, SIGSEGV,
     "fatal error_type=Error\nFatal signal 11 \\(SIGSEGV\\): a bad memory access at 0x10\n",
     "SEGV on unknown"},
    {"a stack that overflowed", &OverflowTheStack, SIGSEGV, kOverflowReport, testing::kSanitizedOverflowLine},
    {"a stack that overflowed on the worker", &OverflowTheWorkersStack, SIGSEGV, kOverflowReport,
     testing::kSanitizedOverflowLine},
    {"a stack that overflowed answering a request", &OverflowTheServersStack, SIGSEGV, kOverflowReport,
     testing::kSanitizedOverflowLine},
    {"a stack that overflowed on the thread that waits for a program", &OverflowTheWaitersStack, SIGSEGV,
     kOverflowReport, testing::kSanitizedOverflowLine},
    {"an abort", [] { std::abort(); }, SIGABRT,
     "fatal error_type=Error\nFatal signal 6 \\(SIGABRT\\): the program aborted\n", "", false},
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Read(const std::filesystem::path& file) { return engine::ReadWholeFile(file).value_or(""); }

// A call as the report gives it: "file(function+offset)[address]".
bool InTheProgram(const std::string& call) {
    static const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe").filename();
    std::size_t open = call.find('(');
    return open != std::string::npos && std::filesystem::path(call.substr(0, open)).filename() == program;
}

class CrashSignalDeathTest : public ::testing::Test {
protected:
    // In the child: a device of its own, the reports installed as the game installs them at start,
    // and one custom key set.
    void Install(
        std::unique_ptr<engine::CrashReporter> reports = std::make_unique<engine::DesktopCrashReporter>()) {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
        engine::OutsideWorld::SetCrashReports(std::move(reports));
        CrashReportExceptionHandler::Initialize();
        engine::OutsideWorld::CrashReports().SetCustomKey("error_type", "Error");
    }
    std::string Reports() const { return Read(folder_ / "logs" / "crash_reports.log"); }

    cb::testing::ScratchFolder folder_{"crash-signal", cb::testing::ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

// Each crash still ends the program by its own signal, and its report names the signal and the
// calls that led to it: the first the program's call that failed, not the report's own handler or
// the kernel's return into it.
TEST_F(CrashSignalDeathTest, AFatalSignalIsReportedWithItsCallsAndStillEndsTheProgram) {
    for (const Crash& crash : kCrashes) {
        std::filesystem::remove_all(folder_.Path());
        if (!engine::FatalSignalReport::kBuilt) {
            EXPECT_EXIT(
                {
                    Install();
                    crash.crash();
                },
                [&crash](int status) {
                    return crash.signal == SIGABRT ? ::testing::KilledBySignal(SIGABRT)(status) : status != 0;
                },
                crash.sanitizers)
                << crash.what;
            continue;
        }
        EXPECT_EXIT(
            {
                Install();
                crash.crash();
            },
            ::testing::KilledBySignal(crash.signal), "")
            << crash.what;
        std::string reports = Reports();
        std::smatch report;
        ASSERT_TRUE(std::regex_search(reports, report, std::regex(crash.report))) << crash.what << "\n"
                                                                                  << reports;
        std::vector<std::string> calls = Lines(reports.substr(report.position() + report.length()));
        ASSERT_FALSE(calls.empty()) << crash.what;
        if (crash.failsInTheProgram)
            EXPECT_TRUE(InTheProgram(calls[0])) << crash.what << "\n" << reports;
        else
            EXPECT_TRUE(std::ranges::any_of(calls, InTheProgram)) << crash.what << "\n" << reports;
    }
}

// A stack too broken to walk faults again as the report reads its calls: the report says so, and
// the program still ends by its own signal. It waited two seconds for a report that could not
// finish, and then ended by the second fault's SIGSEGV.
TEST_F(CrashSignalDeathTest, AStackTooBrokenToWalkStillEndsTheProgramByItsOwnSignal) {
    if (!engine::FatalSignalReport::kBuilt) GTEST_SKIP() << "the sanitizers report these signals themselves";
#if !defined(__x86_64__)
    GTEST_SKIP() << "the stack is lost by this processor's own instructions";
#endif
    EXPECT_EXIT(
        {
            Install();
            LoseTheStackAndTrap();
        },
        ::testing::KilledBySignal(SIGILL), "");
    const std::string reports = Reports();
    EXPECT_NE(reports.find("fatal error_type=Error\nFatal signal 4 (SIGILL): an illegal instruction\n"
                           "The calls could not be read\n"),
              std::string::npos)
        << reports;
}

// The end that an exception nothing caught brings is reported as that exception, once: the abort
// that follows it writes no second report.
TEST_F(CrashSignalDeathTest, AnExceptionThatEndsTheProgramIsReportedOnce) {
    EXPECT_EXIT(
        {
            Install();
            EndByAnException();
        },
        ::testing::KilledBySignal(SIGABRT),
        "terminate called after throwing an instance of 'std::runtime_error'");
    std::string reports = Reports();
    EXPECT_NE(reports.find("non-fatal error_type=Error is_terminating=True\nescaped\n"), std::string::npos)
        << reports;
    EXPECT_EQ(reports.find("Fatal signal"), std::string::npos) << reports;
}

// A report of that exception which fails leaves the end to the abort's report: the end was taken
// as reported all the same, and the file kept no line of it.
class ReportsThatFailToLog : public engine::DesktopCrashReporter {
public:
    void Log(std::string_view) override { throw std::runtime_error("the service failed"); }
};

TEST_F(CrashSignalDeathTest, AnExceptionWhoseReportFailedIsReportedByTheAbortThatEndsTheProgram) {
    if (!engine::FatalSignalReport::kBuilt) GTEST_SKIP() << "the sanitizers report these signals themselves";
    EXPECT_EXIT(
        {
            Install(std::make_unique<ReportsThatFailToLog>());
            EndByAnException();
        },
        ::testing::KilledBySignal(SIGABRT),
        "terminate called after throwing an instance of 'std::runtime_error'");
    std::string reports = Reports();
    EXPECT_NE(
        reports.find(
            "fatal error_type=Error is_terminating=True\nFatal signal 6 (SIGABRT): the program aborted\n"),
        std::string::npos)
        << reports;
}

// A report being written keeps its file while the reports follow it anew, as the service does with
// each line it takes. The descriptor the report wrote to was closed under it, so that the rest of
// the report was lost, or went into whatever file was opened next and took the descriptor.
TEST_F(CrashSignalDeathTest, AReportBeingWrittenKeepsItsFileAsTheReportsFollowIt) {
    if (!engine::FatalSignalReport::kBuilt) GTEST_SKIP() << "the sanitizers report these signals themselves";
    const std::filesystem::path report = folder_ / "report.log", other = folder_ / "other.log";
    EXPECT_EXIT(
        {
            std::filesystem::create_directories(folder_.Path());
            engine::FatalSignalReport::WriteTo(report);
            std::thread([&report, &other] {
                for (;;) {
                    engine::FatalSignalReport::WriteTo(report);
                    const int opened = open(other.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
                    if (opened >= 0) close(opened);
                }
            }).detach();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            AccessNowhere();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string reports = Read(report);
    const std::vector<std::string> lines = Lines(reports);
    ASSERT_GE(lines.size(), 2u) << reports;
    EXPECT_EQ(lines[0].rfind("Fatal signal 11 (SIGSEGV)", 0), 0u) << reports;
    EXPECT_TRUE(InTheProgram(lines[1])) << reports;
    EXPECT_EQ(Read(other), "");
}

// The report follows the record's file to a device opened anew, here in the same folder made anew
// as the driver does for each game it plays: the file opened for the first device was removed with
// its folder.
TEST_F(CrashSignalDeathTest, TheReportFollowsADeviceOpenedAnewInAFolderMadeAnew) {
    if (!engine::FatalSignalReport::kBuilt) GTEST_SKIP() << "the sanitizers report these signals themselves";
    EXPECT_EXIT(
        {
            Install();
            device_.reset();
            std::filesystem::remove_all(folder_.Path());
            std::string error;
            device_ = engine::Device::Open(folder_.String(), &error);
            engine::OutsideWorld::CrashReports().SetCustomKey("stage", "2");
            AccessNowhere();
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const std::string reports = Reports();
    EXPECT_NE(reports.find("fatal error_type=Error stage=2\nFatal signal 11 (SIGSEGV)"), std::string::npos)
        << reports;
}

// The first line stays whole while keys change on another thread as the report is written: a
// logged error sets four in a row. The line was read from one of two buffers, and two changes
// during one report rewrote the buffer being read, so that the line came out with one line's
// length and another's text. Three lines of three lengths, so that neither buffer always holds
// the same one.
TEST_F(CrashSignalDeathTest, TheFirstLineStaysWholeWhileKeysChangeAsTheReportIsWritten) {
    if (!engine::FatalSignalReport::kBuilt) GTEST_SKIP() << "the sanitizers report these signals themselves";
    const std::filesystem::path report = folder_ / "report.log";
    const std::string heads[] = {std::string(engine::FatalSignalReport::kMostHeadBytes, 'a'),
                                 std::string(1000, 'b'), std::string(10, 'c')};
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        std::filesystem::remove_all(folder_.Path());
        EXPECT_EXIT(
            {
                std::filesystem::create_directories(folder_.Path());
                engine::FatalSignalReport::WriteTo(report);
                // The fault comes once the lines are changing: on a busy machine the thread may
                // not have begun within the wait, and the report then had no first line at all.
                std::atomic<bool> changing{false};
                std::thread([&heads, &changing] {
                    for (std::size_t i = 0;; ++i) {
                        engine::FatalSignalReport::SetHead(heads[i % std::size(heads)]);
                        changing = true;
                    }
                }).detach();
                while (!changing) std::this_thread::yield();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                AccessNowhere();
            },
            ::testing::KilledBySignal(SIGSEGV), "");
        const std::vector<std::string> lines = Lines(Read(report));
        ASSERT_GE(lines.size(), 2u) << "round " << round;
        EXPECT_TRUE(std::ranges::find(heads, lines[0]) != std::end(heads))
            << "round " << round << ": a line of " << lines[0].size() << " bytes, "
            << std::ranges::count(lines[0], 'a') << " of them a, " << std::ranges::count(lines[0], 'b')
            << " b and " << std::ranges::count(lines[0], 'c') << " c";
        EXPECT_EQ(lines[1].rfind("Fatal signal 11 (SIGSEGV)", 0), 0u) << "round " << round;
    }
}

}  // namespace
}  // namespace cb
