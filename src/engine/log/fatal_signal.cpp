#include "engine/log/fatal_signal.h"

#include <execinfo.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csetjmp>
#include <csignal>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CB_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CB_SANITIZED 1
#endif
#endif

namespace engine {

#ifdef CB_SANITIZED
const bool FatalSignalReport::kBuilt = false;
#else
const bool FatalSignalReport::kBuilt = true;
#endif

namespace {

struct FatalSignal {
    int number;
    const char* name;
    const char* what;
};

constexpr std::array<FatalSignal, 5> kFatalSignals{{
    {SIGSEGV, "SIGSEGV", "a bad memory access"},
    {SIGBUS, "SIGBUS", "a bad memory access"},
    {SIGFPE, "SIGFPE", "an arithmetic fault"},
    {SIGILL, "SIGILL", "an illegal instruction"},
    {SIGABRT, "SIGABRT", "the program aborted"},
}};

constexpr int kMostFrames = 64;
// This report's own frames: the handler and the report's writing.
constexpr int kOwnFrames = 2;
// Room for the report's writing and the calls it makes, above the least a handler needs.
constexpr std::size_t kSignalStackBytes = 64 * 1024;
// How long a second thread's fatal signal waits for the first one's report before ending the
// program: its own end would cut the report off.
constexpr int kOtherReportWaitMs = 2000;

// The first line, in two buffers: a new one is written into the one the handler does not read,
// then handed over, so the handler never reads a line half written. Once a report has begun no
// new line is taken: a second one would be written into the buffer the handler reads.
struct Head {
    char text[FatalSignalReport::kMostHeadBytes];
    std::size_t size = 0;
};
Head g_heads[2];
std::atomic<int> g_readHead{0};
std::mutex g_headWriter;

// The report's file. Once open, a new file takes the place of the last under the same
// descriptor, so that a report being written never has its descriptor closed under it, or taken
// by another file opened meanwhile.
std::atomic<int> g_file{-1};
std::mutex g_fileWriter;
std::atomic<bool> g_endReported{false};
std::atomic<bool> g_reporting{false};
std::atomic<bool> g_reported{false};
// The thread reading the calls for the report, none outside it, and the way back to the report. A
// stack too broken to walk faults again as its calls are read: that signal ends the reading, so
// that the report says so and the program still ends at once by its own signal, not by the second
// fault after waiting for a report that cannot finish.
std::atomic<pid_t> g_readingCalls{0};
sigjmp_buf g_afterTheCalls;
std::once_flag g_installed;
struct sigaction g_previous[kFatalSignals.size()];
alignas(16) char g_signalStack[kSignalStackBytes];

bool HasSignalStack() {
    stack_t current{};
    return sigaltstack(nullptr, &current) != 0 || !(current.ss_flags & SS_DISABLE);
}

void UseSignalStack(void* memory) {
    stack_t own{};
    own.ss_sp = memory;
    own.ss_size = kSignalStackBytes;
    sigaltstack(&own, nullptr);
}

// Another thread's signal stack, taken as it is covered and given back as it ends.
struct ThreadSignalStack {
    void* memory = nullptr;
    ~ThreadSignalStack() {
        if (!memory) return;
        stack_t none{};
        none.ss_flags = SS_DISABLE;
        sigaltstack(&none, nullptr);
        munmap(memory, kSignalStackBytes);
    }
};
thread_local ThreadSignalStack t_signalStack;

// What is written from the handler: only write(2), no memory taken, nothing formatted by a library.
void WriteAll(int file, const char* text, std::size_t size) {
    while (size > 0) {
        ssize_t written = write(file, text, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

void WriteText(int file, const char* text) { WriteAll(file, text, std::strlen(text)); }

void WriteNumber(int file, unsigned long value, unsigned base) {
    char digits[24];
    std::size_t at = sizeof digits;
    do {
        digits[--at] = "0123456789abcdef"[value % base];
        value /= base;
    } while (value > 0);
    WriteAll(file, digits + at, sizeof digits - at);
}

int IndexOf(int signal) {
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        if (kFatalSignals[i].number == signal) return static_cast<int>(i);
    return -1;
}

// "Fatal signal 11 (SIGSEGV): a bad memory access at 0x10": for a signal the kernel raised on a
// fault, the address it names; for one another process sent, that process.
void WriteSignalLine(int file, const FatalSignal& signal, const siginfo_t* info) {
    WriteText(file, "Fatal signal ");
    WriteNumber(file, static_cast<unsigned long>(signal.number), 10);
    WriteText(file, " (");
    WriteText(file, signal.name);
    WriteText(file, "): ");
    WriteText(file, signal.what);
    bool fault = signal.number == SIGSEGV || signal.number == SIGBUS;
    if (fault && info && info->si_code > 0) {
        WriteText(file, " at 0x");
        WriteNumber(file, reinterpret_cast<unsigned long>(info->si_addr), 16);
    }
    // Sent by kill(2) (the program's own abort sends itself another kind), not met by this program.
    if (info && info->si_code == SI_USER) {
        WriteText(file, ", sent by process ");
        WriteNumber(file, static_cast<unsigned long>(info->si_pid), 10);
    }
    WriteText(file, "\n");
}

[[gnu::noinline]] void WriteReport(int file, const FatalSignal& signal, const siginfo_t* info) {
    const Head& head = g_heads[g_readHead.load()];
    if (head.size > 0) {
        WriteAll(file, head.text, head.size);
        WriteText(file, "\n");
    }
    WriteSignalLine(file, signal, info);
    if (sigsetjmp(g_afterTheCalls, 1) != 0) {
        WriteText(file, "The calls could not be read\n");
        return;
    }
    g_readingCalls = gettid();
    void* frames[kMostFrames];
    int count = backtrace(frames, kMostFrames);
    // Past this report's frames and the kernel's return into the handler: the first line is the
    // call that failed.
    int skip = kOwnFrames + 1;
    if (count > skip) backtrace_symbols_fd(frames + skip, count - skip, file);
    g_readingCalls = 0;
}

void WaitForTheOtherReport() {
    for (int waited = 0; !g_reported.load() && waited < kOtherReportWaitMs; ++waited) {
        timespec millisecond{0, 1000 * 1000};
        nanosleep(&millisecond, nullptr);
    }
}

[[gnu::noinline]] void OnFatalSignal(int number, siginfo_t* info, void*) {
    if (g_readingCalls.load() == gettid()) {
        g_readingCalls = 0;
        siglongjmp(g_afterTheCalls, 1);
    }
    int savedErrno = errno;
    int index = IndexOf(number);
    if (!g_reporting.exchange(true)) {
        int file = g_file.load();
        if (file >= 0 && index >= 0 && !g_endReported.load()) WriteReport(file, kFatalSignals[index], info);
        g_reported = true;
    } else {
        WaitForTheOtherReport();
    }
    if (index >= 0) sigaction(number, &g_previous[index], nullptr);
    // A fault the kernel raised comes again as the failed instruction runs again, now to the
    // handler before, with what the kernel tells of it; one that was sent is sent again.
    if (!info || info->si_code <= 0) raise(number);
    errno = savedErrno;
}

void Install() {
    // The first backtrace loads the unwinder, which takes memory: done here, not in the handler.
    void* frame[1];
    backtrace(frame, 1);
    if (!HasSignalStack()) UseSignalStack(g_signalStack);
    struct sigaction action{};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        sigaction(kFatalSignals[i].number, &action, &g_previous[i]);
}

// Installs the handlers where they are not, and makes `opened` the report's file.
bool ReportInto(int opened) {
    std::call_once(g_installed, &Install);
    std::lock_guard lock(g_fileWriter);
    const int previous = g_file.load();
    if (opened >= 0 && previous >= 0 && dup3(opened, previous, O_CLOEXEC) == previous) {
        close(opened);
        return true;
    }
    g_file.store(opened);
    if (previous >= 0) close(previous);
    return opened >= 0;
}

}  // namespace

bool FatalSignalReport::WriteTo(const std::filesystem::path& file) {
    return kBuilt && ReportInto(open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
}

bool FatalSignalReport::WriteToStandardError() {
    return kBuilt && ReportInto(fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0));
}

void FatalSignalReport::CoverThisThread() {
    if (!kBuilt || t_signalStack.memory || HasSignalStack()) return;
    void* memory =
        mmap(nullptr, kSignalStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return;
    t_signalStack.memory = memory;
    UseSignalStack(memory);
}

// All in one order (the atomics' default): a line handed over after the handler took its buffer
// was begun before the report, so it went into the other buffer, and every line after it sees the
// report begun.
void FatalSignalReport::SetHead(std::string_view head) {
    std::lock_guard lock(g_headWriter);
    if (g_reporting.load()) return;
    int next = 1 - g_readHead.load();
    Head& into = g_heads[next];
    into.size = std::min(head.size(), sizeof into.text);
    std::memcpy(into.text, head.data(), into.size);
    g_readHead.store(next);
}

void FatalSignalReport::MarkEndReported() { g_endReported = true; }

}  // namespace engine
