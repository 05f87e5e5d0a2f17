// The links that later launches hand to the running game. The system opens a link by starting the
// program with it; while a game runs, that second launch finds the data folder held. It writes the
// link into a pipe in the folder instead, which the running game reads each frame, and ends. The
// pipe is its user's alone, and either end refuses one that is not: whoever may write into it could
// also start the game with the link.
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
    ~LinkInbox();
    LinkInbox(const LinkInbox&) = delete;
    LinkInbox& operator=(const LinkInbox&) = delete;

    // The links that arrived since the last call, in order; a line longer than a link is dropped.
    std::vector<std::string> TakeArrived();
    // A game that ends takes its pipe's name away first (the end does too): no later launch finds
    // the pipe then. It waits, up to kLastWrites, for the launches that had already opened it to
    // write and close, so that what they sent can still be taken.
    void Withdraw();

    // A later launch's end: true once the link is in the pipe of the game that reads it (at its
    // next frame, or as it ends, which reads what came since). False when no game runs there, or
    // ends as the link goes, or the pipe is not this user's alone (or the link is empty, too long
    // or holds a line break): the launch goes on as the first.
    static bool Send(const std::filesystem::path& folder, std::string_view link);

    // How long a later launch waits on a game that holds the folder but takes no link just now.
    static constexpr std::chrono::milliseconds kPatience{3000};
    // How long a game that ends waits for a launch between its open of the pipe and its write.
    static constexpr std::chrono::milliseconds kLastWrites{200};

private:
    LinkInbox(std::filesystem::path path, int fd, int keeper, const struct stat& pipe)
        : path_(std::move(path)), fd_(fd), keeper_(keeper), device_(pipe.st_dev), inode_(pipe.st_ino) {}

    // Reads what the pipe holds into partial_; true once every writer has closed it.
    bool ReadToEnd();

    std::filesystem::path path_;
    int fd_ = -1;
    // The pipe's own writer, so that it never reads as ended while the game runs: once it closes,
    // the end comes after the last launch that has the pipe open.
    int keeper_ = -1;
    // Which file the pipe is, as its name may come to stand for another's.
    dev_t device_;
    ino_t inode_;
    bool withdrawn_ = false;
    std::string partial_;        // a line that has not ended yet
    bool skippingLine_ = false;  // the rest of a line too long to be a link is dropped too
};

// A later launch's hand-over of its link, patient with a game that holds the folder but takes no
// link just now: one that is closing (its pipe goes first, its folder last) or busy (its pipe
// full). As the folder's WhileHeld it offers the link again at each try of the folder's lock, until
// the link is taken or the patience runs out; a game that ends meanwhile leaves the folder to the
// launch, which then starts with the link as the first.
class LinkHandOver {
public:
    LinkHandOver(std::filesystem::path folder, std::string link,
                 std::chrono::milliseconds patience = LinkInbox::kPatience)
        : folder_(std::move(folder)), link_(std::move(link)), patience_(patience) {}

    // Offers the link once; true once it is taken.
    bool Offer();
    // Offers it again: true to wait on, while it is not taken and the patience lasts.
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
