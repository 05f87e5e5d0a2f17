#include "engine/device/link_inbox.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <thread>
#include <utility>

#include "engine/device/file_lock.h"
#include "engine/log/log.h"

namespace engine {

namespace {
constexpr std::size_t kReadChunk = 4096;
// How often a launch looks whether its link was taken: the game reads once a frame.
constexpr std::chrono::milliseconds kTakenCheck{2};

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

int Unread(int fd) {
    int unread = 0;
    return ::ioctl(fd, FIONREAD, &unread) == 0 ? unread : 0;
}

// One launch at a time writes into the pipe and waits for its link to be taken, the others waiting
// their turn: a second launch's line written just after the game read the first's would hide that
// read from the first, which would then start the game again with a link that the game had taken.
// Closing the pipe ends the turn. Waits no later than `until`.
void TakeTurn(int fd, std::chrono::steady_clock::time_point until) {
    LockExclusively(fd, kTakenCheck, [until] { return std::chrono::steady_clock::now() < until; });
}

// The pipe that a launch writes into is read by the game alone, which reads all it holds at once,
// and only while it runs: the count of bytes unread falling shows that the game took the link
// written before, as no other launch writes until this one's turn ends (but one whose wait ran out
// behind it). A game that ends first closes its end unread, and the launch goes on.
bool AwaitTaken(int fd, const struct stat& pipe, const std::filesystem::path& path,
                std::chrono::steady_clock::time_point until) {
    for (int last = Unread(fd);;) {
        const int unread = Unread(fd);
        if (unread == 0 || unread < last) return true;
        last = unread;
        pollfd reader{.fd = fd, .events = POLLOUT, .revents = 0};
        if (::poll(&reader, 1, 0) == 1 && (reader.revents & POLLERR)) return false;  // no game reads it
        if (std::chrono::steady_clock::now() >= until) {
            // A game starting or busy reads it when it can, unless it has taken its pipe away.
            struct stat there{};
            return ::lstat(path.c_str(), &there) == 0 && there.st_dev == pipe.st_dev &&
                   there.st_ino == pipe.st_ino;
        }
        std::this_thread::sleep_for(kTakenCheck);
    }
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
    // The reader, so that a later launch's open finds one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    struct stat info{};
    if (fd < 0 || !IsOwnPipe(fd, &info)) {
        Log::Warn("links from later launches will not reach this game: {}",
                  fd < 0 ? std::strerror(errno) : "another took the pipe's place");
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<LinkInbox>(new LinkInbox(path, fd, info));
}

LinkInbox::~LinkInbox() {
    // The folder may have moved since, and another game made its own pipe where this one was.
    struct stat there{};
    if (::lstat(path_.c_str(), &there) == 0 && there.st_dev == device_ && there.st_ino == inode_) {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ::close(fd_);
}

std::vector<std::string> LinkInbox::TakeArrived() {
    std::vector<std::string> links;
    char chunk[kReadChunk];
    for (ssize_t got; (got = ::read(fd_, chunk, sizeof chunk)) > 0;) partial_.append(chunk, std::size_t(got));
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

bool LinkInbox::Carries(std::string_view link) {
    return !link.empty() && link.size() <= kLongestLink &&
           link.find_first_of("\r\n") == std::string_view::npos;
}

bool LinkInbox::Send(const std::filesystem::path& folder, std::string_view link,
                     std::chrono::milliseconds wait) {
    if (!Carries(link)) return false;
    // Without a reader the open fails: no game runs with this folder.
    const std::filesystem::path path = folder / kFileName;
    const auto until = std::chrono::steady_clock::now() + wait;
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return false;
    std::string line(link);
    line += '\n';
    struct stat info{};
    bool sent = false;
    if (IsOwnPipe(fd, &info)) {
        // One whose turn has not come by the end of its wait, behind a launch that waits on a game
        // that takes no link just now, leaves its link in the pipe all the same, as that one does.
        TakeTurn(fd, until);
        sent = WriteWhole(fd, line) && AwaitTaken(fd, info, path, until);
    }
    ::close(fd);
    return sent;
}

bool LinkHandOver::Offer() {
    const auto now = std::chrono::steady_clock::now();
    if (!waitedSince_) waitedSince_ = now;
    const auto left =
        std::max(std::chrono::milliseconds(0),
                 std::chrono::duration_cast<std::chrono::milliseconds>(*waitedSince_ + patience_ - now));
    return taken_ = taken_ || LinkInbox::Send(folder_, link_, left);
}

bool LinkHandOver::operator()() {
    return LinkInbox::Carries(link_) && !Offer() &&
           std::chrono::steady_clock::now() - *waitedSince_ < patience_;
}

}  // namespace engine
