// The local server as a process of its own (`--serve`), each case in a child, a fresh run of the test
// program, that serves alone until it ends: what the process sets up for itself holds for the rest
// of its life.
#include <gtest/gtest.h>
#include <httplib.h>
#include <malloc.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/data_folder.h"
#include "engine/log/fatal_signal.h"
#include "localserver/launch_server.h"
#include "localserver/local_endpoints.h"
#include "localserver/sign_in_page.h"
#include "support/sanitized_overflow.h"
#include "support/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CB_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CB_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace cb::local {
namespace {

// The heaps the game's processes let the allocator make for all their threads.
constexpr int kMostHeaps = 4;
// More players at once than the server has threads to answer them, each on a thread of its own.
constexpr int kPlayers = 32;
constexpr int kRequestsEach = 4;

volatile bool s_stop = false;

[[gnu::noinline]] int Deeper(int depth) {
    volatile char room[512];
    room[0] = static_cast<char>(depth);
    if (s_stop) return room[0];
    return Deeper(depth + 1) + room[0];
}

// A port that nothing listens on now.
int FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

// The heaps the allocator has made so far, as the C library counts them.
int Heaps() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* report = open_memstream(&text, &size);
    malloc_info(0, report);
    std::fclose(report);
    int heaps = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos;) {
        rest.remove_prefix(rest.find("<heap nr=") + 1);
        ++heaps;
    }
    std::free(text);
    return heaps;
}

// The folder a case serves from, which its child reads as its parent named it.
constexpr const char* kFolderVariable = "CB_SERVE_ALONE_FOLDER";

class ServeAloneDeathTest : public ::testing::Test {
protected:
    // Each child is a fresh run of this program, not a fork: a fork keeps only the thread that
    // forked, and what another thread of an earlier test held (a lock, a heap) it holds for ever.
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        if (!InChild()) setenv(kFolderVariable, folder_.String().c_str(), 1);
    }
    void TearDown() override {
        if (!InChild()) unsetenv(kFolderVariable);
    }
    static bool InChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }
    // The parent's folder: the child's own would be left behind, as the child ends without
    // unwinding.
    static std::filesystem::path Folder() { return std::getenv(kFolderVariable); }

    // In the child: the server alone on a free port, on a thread of its own, once it listens.
    int Serve() {
        const int port = FreePort();
        std::thread([folder = Folder(), port] { std::exit(ServeAlone(folder, port)); }).detach();
        while (!httplib::Client("127.0.0.1", port).Get("/"))
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return port;
    }

    cb::testing::ScratchFolder folder_{"serve-alone", cb::testing::ScratchFolder::Made::Later};
};

// A stack that overflows as the server alone answers a request is reported on its standard error,
// as the game's crashes are in its crash reports: the process has no device, and it ended by its
// signal with nothing said.
TEST_F(ServeAloneDeathTest, ACrashOfTheServerAloneIsReportedOnItsStandardError) {
    const bool reported = engine::FatalSignalReport::kBuilt;
    EXPECT_EXIT(
        {
            LocalEndpoints::Register(
                {"/crash/overflow", Access::Open, [](EndpointContext&) -> EndpointResult {
                     Deeper(0);
                     return EndpointResult::Data(engine::Json::MakeObject());
                 }});
            httplib::Client(std::string("127.0.0.1"), Serve())
                .Post("/v1/crash/overflow", "", "application/json");
            for (;;) pause();
        },
        [reported](int status) {
            return reported ? ::testing::KilledBySignal(SIGSEGV)(status) : status != 0;
        },
        // The first call is the test program's own recursion.
        reported
            ? "Fatal signal 11 \\(SIGSEGV\\): a bad memory access at 0x[0-9a-f]+\n[^\n]*tests_localserver\\("
            : testing::kSanitizedOverflowLine);
}

// The server's threads answer side by side, and share the few heaps the game's own process lets the
// allocator make: left to itself it made one for each thread that allocated, up to eight a core,
// each keeping for its own thread the room freed in it.
TEST_F(ServeAloneDeathTest, TheServerAlonesThreadsShareTheAllocatorsHeaps) {
#ifdef CB_SANITIZED_ALLOCATOR
    GTEST_SKIP() << "the sanitizer's allocator keeps heaps of its own";
#endif
    EXPECT_EXIT(
        {
            const int port = Serve();
            std::vector<std::thread> players;
            for (int player = 0; player < kPlayers; ++player)
                players.emplace_back([port] {
                    httplib::Client client("127.0.0.1", port);
                    for (int request = 0; request < kRequestsEach; ++request)
                        client.Get(std::string(SignInPage::kPath));
                });
            for (std::thread& player : players) player.join();
            const int heaps = Heaps();
            std::fprintf(stderr, "%d heaps\n", heaps);
            std::_Exit(heaps <= kMostHeaps ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The server alone holds its data folder as a game does: a game on that folder is turned away, and
// so is the server on a folder that a game holds. Before, the two served the one store side by side.
TEST_F(ServeAloneDeathTest, TheServerAloneHoldsItsDataFolderAsAGameDoes) {
    EXPECT_EXIT(
        {
            Serve();
            std::string error;
            const bool turnedAway = !engine::DataFolder::Open(Folder(), &error);
            std::fprintf(stderr, "%s\n", error.c_str());
            std::_Exit(turnedAway ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "already running");
    EXPECT_EXIT(
        {
            std::string error;
            std::unique_ptr<engine::DataFolder> game = engine::DataFolder::Open(Folder(), &error);
            if (!game) std::_Exit(2);
            std::thread([folder = Folder()] { std::_Exit(ServeAlone(folder, FreePort())); }).detach();
            std::this_thread::sleep_for(std::chrono::seconds(2));
            std::_Exit(3);  // it served beside the game
        },
        ::testing::ExitedWithCode(1), "already running");
}

}  // namespace
}  // namespace cb::local
