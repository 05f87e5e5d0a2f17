#include "engine/device/file_log.h"

#include <fcntl.h>
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "engine/log/log.h"

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<FileLog> FileLog::Open(const fs::path& path) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    fs::path previous = path;
    previous += ".previous";
    fs::rename(path, previous, code);  // absent on a first launch
    // Lines can carry ids: the file is its owner's alone, like the settings.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (!file) {
        if (fd >= 0) ::close(fd);
        Log::Warn("the log file {} could not be opened; the log goes to the terminal only", path.string());
        return nullptr;
    }
    // Other threads (the local server) log too, and a sink may still be running when it is
    // removed: the file closes with the last copy of the sink.
    std::shared_ptr<std::FILE> shared(file, std::fclose);
    int sinkId = Log::AddSink([shared](LogLevel level, std::string_view line) {
        auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
        fmt::print(shared.get(), "{:%Y-%m-%d %H:%M:%S} {}: {}\n", now, LogLevelName(level), line);
        // A crash must not take the last lines with it.
        std::fflush(shared.get());
    });
    return std::unique_ptr<FileLog>(new FileLog(sinkId));
}

FileLog::~FileLog() { Log::RemoveSink(sinkId_); }

}  // namespace engine
