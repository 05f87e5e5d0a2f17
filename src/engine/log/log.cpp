#include "engine/log/log.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/tasks/cancel.h"

namespace engine {

namespace {
// A sink, with the lines that are running it now on any thread. Once removed it runs for no line
// that reaches it later, though the line began before: RemoveSink waits for the runs that have
// begun, so that what the sink points at may go as soon as it returns.
struct SinkEntry {
    int id;
    Log::Sink sink;
    std::atomic<int> running{0};
    std::atomic<bool> removed{false};
    // Only a removal waits, and only a run that ends after one began wakes it.
    std::mutex ended;
    std::condition_variable endedSignal;
};

using SinkList = std::vector<std::shared_ptr<SinkEntry>>;

// The sinks are a list that is never changed, only replaced: a line holds the list it began with
// while its sinks run, unlocked (a sink may log, or add or remove a sink), without a copy of every
// sink for every line.
struct LogState {
    std::mutex mutex;
    std::shared_ptr<const SinkList> sinks = std::make_shared<const SinkList>();
    int nextId = 1;
    LogLevel minimum = LogLevel::Info;
    std::atomic<int> errors{0};
};

LogState& State() {
    static LogState state;
    return state;
}

thread_local const void* t_writingCall = nullptr;

// The sinks this thread is running, innermost first: a sink that logs runs the sinks again, and one
// that removes itself, or a sink that runs under it, cannot wait for its own run to end.
struct RunningSink {
    const SinkEntry* entry;
    const RunningSink* outer;
};
thread_local const RunningSink* t_innermostRunning = nullptr;

int RunsOnThisThread(const SinkEntry& entry) {
    int runs = 0;
    for (const RunningSink* run = t_innermostRunning; run; run = run->outer) runs += run->entry == &entry;
    return runs;
}

// One run of a sink for one line, counted from before it looks whether the sink was removed to
// after it returns (or throws).
class SinkRun {
public:
    explicit SinkRun(SinkEntry& entry) : entry_(entry), self_{&entry, t_innermostRunning} {
        entry_.running.fetch_add(1);
        t_innermostRunning = &self_;
    }
    ~SinkRun() {
        t_innermostRunning = self_.outer;
        entry_.running.fetch_sub(1);
        if (entry_.removed.load()) {
            std::lock_guard lock(entry_.ended);
            entry_.endedSignal.notify_all();
        }
    }
    SinkRun(const SinkRun&) = delete;
    SinkRun& operator=(const SinkRun&) = delete;

private:
    SinkEntry& entry_;
    RunningSink self_;
};

void Run(SinkEntry& entry, LogLevel level, std::string_view line) {
    SinkRun run(entry);
    if (!entry.removed.load()) entry.sink(level, line);
}

// Sets the call that writes for the length of its sinks, and gives back the one before: a sink may
// log a line of its own.
class WritingCallScope {
public:
    explicit WritingCallScope(const void* call) : before_(t_writingCall) { t_writingCall = call; }
    ~WritingCallScope() { t_writingCall = before_; }
    WritingCallScope(const WritingCallScope&) = delete;
    WritingCallScope& operator=(const WritingCallScope&) = delete;

private:
    const void* before_;
};

// Whether the line tells of a task's cancellation that this thread is handling: it is written while
// one is handled and carries its message. What other work the handler sets off writes (a screen it
// shows, a task it wakes) tells of that work, and keeps its level.
bool TellsOfHandledCancellation(std::string_view line) {
    std::exception_ptr current = std::current_exception();
    if (!current) return false;
    try {
        std::rethrow_exception(current);
    } catch (const TaskCanceled& cancellation) {
        return line.find(cancellation.what()) != std::string_view::npos;
    } catch (...) {
    }
    return false;
}
}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto sinks = std::make_shared<SinkList>(*s.sinks);
    auto entry = std::make_shared<SinkEntry>();
    entry->id = s.nextId;
    entry->sink = std::move(sink);
    sinks->push_back(std::move(entry));
    s.sinks = std::move(sinks);
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::shared_ptr<SinkEntry> removed;
    {
        std::lock_guard lock(s.mutex);
        auto sinks = std::make_shared<SinkList>(*s.sinks);
        auto found = std::find_if(sinks->begin(), sinks->end(), [id](const auto& e) { return e->id == id; });
        if (found == sinks->end()) return;
        removed = *found;
        sinks->erase(found);
        s.sinks = std::move(sinks);
    }
    // Lines that hold the list from before pass it by from now on; those running it are waited for,
    // unlocked, as their sink may log.
    removed->removed.store(true);
    const int own = RunsOnThisThread(*removed);
    std::unique_lock lock(removed->ended);
    removed->endedSignal.wait(lock, [&] { return removed->running.load() <= own; });
}

void Log::SetMinimumLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

int Log::ErrorCount() { return State().errors.load(); }

const void* Log::WritingCall() { return t_writingCall; }

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    // A warning or an error that tells of a cancellation being handled tells of a task's ordinary
    // stop (its stage ended, its screen went, the game quit), however the handler words it: no
    // failure for the log file, the crash reports or a driven run.
    if (level >= LogLevel::Warning && TellsOfHandledCancellation(line)) level = LogLevel::Debug;
    if (level == LogLevel::Error) s.errors.fetch_add(1);
    std::shared_ptr<const SinkList> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minimum) return;
        sinks = s.sinks;
    }
    // Without a sink (early start-up, unit tests) warnings and errors still reach the terminal.
    if (sinks->empty()) {
        if (level >= LogLevel::Warning)
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level).data(), int(line.size()), line.data());
        return;
    }
    WritingCallScope writing(__builtin_return_address(0));
    for (const auto& entry : *sinks) Run(*entry, level, line);
}

}  // namespace engine
