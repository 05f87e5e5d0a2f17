// Holds the first error the log receives, from whichever thread logs it, until the reader takes it.
// The driver fails the step that was running when an error was logged; the local server and the
// worker log on their own threads while the main loop reads.
#pragma once
#include <memory>
#include <string>

namespace engine {

class ErrorLatch {
public:
    ErrorLatch();
    ~ErrorLatch();
    ErrorLatch(const ErrorLatch&) = delete;
    ErrorLatch& operator=(const ErrorLatch&) = delete;

    // The first error logged since the last take, or an empty text; the latch then waits for the next.
    std::string Take();

private:
    struct Held;
    // Shared with the sink: a line being written while the latch goes still writes into live memory.
    std::shared_ptr<Held> held_;
    int sinkId_ = 0;
};

}  // namespace engine
