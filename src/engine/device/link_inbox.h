// The links that later launches hand to the running game. The system opens a link by starting the
// program with it; while a game runs, that second launch finds the data folder held. It writes the
// link into a pipe in the folder instead, which the running game reads each frame, and ends. The
// folder is its owner's alone, and so is the pipe: whoever writes into it could also start the
// game with the link.
#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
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

    // The links that arrived since the last call, in order.
    std::vector<std::string> TakeArrived();

    // A later launch's end: true once the game that reads the folder's pipe has the link. False
    // when no game runs there (or the link is empty, too long or holds a line break): the launch
    // goes on as the first.
    static bool Send(const std::filesystem::path& folder, std::string_view link);

private:
    LinkInbox(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}

    std::filesystem::path path_;
    int fd_ = -1;
    std::string partial_;  // a line that has not ended yet
};

}  // namespace engine
