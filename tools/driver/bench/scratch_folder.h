// The bench's data folders, and its stop: a bench stopped with SIGINT or SIGTERM (Ctrl-C, or the
// `kill PID` that ends a callgrind run) ends at once and leaves no data folder behind.
#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace driver {

// A fresh data folder under the system's temporary folder, removed with the object, or by the
// stop when a signal ends the bench first.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// From here on SIGINT and SIGTERM are taken by a thread of their own, which ends the measuring
// child (MeasuringChild), removes every scratch folder and ends the process as the signal would
// have. Call it before any other thread starts: the signals are blocked in each thread started
// after it (a child process is to unblock them).
void StopCleanlyOnSignals();
// The child process that measures now, which the stop ends with the bench; 0 when none does.
void MeasuringChild(pid_t child);

}  // namespace driver
