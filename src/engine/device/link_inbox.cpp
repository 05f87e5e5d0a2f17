#include "engine/device/link_inbox.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>

#include "engine/log/log.h"

namespace engine {

namespace {
constexpr std::size_t kReadChunk = 4096;

// A pipe of this user's alone. One that another user made in a folder open to others, or that is
// open to them, could hand the game links or read those that a launch hands over, a sign-in's
// return among them.
bool IsOwnPipe(const struct stat& info) {
    return S_ISFIFO(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool IsOwnPipe(int fd, struct stat* info) { return ::fstat(fd, info) == 0 && IsOwnPipe(*info); }

// A game that ends between a launch's open and its write leaves the pipe with no reader: the write
// then fails, where SIGPIPE would end the launch before it could go on as the first.
bool WriteWhole(int fd, std::string_view text) {
    sigset_t pipeSignal;
    sigset_t before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    const bool written = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    if (!written && errno == EPIPE) {
        const timespec none{};
        sigtimedwait(&pipeSignal, nullptr, &none);  // the failed write's own, not to come later
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return written;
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
    // The reader, so that a later launch's open finds one, then the pipe's own writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    const int keeper = fd < 0 ? -1 : ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat info{};
    struct stat kept{};
    if (keeper < 0 || !IsOwnPipe(fd, &info) || ::fstat(keeper, &kept) != 0 || kept.st_dev != info.st_dev ||
        kept.st_ino != info.st_ino) {
        Log::Warn("links from later launches will not reach this game: {}",
                  keeper < 0 ? std::strerror(errno) : "another took the pipe's place");
        if (fd >= 0) ::close(fd);
        if (keeper >= 0) ::close(keeper);
        return nullptr;
    }
    return std::unique_ptr<LinkInbox>(new LinkInbox(path, fd, keeper, info));
}

LinkInbox::~LinkInbox() {
    Withdraw();
    ::close(fd_);
}

bool LinkInbox::ReadToEnd() {
    char chunk[kReadChunk];
    ssize_t got;
    while ((got = ::read(fd_, chunk, sizeof chunk)) > 0) partial_.append(chunk, std::size_t(got));
    return got == 0;
}

void LinkInbox::Withdraw() {
    if (std::exchange(withdrawn_, true)) return;
    // The folder may have moved since, and another game made its own pipe where this one was.
    struct stat there{};
    if (::lstat(path_.c_str(), &there) == 0 && there.st_dev == device_ && there.st_ino == inode_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    // No launch opens the pipe now; one that has it open writes its link and closes.
    ::close(std::exchange(keeper_, -1));
    const auto until = std::chrono::steady_clock::now() + kLastWrites;
    while (!ReadToEnd()) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        pollfd waiting{.fd = fd_, .events = POLLIN, .revents = 0};
        ::poll(&waiting, 1, int(left));
    }
}

std::vector<std::string> LinkInbox::TakeArrived() {
    ReadToEnd();
    std::vector<std::string> links;
    std::size_t start = 0;
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1) {
        // Every launch writes a whole line at once, no longer than a link: a longer one, or the end
        // of one cut short below, came from no launch.
        if (!std::exchange(skippingLine_, false) && end - start <= kLongestLink)
            links.emplace_back(partial_, start, end - start);
    }
    partial_.erase(0, start);
    if (partial_.size() > kLongestLink) {
        partial_.clear();
        skippingLine_ = true;
    }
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
    struct stat info{};
    const bool sent = IsOwnPipe(fd, &info) && WriteWhole(fd, line);
    ::close(fd);
    return sent;
}

bool LinkHandOver::Offer() { return taken_ = taken_ || LinkInbox::Send(folder_, link_); }

bool LinkHandOver::operator()() {
    const auto now = std::chrono::steady_clock::now();
    if (!waitedSince_) waitedSince_ = now;
    return !Offer() && now - *waitedSince_ < patience_;
}

}  // namespace engine
