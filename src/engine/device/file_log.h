// Writes the process log to a file in the data folder, one timed line per entry, so that a player's
// report can carry it. The previous run's file is kept beside it as "<name>.previous".
#pragma once
#include <filesystem>
#include <memory>

namespace engine {

class FileLog {
public:
    // Registers a log sink writing to `file`; nothing (and a warning) when the file cannot be opened.
    static std::unique_ptr<FileLog> Open(const std::filesystem::path& file);
    ~FileLog();  // removes the sink and closes the file
    FileLog(const FileLog&) = delete;
    FileLog& operator=(const FileLog&) = delete;

private:
    explicit FileLog(int sinkId) : sinkId_(sinkId) {}

    int sinkId_ = 0;
};

}  // namespace engine
