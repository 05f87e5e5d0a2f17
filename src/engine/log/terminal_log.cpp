/*
 * Ties a log sink to the lifetime of an object; the sink holds just the stream pointer, so the
 * stream must stay open until the destructor returns.
 */
#include "engine/log/terminal_log.h"

#include <fmt/format.h>

namespace engine {

TerminalLog::TerminalLog(std::FILE* terminal) {
    sinkId_ = Log::AddSink([terminal](LogLevel level, std::string_view line) {
        if (level < kLeastShown) return;
        fmt::print(terminal, "[{}] {}\n", LogLevelName(level), line);
        std::fflush(terminal);
    });
}

TerminalLog::~TerminalLog() { Log::RemoveSink(sinkId_); }

}  // namespace engine
