// The links that later launches hand to the running game. The system opens a link by starting the
// program with it; while a game runs, that second launch finds the data folder held. It writes the
// link into a pipe in the folder instead, which the running game reads each frame, and ends once the
// game has taken it. The pipe is its user's alone, and either end refuses one that is not: whoever may write
// into it could also start the game with the link.
#pragma once
#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LinkInbox {
public:
    static constexpr std::string_view kFileName = ".links";
    // Below the size that a pipe takes in one piece, so that links from two launches never mix.
    static constexpr std::size_t kLongestLink = 4000;

    // The running game's end, in the folder it holds: the pipe is made anew in place of whatever
    // had its name. Nothing, with a warning, when it cannot be made.
    static std::unique_ptr<LinkInbox> Open(const std::filesystem::path& folder);
    // A game that ends takes its pipe away first, unread: what it has not taken by then it could
    // no longer act on, and the launches that wrote it are told so (their pipe has no reader now)
    // and start the game themselves. No later launch finds the pipe.
    ~LinkInbox();
    LinkInbox(const LinkInbox&) = delete;
    LinkInbox& operator=(const LinkInbox&) = delete;

    // The links that arrived since the last call, in order; a line longer than a link is dropped.
    std::vector<std::string> TakeArrived();

    // A later launch's end: true once the link is taken by the game that reads the pipe, at one of
    // its frames, or is still in the pipe of a game that holds it after `wait` (one starting or
    // busy, which reads it when it can). Launches hand over one at a time, each waiting its turn
    // within `wait`. False when no game runs there, or one ends before it takes the link, or the
    // pipe is not this user's alone, or the link is one that no pipe carries: the launch goes on
    // as the first.
    static bool Send(const std::filesystem::path& folder, std::string_view link,
                     std::chrono::milliseconds wait = std::chrono::milliseconds(0));
    // Not empty, no longer than a link, and with no line break, which would make it two.
    static bool Carries(std::string_view link);

    // How long a later launch waits on a game that holds the folder but takes no link just now.
    static constexpr std::chrono::milliseconds kPatience{3000};

private:
    LinkInbox(std::filesystem::path path, int fd, const struct stat& pipe)
        : path_(std::move(path)), fd_(fd), device_(pipe.st_dev), inode_(pipe.st_ino) {}

    std::filesystem::path path_;
    int fd_ = -1;
    // Which file the pipe is, as its name may come to stand for another's.
    dev_t device_;
    ino_t inode_;
    std::string partial_;        // a line that has not ended yet
    bool skippingLine_ = false;  // the rest of a line too long to be a link is dropped too
};

// A later launch's hand-over of its link, patient with a game that holds the folder but takes no
// link just now: one that is closing (its pipe goes first, its folder last) or busy (its pipe
// full). As the folder's WhileHeld it offers the link again at each try of the folder's lock, until
// the link is taken or the patience runs out; a game that ends meanwhile, with the link taken or
// not, leaves the folder to the launch, which then starts with the link as the first. A link that
// no pipe carries is not waited with.
class LinkHandOver {
public:
    LinkHandOver(std::filesystem::path folder, std::string link,
                 std::chrono::milliseconds patience = LinkInbox::kPatience)
        : folder_(std::move(folder)), link_(std::move(link)), patience_(patience) {}

    // Offers the link once, waiting up to the rest of the patience for the game that reads the pipe
    // to take it; true once it is taken.
    bool Offer();
    // Offers it again: true to wait on, while it is not taken, may be, and the patience lasts.
    bool operator()();
    bool Taken() const { return taken_; }

private:
    std::filesystem::path folder_;
    std::string link_;
    std::chrono::milliseconds patience_;
    std::optional<std::chrono::steady_clock::time_point> waitedSince_;
    bool taken_ = false;
};

}  // namespace engine
