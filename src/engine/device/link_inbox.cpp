#include "engine/device/link_inbox.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/log/log.h"

namespace engine {

namespace {
constexpr std::size_t kReadChunk = 4096;

bool IsPipe(int fd) {
    struct stat info{};
    return ::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}
}  // namespace

std::unique_ptr<LinkInbox> LinkInbox::Open(const std::filesystem::path& folder) {
    const std::filesystem::path path = folder / kFileName;
    // A pipe left by a game that ended is made anew with the rest: nothing in it is waited for.
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (::mkfifo(path.c_str(), S_IRUSR | S_IWUSR) != 0) {
        Log::Warn("links from later launches will not reach this game: {}", std::strerror(errno));
        return nullptr;
    }
    // Read and write: the pipe keeps a writer of its own, so it never reads as ended between two
    // launches, and a later launch's open finds a reader.
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 || !IsPipe(fd)) {
        Log::Warn("links from later launches will not reach this game: {}", std::strerror(errno));
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<LinkInbox>(new LinkInbox(path, fd));
}

LinkInbox::~LinkInbox() {
    ::close(fd_);
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

std::vector<std::string> LinkInbox::TakeArrived() {
    char chunk[kReadChunk];
    for (ssize_t got; (got = ::read(fd_, chunk, sizeof chunk)) > 0;) partial_.append(chunk, std::size_t(got));
    std::vector<std::string> links;
    std::size_t start = 0;
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1)
        links.emplace_back(partial_, start, end - start);
    partial_.erase(0, start);
    // Every launch writes a whole line at once: a rest longer than a link came from no launch.
    if (partial_.size() > kLongestLink) partial_.clear();
    return links;
}

bool LinkInbox::Send(const std::filesystem::path& folder, std::string_view link) {
    if (link.empty() || link.size() > kLongestLink || link.find_first_of("\r\n") != std::string_view::npos)
        return false;
    // Without a reader the open fails: no game runs with this folder.
    const std::filesystem::path path = folder / kFileName;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::string line(link);
    line += '\n';
    const bool sent = IsPipe(fd) && ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    ::close(fd);
    return sent;
}

}  // namespace engine
