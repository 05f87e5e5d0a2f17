#include "engine/device/link_inbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/device/data_folder.h"
#include "support/scratch_folder.h"

using engine::LinkInbox;

namespace {
// The bytes that a pipe holds unread, seen from one of its ends.
int Unread(int fd) {
    int unread = 0;
    return ::ioctl(fd, FIONREAD, &unread) == 0 ? unread : -1;
}
}  // namespace

// Links handed over by later launches arrive whole and in order; with no game reading the folder
// a launch hands nothing over and starts as the first. A launch ends once the game has taken its
// link; one whose link the game has not taken as it ends is told so, as the game could no longer
// act on it, and goes on as the first (before, its link reached the ending game alone).
TEST(LinkInbox, LinksHandedOverArriveWholeAndOnlyWhileAGameReads) {
    cb::testing::ScratchFolder folder{"device"};
    const std::filesystem::path pipe = folder / ".links";
    constexpr auto kLaunchWaits = std::chrono::seconds(5);
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://before"));
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    struct stat info{};
    ASSERT_EQ(::stat(pipe.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(inbox->TakeArrived().empty());
    // Not waited for: left in the pipe of a game that holds it.
    EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://applelogin?appleUserId=a"));
    EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://second"));
    // A link that could not come whole, or that would read as two.
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), std::string(LinkInbox::kLongestLink + 1, 'a')));
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://a\ncoilbreak://b"));
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), ""));
    EXPECT_EQ(inbox->TakeArrived(),
              (std::vector<std::string>{"coilbreak://applelogin?appleUserId=a", "coilbreak://second"}));
    EXPECT_TRUE(inbox->TakeArrived().empty());

    // A launch that waits ends as a frame of the game's takes its link.
    std::atomic<bool> sent = false;
    std::thread launch([&] { sent = LinkInbox::Send(folder.Path(), "coilbreak://third", kLaunchWaits); });
    std::vector<std::string> read;
    const auto start = std::chrono::steady_clock::now();
    while (read.empty() && std::chrono::steady_clock::now() - start < kLaunchWaits) {
        read = inbox->TakeArrived();
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    launch.join();
    EXPECT_TRUE(sent);
    EXPECT_EQ(read, (std::vector<std::string>{"coilbreak://third"}));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // The game ends with a launch's link in its pipe, unread.
    const int probe = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(probe, 0);
    sent = true;
    launch = std::thread([&] { sent = LinkInbox::Send(folder.Path(), "coilbreak://last", kLaunchWaits); });
    const auto until = std::chrono::steady_clock::now() + kLaunchWaits;
    while (Unread(probe) == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GT(Unread(probe), 0);
    inbox.reset();
    launch.join();
    ::close(probe);
    EXPECT_FALSE(sent);
    EXPECT_FALSE(std::filesystem::exists(pipe));
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://after"));
}

// Two launches hand over at once, around a game's end: the second writes its link only once the
// game has taken the first's. Before, it wrote at once, and a line written just after the game read
// the first's hid that read, so that a game ending then told both launches their links were not
// taken, and the first started the game again with a link that the game had acted on.
TEST(LinkInbox, LaunchesHandOverOneAtATime) {
    cb::testing::ScratchFolder folder{"device"};
    constexpr auto kLaunchWaits = std::chrono::seconds(5);
    constexpr auto kSecondWrites = std::chrono::milliseconds(200);  // were it not waiting its turn
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    const int probe = ::open((folder / ".links").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(probe, 0);
    auto awaitUnread = [probe, kLaunchWaits] {
        const auto until = std::chrono::steady_clock::now() + kLaunchWaits;
        while (Unread(probe) == 0 && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Unread(probe) > 0;
    };
    std::atomic<bool> first = false;
    std::atomic<bool> second = true;
    std::thread firstLaunch(
        [&] { first = LinkInbox::Send(folder.Path(), "coilbreak://first", kLaunchWaits); });
    EXPECT_TRUE(awaitUnread());
    std::thread secondLaunch(
        [&] { second = LinkInbox::Send(folder.Path(), "coilbreak://second", kLaunchWaits); });
    std::this_thread::sleep_for(kSecondWrites);
    EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://first"}));
    // The game ends with the second's link unread.
    EXPECT_TRUE(awaitUnread());
    inbox.reset();
    firstLaunch.join();
    secondLaunch.join();
    ::close(probe);
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

// Launches at once beside a frozen game: one waits its turn no longer than its patience, and each
// leaves its link in the pipe, which the game reads once it thaws.
TEST(LinkInbox, LaunchesBesideAFrozenGameEachLeaveTheirLink) {
    cb::testing::ScratchFolder folder{"device"};
    constexpr auto kPatience = std::chrono::milliseconds(300);
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    std::atomic<bool> sent[2] = {false, false};
    const auto start = std::chrono::steady_clock::now();
    std::thread launches[2];
    for (int i = 0; i < 2; ++i)
        launches[i] =
            std::thread([&, i] { sent[i] = LinkInbox::Send(folder.Path(), "coilbreak://x", kPatience); });
    for (std::thread& launch : launches) launch.join();
    EXPECT_TRUE(sent[0]);
    EXPECT_TRUE(sent[1]);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kPatience + std::chrono::milliseconds(500));
    EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://x", "coilbreak://x"}));
}

// A file of the pipe's name that is no pipe (left there, or planted) is never written to, and the
// next game makes its pipe in its place.
TEST(LinkInbox, AFileInThePipesPlaceIsNeitherWrittenNorKept) {
    cb::testing::ScratchFolder folder{"device"};
    std::ofstream(folder / ".links") << "planted\n";
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://x"));
    std::ifstream planted(folder / ".links");
    std::string text((std::istreambuf_iterator<char>(planted)), {});
    EXPECT_EQ(text, "planted\n");
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    EXPECT_TRUE(inbox->TakeArrived().empty());
    EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://x"));
    EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://x"}));
}

// Lines that no launch writes, put into the pipe by another program of the player's: one longer
// than a link, whole or cut short by the reading, is dropped to its end, and the link after it
// still comes.
TEST(LinkInbox, ALineLongerThanALinkIsDroppedToItsEnd) {
    cb::testing::ScratchFolder folder{"device"};
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    const int writer = ::open((folder / ".links").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    auto put = [writer](const std::string& text) {
        ASSERT_EQ(::write(writer, text.data(), text.size()), ssize_t(text.size()));
    };
    const std::string tooLong(LinkInbox::kLongestLink + 1, 'a');
    put(tooLong + "\ncoilbreak://after-a-long-line\n");
    EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://after-a-long-line"}));
    put(tooLong + tooLong);
    EXPECT_TRUE(inbox->TakeArrived().empty());
    put("its-end\ncoilbreak://after-a-cut-line\n");
    EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://after-a-cut-line"}));
    ::close(writer);
}

// A pipe in the pipe's place that another user may read or write (a folder open to others, chosen
// with --data): a launch hands it nothing, as whoever reads it would have the link, a sign-in's
// return among them.
TEST(LinkInbox, APipeNotThePlayersAloneIsHandedNothing) {
    cb::testing::ScratchFolder folder{"device"};
    const std::filesystem::path path = folder / ".links";
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
    };
    std::vector<Case> cases = {{"open to others", 0622, ::geteuid()}};
    constexpr uid_t kNobody = 65534;
    if (::geteuid() == 0) cases.push_back({"another user's", 0600, kNobody});  // only root can make one
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        ASSERT_EQ(::chown(path.c_str(), c.owner, ::getegid()), 0);
        const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://applelogin?appleUserId=a"));
        char got[64];
        EXPECT_LE(::read(reader, got, sizeof got), 0);
        ::close(reader);
    }
}

// The data folder moved while its game ran, and a game started in its old place: the first, as it
// ends, leaves the second's pipe, which still takes links.
TEST(LinkInbox, AGameThatEndsLeavesAnotherGamesPipeInItsOldPlace) {
    cb::testing::ScratchFolder root{"device"};
    const std::filesystem::path place = root / "data";
    std::filesystem::create_directory(place);
    std::unique_ptr<LinkInbox> moved = LinkInbox::Open(place);
    ASSERT_TRUE(moved);
    std::filesystem::rename(place, root / "moved");
    std::filesystem::create_directory(place);
    std::unique_ptr<LinkInbox> second = LinkInbox::Open(place);
    ASSERT_TRUE(second);
    moved.reset();
    EXPECT_TRUE(LinkInbox::Send(place, "coilbreak://x"));
    EXPECT_EQ(second->TakeArrived(), (std::vector<std::string>{"coilbreak://x"}));
}

// A game that ends while a launch hands it a link, after the launch opened the pipe and before it
// wrote: the write finds no reader, and the launch is told so and goes on, where SIGPIPE ended it.
// The reader here opens and closes the pipe over and over, so that many launches meet that moment.
// Reader and launches are processes of their own, each of one thread: the test program's worker
// thread may run already, and a thread started in the child of a program with threads may find a
// lock that another thread held at the fork taken for good (the thread sanitizer refuses it).
TEST(LinkInbox, ALaunchOutlivesAGameThatEndsAsTheLinkGoes) {
    cb::testing::ScratchFolder folder{"device"};
    const std::filesystem::path path = folder / ".links";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const pid_t games = ::fork();
    ASSERT_GE(games, 0);
    if (games == 0) {
        for (;;) ::close(::open(path.c_str(), O_RDONLY | O_NONBLOCK));
    }
    const pid_t launches = ::fork();
    if (launches == 0) {
        constexpr int kLaunches = 20000;
        for (int i = 0; i < kLaunches; ++i) LinkInbox::Send(folder.Path(), "coilbreak://x");
        ::_exit(0);
    }
    int status = 0;
    const bool launched = launches > 0 && ::waitpid(launches, &status, 0) == launches;
    ::kill(games, SIGKILL);
    ::waitpid(games, nullptr, 0);
    ASSERT_TRUE(launched);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "ended by " << (WIFSIGNALED(status) ? ::strsignal(WTERMSIG(status)) : "an exit status");
}

// A later launch with a link that finds the folder held by a game that takes no link just now waits
// for it, offering the link again at each try of the folder's lock: a game that starts makes its
// pipe, a busy one reads its full pipe, a closing one (its pipe gone) leaves the folder to the
// launch, which starts with the link, and so does one that closes with the link unread in its pipe
// (before, that launch ended as if the game had taken it); a frozen one keeps the folder, and the
// launch is refused once its patience runs out, as it is by one that could make no pipe, but for a
// link that waits in the pipe of a game that still holds it. Before, each such launch was refused
// at once and its link lost.
TEST(LinkInbox, ALaunchWaitsForAGameThatTakesNoLinkJustNow) {
    enum class Pipe { None, Empty, Full };
    enum class Then { MakesItsPipe, ReadsItsPipe, Ends, Nothing };
    struct Case {
        const char* what;
        Pipe pipe;
        Then then;
        bool taken;
        bool folderLeft;  // to the launch
    };
    const Case cases[] = {
        {"a game that starts", Pipe::None, Then::MakesItsPipe, true, false},
        {"a busy game", Pipe::Full, Then::ReadsItsPipe, true, false},
        {"a game that closes", Pipe::None, Then::Ends, false, true},
        {"a game that closes with the link unread", Pipe::Empty, Then::Ends, false, true},
        {"a frozen game", Pipe::Full, Then::Nothing, false, false},
        {"a frozen game with room in its pipe", Pipe::Empty, Then::Nothing, true, false},
        {"a game with no pipe", Pipe::None, Then::Nothing, false, false},
    };
    constexpr std::string_view kLink = "coilbreak://applelogin?appleUserId=a";
    constexpr auto kGameTakes = std::chrono::milliseconds(150);
    constexpr auto kFrame = std::chrono::milliseconds(16);
    constexpr auto kPatience = std::chrono::milliseconds(600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cb::testing::ScratchFolder folder{"device"};
        std::string error;
        std::unique_ptr<engine::DataFolder> held = engine::DataFolder::Open(folder.Path(), &error);
        ASSERT_TRUE(held) << error;
        std::unique_ptr<LinkInbox> inbox;
        if (c.pipe != Pipe::None) {
            inbox = LinkInbox::Open(folder.Path());
            ASSERT_TRUE(inbox);
        }
        if (c.pipe == Pipe::Full) {
            // Lines as long as the link, until one more does not fit.
            const std::string line = std::string(kLink.size() - 1, 'f') + "\n";
            const int writer = ::open((folder / ".links").c_str(), O_WRONLY | O_NONBLOCK);
            ASSERT_GE(writer, 0);
            while (::write(writer, line.data(), line.size()) == ssize_t(line.size())) {
            }
            ::close(writer);
        }
        // What main does: the link offered, then the folder's lock tried while the offer waits.
        engine::LinkHandOver handOver(folder.Path(), std::string(kLink), kPatience);
        std::unique_ptr<engine::DataFolder> launched;
        std::string refusal;
        std::atomic<bool> ended = false;
        const auto start = std::chrono::steady_clock::now();
        std::thread launch([&] {
            if (!handOver.Offer())
                launched = engine::DataFolder::Open(folder.Path(), &refusal, std::ref(handOver));
            ended = true;
        });
        std::this_thread::sleep_for(kGameTakes);
        std::vector<std::string> read;
        if (c.then == Then::MakesItsPipe) inbox = LinkInbox::Open(folder.Path());
        if (c.then == Then::Ends) {
            inbox.reset();
            held.reset();
        }
        // A game that reads does so at each frame.
        while (!ended && (c.then == Then::MakesItsPipe || c.then == Then::ReadsItsPipe)) {
            std::vector<std::string> arrived = inbox->TakeArrived();
            read.insert(read.end(), arrived.begin(), arrived.end());
            std::this_thread::sleep_for(kFrame);
        }
        launch.join();
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(handOver.Taken(), c.taken);
        EXPECT_EQ(launched != nullptr, c.folderLeft) << refusal;
        if (c.taken) {
            ASSERT_TRUE(inbox);
            std::vector<std::string> arrived = inbox->TakeArrived();
            read.insert(read.end(), arrived.begin(), arrived.end());
            ASSERT_FALSE(read.empty());
            EXPECT_EQ(read.back(), kLink);
        }
        if (c.then == Then::MakesItsPipe || c.then == Then::ReadsItsPipe) EXPECT_LT(waited, kPatience);
        if (!c.taken && !c.folderLeft) {
            EXPECT_NE(refusal.find("already running"), std::string::npos) << refusal;
            EXPECT_GE(waited, kPatience);
        }
        EXPECT_LT(waited, kPatience + std::chrono::seconds(2));
    }
}

// A link that no pipe carries (too long to come whole, or one that would read as two) is not waited
// with: the launch is refused at once, where it waited out its patience for nothing.
TEST(LinkInbox, ALinkNoPipeCarriesIsRefusedAtOnce) {
    cb::testing::ScratchFolder folder{"device"};
    std::string error;
    std::unique_ptr<engine::DataFolder> held = engine::DataFolder::Open(folder.Path(), &error);
    ASSERT_TRUE(held) << error;
    std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
    ASSERT_TRUE(inbox);
    for (const std::string& link :
         {std::string(LinkInbox::kLongestLink + 1, 'a'), std::string("coilbreak://a\ncoilbreak://b")}) {
        engine::LinkHandOver handOver(folder.Path(), link);
        const auto start = std::chrono::steady_clock::now();
        std::string refusal;
        EXPECT_FALSE(handOver.Offer());
        EXPECT_FALSE(engine::DataFolder::Open(folder.Path(), &refusal, std::ref(handOver)));
        EXPECT_NE(refusal.find("already running"), std::string::npos) << refusal;
        EXPECT_LT(std::chrono::steady_clock::now() - start, LinkInbox::kPatience / 2);
    }
    EXPECT_TRUE(inbox->TakeArrived().empty());
}
