#include "engine/log/log.h"

#include <atomic>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/tasks/cancel.h"

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};

using SinkList = std::vector<SinkEntry>;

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
    sinks->push_back({s.nextId, std::move(sink)});
    s.sinks = std::move(sinks);
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto sinks = std::make_shared<SinkList>(*s.sinks);
    std::erase_if(*sinks, [id](const SinkEntry& e) { return e.id == id; });
    s.sinks = std::move(sinks);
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
    for (const SinkEntry& entry : *sinks) entry.sink(level, line);
}

}  // namespace engine
