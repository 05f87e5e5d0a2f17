// The local server's store under a crowd of players. A store on disk, as the game keeps it, is
// filled through the server's own endpoints with 10,000 accounts that each cleared a few stages and
// liked three others; then, over HTTP, each request on a connection of its own and timed from
// connecting to the reply's last byte:
//  - the stage ranking with its likes, read by one account after another;
//  - a player's "/server/getServerTime" while 16 other accounts read that ranking without pause;
//  - 1,000 accounts saving a document of their own at once, each reading it back at once.
// Each figure is the 99th percentile of its requests.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "driver/bench/bench.h"
#include "driver/bench/bench_http.h"
#include "driver/bench/scratch_folder.h"
#include "driver/bench/seeded_players.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"

namespace driver {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kAccounts = 10'000;

constexpr int kRankReads = 300;
constexpr int kBusyReaders = 16;
constexpr int kBusyRequests = 300;
constexpr int kSavers = 1'000;
// The savers' clients, each saving and reading back one account after another, all at once: as
// many as the door holds connections at once (its cap in all is 512, each client holds one), from
// four addresses so that none passes the door's cap for one.
constexpr int kSavingClients = 250;
constexpr const char* kSaverAddresses[] = {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
// A timed stretch stops early past this, with the requests it has (a store far off its budget).
constexpr auto kStretchLimit = std::chrono::seconds(60);
// What a request that got no reply counts as.
constexpr double kNoReplyMs = 20'000;

using Seeded = SeededPlayer;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double P99(std::vector<double> milliseconds) {
    if (milliseconds.empty()) return kNoReplyMs;
    std::sort(milliseconds.begin(), milliseconds.end());
    return milliseconds[std::min(milliseconds.size() - 1, milliseconds.size() * 99 / 100)];
}

// One request timed; a request without a whole reply counts as kNoReplyMs.
double Timed(int port, const std::string& path, const engine::Json& body, const std::string& token,
             const char* from = "127.0.0.1") {
    const std::string sent = BodyFor(path, body);
    const Clock::time_point start = Clock::now();
    return Exchange(port, path, sent, token, from) ? MillisecondsSince(start) : kNoReplyMs;
}

// The accounts that read, spread over the board from its top to its bottom.
const Seeded& Reader(const std::vector<Seeded>& seeded, int i) {
    return seeded[(static_cast<std::size_t>(i) * 7'919) % seeded.size()];
}

double RankReads(int port, const std::vector<Seeded>& seeded) {
    std::vector<double> milliseconds;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kRankReads && Clock::now() - start < kStretchLimit; ++i)
        milliseconds.push_back(
            Timed(port, "/ranking/getStageRanking", engine::Json::MakeObject(), Reader(seeded, i).token));
    if (milliseconds.size() < kRankReads)
        std::fprintf(stderr, "bench: the ranking reads stopped after %zu of %d\n", milliseconds.size(),
                     kRankReads);
    return P99(std::move(milliseconds));
}

double BusyRequests(int port, const std::vector<Seeded>& seeded) {
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < kBusyReaders; ++r)
        readers.emplace_back([&, r] {
            for (int i = r; !stop; i += kBusyReaders) {
                Timed(port, "/ranking/getStageRanking", engine::Json::MakeObject(), Reader(seeded, i).token);
                ++reads;
            }
        });
    // The readers are all at work before the player comes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::vector<double> milliseconds;
    const std::string& player = seeded.back().token;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kBusyRequests && Clock::now() - start < kStretchLimit; ++i)
        milliseconds.push_back(Timed(port, "/server/getServerTime", engine::Json::MakeObject(), player));
    const double seconds = MillisecondsSince(start) / 1000;
    stop = true;
    for (std::thread& reader : readers) reader.join();
    std::fprintf(stderr, "bench: beside the player, %d ranking reads in %.1f s\n", reads.load(), seconds);
    return P99(std::move(milliseconds));
}

// Each saver's own document: a player's save of some two kilobytes that no other saver's equals.
engine::Json SaverDocument(int saver) {
    engine::Json document = engine::Json::MakeObject();
    document["saver"] = saver;
    document["name"] = fmt::format("bench-saver-{}", saver);
    engine::Json levels = engine::Json::MakeArray();
    for (int i = 0; i < 200; ++i) levels.Push(saver * 1'000 + i);
    document["levels"] = std::move(levels);
    return document;
}

engine::Json SaveBody(int saver) {
    engine::Json body = engine::Json::MakeObject();
    body["key"] = "player";
    body["data"] = SaverDocument(saver).Dump();
    return body;
}

// What became of the savers' requests; the figure stands only when every one was answered and
// held.
struct SaveTally {
    std::atomic<int> unanswered{0};
    std::atomic<int> refused{0};
    std::atomic<int> misread{0};

    bool Held() const { return unanswered == 0 && refused == 0 && misread == 0; }
};

// One request of a saver, from the address of its sender (a client or an account); its envelope, or nothing
// when no reply came.
std::optional<engine::Json> Send(int port, const std::string& path, const engine::Json& body,
                                 const std::string& token, int sender) {
    const auto reply = Exchange(port, path, BodyFor(path, body), token,
                                kSaverAddresses[sender % std::size(kSaverAddresses)]);
    if (!reply) return std::nullopt;
    return EnvelopeOf(path, *reply);
}

// Reads the saver's document back: it must be its own, as it saved it.
void ReadBack(int port, const Seeded& saver, int index, SaveTally& tally) {
    engine::Json load = engine::Json::MakeObject();
    load["key"] = "player";
    const auto envelope = Send(port, "/gameData/load", load, saver.token, index);
    if (!envelope)
        ++tally.unanswered;
    else if ((*envelope)["data"]["data"] != SaverDocument(index))
        ++tally.misread;
}

double Saves(int port, const std::vector<Seeded>& seeded) {
    std::vector<double> milliseconds(kSavers, kNoReplyMs);
    SaveTally tally;
    std::atomic<int> waiting{kSavingClients};
    const Clock::time_point began = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kSavingClients; ++c)
        clients.emplace_back([&, c] {
            // All at once: each starts when every client is ready.
            --waiting;
            while (waiting > 0) std::this_thread::yield();
            for (int s = c; s < kSavers; s += kSavingClients) {
                const engine::Json body = SaveBody(s);
                const Clock::time_point start = Clock::now();
                const auto envelope = Send(port, "/gameData/save", body, seeded[s].token, c);
                if (!envelope) {
                    ++tally.unanswered;
                    continue;
                }
                milliseconds[s] = MillisecondsSince(start);
                if ((*envelope)["hasError"] != engine::Json(false)) ++tally.refused;
                ReadBack(port, seeded[s], s, tally);
            }
        });
    for (std::thread& client : clients) client.join();
    std::fprintf(stderr, "bench: %d saves, each read back, by %d clients at once in %.2f s\n", kSavers,
                 kSavingClients, MillisecondsSince(began) / 1000);
    // Read once more when all is done: nothing lost, and nothing written over by another saver.
    for (int s = 0; s < kSavers; ++s) ReadBack(port, seeded[s], s, tally);
    if (!tally.Held()) {
        std::fprintf(stderr,
                     "bench: of the saves, %d went unanswered, %d were refused, %d read back changed\n",
                     tally.unanswered.load(), tally.refused.load(), tally.misread.load());
        return kNoReplyMs;
    }
    return P99(std::move(milliseconds));
}

}  // namespace

bool MeasureServerStore() {
    ScratchFolder folder("server-store");
    cb::local::LocalServer server(cb::local::LocalServerOptions{
        .databaseFile = (folder.Path() / "server.sqlite3").string(), .encryptKey = kBenchServerKey});
    std::vector<Seeded> seeded;
    const Clock::time_point seeding = Clock::now();
    try {
        seeded = SeedPlayers(server.Database(), kAccounts, "bench-store-");
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "bench: the store could not be filled: %s\n", failure.what());
        return false;
    }
    std::fprintf(stderr, "bench: %d accounts with their clears and likes written in %.1f s\n", kAccounts,
                 MillisecondsSince(seeding) / 1000);
    std::string error;
    if (!server.Start(&error)) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return false;
    }
    const int port = server.Port();
    PrintFigure("server_rank_read_p99_ms", RankReads(port, seeded));
    PrintFigure("server_busy_p99_ms", BusyRequests(port, seeded));
    PrintFigure("server_save_p99_ms", Saves(port, seeded));
    return true;
}

}  // namespace driver
