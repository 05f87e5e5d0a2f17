#include "engine/device/atomic_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool Fail(std::string* error, const std::filesystem::path& file, std::string_view what, int code) {
    if (error) *error = fmt::format("could not {} {}: {}", what, file.string(), std::strerror(code));
    return false;
}

// Reads to the end, which may lie past the size the file had when it was opened.
std::optional<std::string> ReadAll(int fd, size_t expected) {
    std::string contents(expected + 1, '\0');
    size_t filled = 0;
    while (true) {
        if (filled == contents.size()) contents.resize(contents.size() * 2);
        ssize_t got = ::read(fd, contents.data() + filled, contents.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += size_t(got);
    }
    contents.resize(filled);
    return contents;
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        contents.remove_prefix(size_t(written));
    }
    return true;
}

std::filesystem::path TemporaryFileFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view contents, std::string* error) {
    std::filesystem::path temporary = TemporaryFileFor(file);
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) return Fail(error, temporary, "create", errno);
    // An older temporary file may have been made with wider rights: narrow them before writing.
    bool ok = ::fchmod(fd, kOwnerOnly) == 0 && WriteAll(fd, contents) && ::fsync(fd) == 0;
    int code = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temporary.c_str());
        return Fail(error, temporary, "write", code ? code : EIO);
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        code = errno;
        ::unlink(temporary.c_str());
        return Fail(error, file, "replace", code);
    }
    SyncFolder(file.parent_path());
    return true;
}

// Read with the system's calls: a launch reads thousands of small files, and a stream's set-up
// and a separate look-up of the path cost more than the reading. Opened without waiting, so that a
// pipe named there is refused like any other file that is not a plain one.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return std::nullopt;
    struct stat status;
    std::optional<std::string> contents;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) contents = ReadAll(fd, size_t(status.st_size));
    ::close(fd);
    return contents;
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& file) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::filesystem::path base = file;
    base += fmt::format(".unreadable-{}", stamp);
    std::error_code code;
    auto taken = [&code](const std::filesystem::path& path) {
        return std::filesystem::exists(std::filesystem::symlink_status(path, code));
    };
    std::filesystem::path aside = base;
    for (int next = 2; taken(aside); ++next) aside = fmt::format("{}-{}", base.string(), next);
    std::filesystem::rename(file, aside, code);
    if (code) return std::nullopt;
    return aside;
}

}  // namespace engine
