#include "engine/device/link_inbox.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "engine/device/data_folder.h"
#include "support/scratch_folder.h"

using engine::LinkInbox;

// Links handed over by later launches arrive whole and in order; with no game reading the folder
// a launch hands nothing over and starts as the first.
TEST(LinkInbox, LinksHandedOverArriveWholeAndOnlyWhileAGameReads) {
    cb::testing::ScratchFolder folder{"device"};
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://before"));
    {
        std::unique_ptr<LinkInbox> inbox = LinkInbox::Open(folder.Path());
        ASSERT_TRUE(inbox);
        struct stat info{};
        ASSERT_EQ(::stat((folder / ".links").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(inbox->TakeArrived().empty());
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://applelogin?appleUserId=a"));
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://second"));
        // A link that could not come whole, or that would read as two.
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), std::string(LinkInbox::kLongestLink + 1, 'a')));
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://a\ncoilbreak://b"));
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), ""));
        EXPECT_EQ(inbox->TakeArrived(),
                  (std::vector<std::string>{"coilbreak://applelogin?appleUserId=a", "coilbreak://second"}));
        EXPECT_TRUE(inbox->TakeArrived().empty());
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://third"));
        EXPECT_EQ(inbox->TakeArrived(), (std::vector<std::string>{"coilbreak://third"}));
        // A game that ends takes the name away first, and still reads what came before, and what a
        // launch that had already opened the pipe writes after.
        EXPECT_TRUE(LinkInbox::Send(folder.Path(), "coilbreak://last"));
        const int opened = ::open((folder / ".links").c_str(), O_WRONLY | O_NONBLOCK);
        ASSERT_GE(opened, 0);
        std::thread launch([opened] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            const std::string line = "coilbreak://opened-before\n";
            EXPECT_EQ(::write(opened, line.data(), line.size()), ssize_t(line.size()));
            ::close(opened);
        });
        inbox->Withdraw();
        EXPECT_FALSE(std::filesystem::exists(folder / ".links"));
        EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://too-late"));
        EXPECT_EQ(inbox->TakeArrived(),
                  (std::vector<std::string>{"coilbreak://last", "coilbreak://opened-before"}));
        launch.join();
    }
    // The game that ended took its pipe with it.
    EXPECT_FALSE(std::filesystem::exists(folder / ".links"));
    EXPECT_FALSE(LinkInbox::Send(folder.Path(), "coilbreak://after"));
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
// launch, which starts with the link; a frozen one keeps the folder, and the launch is refused
// once its patience runs out, as it is by one that could make no pipe. Before, each such launch was
// refused at once and its link lost.
TEST(LinkInbox, ALaunchWaitsForAGameThatTakesNoLinkJustNow) {
    enum class Then { MakesItsPipe, ReadsItsPipe, Ends, Nothing };
    struct Case {
        const char* what;
        bool pipeFull;  // else there is no pipe
        Then then;
        bool taken;
        bool folderLeft;  // to the launch
    };
    const Case cases[] = {
        {"a game that starts", false, Then::MakesItsPipe, true, false},
        {"a busy game", true, Then::ReadsItsPipe, true, false},
        {"a game that closes", false, Then::Ends, false, true},
        {"a frozen game", true, Then::Nothing, false, false},
        {"a game with no pipe", false, Then::Nothing, false, false},
    };
    constexpr std::string_view kLink = "coilbreak://applelogin?appleUserId=a";
    constexpr auto kGameTakes = std::chrono::milliseconds(150);
    constexpr auto kPatience = std::chrono::milliseconds(600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cb::testing::ScratchFolder folder{"device"};
        std::string error;
        std::unique_ptr<engine::DataFolder> held = engine::DataFolder::Open(folder.Path(), &error);
        ASSERT_TRUE(held) << error;
        std::unique_ptr<LinkInbox> inbox;
        if (c.pipeFull) {
            inbox = LinkInbox::Open(folder.Path());
            ASSERT_TRUE(inbox);
            // Lines as long as the link, until one more does not fit.
            const std::string line = std::string(kLink.size() - 1, 'f') + "\n";
            const int writer = ::open((folder / ".links").c_str(), O_WRONLY | O_NONBLOCK);
            ASSERT_GE(writer, 0);
            while (::write(writer, line.data(), line.size()) == ssize_t(line.size())) {
            }
            ::close(writer);
        }
        engine::LinkHandOver handOver(folder.Path(), std::string(kLink), kPatience);
        ASSERT_FALSE(handOver.Offer());
        std::unique_ptr<engine::DataFolder> launched;
        std::string refusal;
        const auto start = std::chrono::steady_clock::now();
        std::thread launch(
            [&] { launched = engine::DataFolder::Open(folder.Path(), &refusal, std::ref(handOver)); });
        std::this_thread::sleep_for(kGameTakes);
        std::vector<std::string> read;
        if (c.then == Then::MakesItsPipe) inbox = LinkInbox::Open(folder.Path());
        if (c.then == Then::ReadsItsPipe) read = inbox->TakeArrived();
        if (c.then == Then::Ends) held.reset();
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
        if (!c.taken && !c.folderLeft) {
            EXPECT_NE(refusal.find("already running"), std::string::npos) << refusal;
            EXPECT_GE(waited, kPatience);
        }
        EXPECT_LT(waited, kPatience + std::chrono::seconds(2));
    }
}
