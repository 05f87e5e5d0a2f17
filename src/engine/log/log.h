// The one log of the process. Lines go to every registered sink; the driver registers one that
// fails the run on an error, the game one that writes a file in the data folder.
#pragma once
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view line)>;

    // Returns an id for RemoveSink. Sinks run on the thread that logs, in registration order.
    static int AddSink(Sink sink);
    // Once it returns the sink runs no more, on any thread, and what it points at may go: it waits
    // for the lines that other threads are running it for (so the caller holds no lock the sink
    // takes). Called from the sink itself, or from one that it logs to, it waits for the others.
    static void RemoveSink(int id);
    // Below this level nothing is written (debug lines are off unless asked for).
    static void SetMinimumLevel(LogLevel level);
    // Errors logged since launch; the driver checks it after every step.
    static int ErrorCount();

    static void Write(LogLevel level, std::string_view line);
    // The call that is writing the line the sinks are handed now, as the address it returns to:
    // where a trace of the calls that logged it starts, past the log's own. Null outside a sink.
    static const void* WritingCall();

    // The forms below are inlined where they are called, so that the call that writes is the
    // caller's own and no frame of the log's stands between.
    template <typename... Args>
    [[gnu::always_inline]] static void Debug(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    [[gnu::always_inline]] static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    [[gnu::always_inline]] static void Warn(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args>
    [[gnu::always_inline]] static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }
};

}  // namespace engine
