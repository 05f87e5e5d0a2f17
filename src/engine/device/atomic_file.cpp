#include "engine/device/atomic_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool Fail(std::string* error, const std::filesystem::path& file, std::string_view what, int code) {
    if (error) *error = fmt::format("could not {} {}: {}", what, file.string(), std::strerror(code));
    return false;
}

bool WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        contents.remove_prefix(size_t(written));
    }
    return true;
}

// The rename is durable only once the folder's entry is on disk too.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream contents;
    contents << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(contents).str();
}

}  // namespace engine
