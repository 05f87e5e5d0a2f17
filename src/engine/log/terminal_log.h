// The terminal's share of the log: a player who started the game from a terminal sees there what
// went wrong (warnings and errors), while the log file in the data folder keeps every line.
#pragma once
#include <cstdio>

#include "engine/log/log.h"

namespace engine {

class TerminalLog {
public:
    static constexpr LogLevel kLeastShown = LogLevel::Warning;

    // Registers a sink that writes the lines of kLeastShown and above to `terminal` (the standard
    // error unless told otherwise), one "[level] line" a line.
    explicit TerminalLog(std::FILE* terminal = stderr);
    ~TerminalLog();  // removes the sink
    TerminalLog(const TerminalLog&) = delete;
    TerminalLog& operator=(const TerminalLog&) = delete;

private:
    int sinkId_ = 0;
};

}  // namespace engine
