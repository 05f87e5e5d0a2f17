// Fifty accounts at once on one guild of the largest size: they join, donate, send and claim gift
// boxes, chat, raid and apply again while the leader removes members, each account from two
// clients at the same moment. Whatever order the store serves them in, every donation the server
// acknowledged is counted once, every refused one not at all, and no limit gives way.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <latch>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/local_database.h"
#include "localserver/local_server.h"
#include "support/scratch_folder.h"

namespace cb::local {
namespace {

// The server gets this as its encryptKey and every client ciphers and deciphers with it, so one
// constant must serve both sides.
constexpr const char* kKey = "T3stKey-16chars!";
constexpr int kAccounts = 50;
constexpr int kClientsAnAccount = 2;
constexpr int kLargestLevel = 10;
constexpr int kLargestSize = 25;
// For one account, both clients together. Each client tries six donations, so twelve tries meet a
// limit of five and refusals are certain.
constexpr int kDonationLimit = 5;
// The dearest case is five gem donations and one paid raid, 5 * 100 + 50 = 550, which leaves 450
// gems. A refusal therefore can't come from an empty wallet.
constexpr int64_t kGemsEach = 1000;  // more than the day's donations cost: the limit must stop them
constexpr int64_t kGemsADonation = 100;
constexpr int kRaidsADay = 2;  // the first free, the second paid in gems
constexpr int64_t kGemsARaid = 50;
constexpr int kKicked = 5;
constexpr time_t kReplyLimitSeconds = 60;

// One client of one account, as the game speaks to the server.
class Client {
public:
    explicit Client(int port) : http_("127.0.0.1", port) {
        http_.set_connection_timeout(kReplyLimitSeconds);
        http_.set_read_timeout(kReplyLimitSeconds);
        http_.set_write_timeout(kReplyLimitSeconds);
    }
    // The account's token and gamer id.
    std::pair<std::string, std::string> SignIn(const std::string& device) {
        // The device name decides the account. The call goes out with an empty token, as there is
        // none before the login.
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = device;
        const engine::Json user = Call("", "/account/createAccountOrLogin", body)["data"]["userData"];
        return {user["access_token"].AsString(), user["gamerId"].AsString()};
    }
    // Load and save travel as plain JSON, unlike Call. Without a 200 reply the result is an empty
    // object.
    engine::Json StoredWallet(const std::string& token) {
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        auto reply = http_.Post("/v1/gameData/load", headers, R"({"key":"currency"})",
                                "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200) return engine::Json::MakeObject();
        return engine::Json::Parse(reply->body)["data"]["data"];
    }
    // The envelope of a ciphered call; an empty object when no reply came.
    engine::Json Call(const std::string& token, const std::string& path, const engine::Json& body) {
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        auto reply =
            http_.Post(("/v1" + path).c_str(), headers, SVCrypt::AESEncrypt256(body.Dump(), kKey, 16),
                       "application/x-www-form-urlencoded");
        // The empty object has no hasError, which lets callers tell a lost reply from a refusal,
        // whose envelope carries it.
        if (!reply || reply->status != 200) return engine::Json::MakeObject();
        return engine::Json::Parse(SVCrypt::AESDecrypt256(reply->body, kKey, 16));
    }
    // A wallet of gems and one epic gift box, stored as the game stores its own.
    bool StoreWallet(const std::string& token, int64_t gems) {
        engine::Json wallet =
            engine::Json::Parse(R"({"gold":70,"additionalCurrencies":[{"currencyType":1,"amount":70},)"
                                R"({"currencyType":2,"amount":0},{"currencyType":1303,"amount":1}]})");
        // The gem count stands in two places, here and in the entry of currencyType 2, and both
        // are set alike. The order of the entries matters: index 1 is written below, and the test
        // later reads the gift box at index 2.
        wallet["gem"] = gems;
        wallet["additionalCurrencies"][1]["amount"] = gems;
        engine::Json body = engine::Json::MakeObject();
        body["key"] = "currency";
        // The wallet goes in as a string of JSON inside the JSON body, not as a nested object.
        body["data"] = wallet.Dump();
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        auto reply =
            http_.Post("/v1/gameData/save", headers, body.Dump(), "application/x-www-form-urlencoded");
        return reply && reply->status == 200;
    }

private:
    httplib::Client http_;
};

// True only for an envelope that says it has no error. A lost reply counts as not held, so nothing
// is tallied for it.
bool Held(const engine::Json& envelope) {
    return envelope.IsObject() && envelope.Find("hasError") && !envelope["hasError"].AsBool();
}

engine::Json Body(std::string_view text) { return engine::Json::Parse(text); }

// What the server acknowledged to one account's clients.
struct Acknowledged {
    // Both clients of an account write here from their own threads. The main thread reads without
    // the lock, but only after joining them all.
    std::mutex mutex;
    int donations = 0, gemDonations = 0, giftsSent = 0, raids = 0;
    int64_t currency = 0, contribution = 0;
    std::map<int64_t, int64_t> claimed;  // gift box -> amount
};

// One number the store holds, read as the test's own check beside the server.
template <typename Key>
int64_t Scalar(LocalDatabase& db, std::string_view sql, const Key& key) {
    // Stays zero when the query finds no row, so a missing row and a stored zero look the same to
    // the caller.
    int64_t value = 0;
    db.Transaction([&] {
        auto read = db.Prepare(sql);
        read.Bind(1, key);
        if (read.Step()) value = read.Int(0);
    });
    return value;
}

TEST(ManyAccounts, FiftyAccountsOnTheLargestGuildLoseNoDonationAndBreakNoLimit) {
    const cb::testing::ScratchFolder folder("crowded-guild");
    LocalServer server(
        LocalServerOptions{.databaseFile = (folder / "server.db").string(), .encryptKey = kKey});
    std::string error;
    ASSERT_TRUE(server.Start(&error)) << error;
    LocalDatabase& db = server.Database();

    Client leader(server.Port());
    const std::string leaderToken = leader.SignIn("leader").first;
    ASSERT_TRUE(leader.StoreWallet(leaderToken, 1000));
    const engine::Json founded =
        leader.Call(leaderToken, "/guild/createGuild",
                    Body(R"({"guild_name":"Crowd","guild_notice":"hi","guild_icon":1,"join_type":"FREE"})"));
    ASSERT_TRUE(Held(founded)) << founded.Dump();
    const int64_t guildIdx = founded["data"]["guild"]["guild_idx"].AsInt();
    // The level is written straight into the store, and the call after it makes the server confirm
    // that this level gives 25 places, the leader's included.
    db.Transaction([&] {
        db.Prepare("UPDATE guilds SET level = ? WHERE guild_idx = ?")
            .Bind(1, kLargestLevel)
            .Bind(2, guildIdx)
            .Run();
    });
    ASSERT_EQ(leader.Call(leaderToken, "/guild/getMyGuild", Body("{}"))["data"]["guild"]["max_member_count"]
                  .AsInt(),
              kLargestSize);
    // Both totals are taken before any donation, so the end compares what was gained and not
    // whatever founding the guild left there.
    const int64_t currencyBefore = Scalar(db, "SELECT currency FROM guilds WHERE guild_idx = ?", guildIdx);
    const int64_t contributionBefore =
        Scalar(db, "SELECT total_contribution FROM guilds WHERE guild_idx = ?", guildIdx);

    std::vector<std::string> tokens(kAccounts), gamerIds(kAccounts);
    for (int i = 0; i < kAccounts; ++i) {
        Client client(server.Port());
        // Each account signs in once and its two clients share the token, since a second login
        // would replace it.
        std::tie(tokens[i], gamerIds[i]) = client.SignIn("crowd-" + std::to_string(i));
        ASSERT_TRUE(client.StoreWallet(tokens[i], kGemsEach));
    }
    // Sized once and never grown: the mutex inside makes the elements impossible to move.
    std::vector<Acknowledged> acknowledged(kAccounts);
    std::atomic<int> overfull = 0, noReply = 0;
    const std::string join = R"({"guild_idx":)" + std::to_string(guildIdx) + "}";

    // Everyone joins, donates everything in the donations' order, sends his box and chats at once.
    std::latch donationsStart(kAccounts * kClientsAnAccount),
        donationsDone(kAccounts * kClientsAnAccount + 1);
    // A latch opens only when its whole count has arrived: 50 * 2 = 100 clients and one more. The
    // extra arrival is the main thread's at donationsDone and the kicking thread's here, so no
    // claim starts before the members to remove are chosen.
    std::latch claimsStart(kAccounts * kClientsAnAccount + 1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kAccounts; ++i)
        for (int c = 0; c < kClientsAnAccount; ++c)
            threads.emplace_back([&, i, c] {
                // Each thread has a connection of its own, so the requests truly overlap.
                Client client(server.Port());
                const std::string& token = tokens[i];
                Acknowledged& mine = acknowledged[i];
                auto call = [&](const std::string& path, const engine::Json& body) {
                    engine::Json envelope = client.Call(token, path, body);
                    if (!envelope.Find("hasError")) ++noReply;
                    return envelope;
                };
                // Account 3's client 1 sends its first donation as donate-3-1-0. The client's
                // number keeps the two clients' requests apart, as separate deeds and not repeats
                // of one.
                auto id = [&](std::string_view what, int n) {
                    return std::string(what) + "-" + std::to_string(i) + "-" + std::to_string(c) + "-" +
                           std::to_string(n);
                };
                donationsStart.arrive_and_wait();
                // Both clients of an account race to join, so the thread goes on even when this
                // join is refused: the other client may have won the place.
                const engine::Json joined = call("/guild/joinGuild", Body(join));
                if (Held(joined) && joined["data"]["guild"]["members"].size() > kLargestSize) ++overfull;
                int n = 0;
                for (const char* type : {"FREE", "AD", "GEM", "GEM", "GEM", "GEM"}) {
                    engine::Json body = engine::Json::MakeObject();
                    body["donate_type"] = type;
                    // The increment comes before the parity test below, so the second, fourth and
                    // sixth tries are the ones sent again: AD and the second and fourth GEM.
                    body["request_id"] = id("donate", n++);
                    // Half the donations are sent again under their id, as after a lost reply.
                    const engine::Json first = call("/guild/donation/donate", body);
                    if (!Held(first)) continue;
                    // The repeat must give the same answer, and it is left out of the tally. If
                    // the server counted it twice, the sums at the end would differ.
                    if (n % 2 == 0)
                        EXPECT_EQ(call("/guild/donation/donate", body)["data"].Dump(), first["data"].Dump());
                    std::lock_guard lock(mine.mutex);
                    ++mine.donations;
                    // Adds one for GEM and nothing for the others, since only these are expected
                    // to take gems from the wallet.
                    mine.gemDonations += std::string_view(type) == "GEM";
                    mine.currency += first["data"]["currencyGained"].AsInt();
                    mine.contribution += first["data"]["contributionGained"].AsInt();
                }
                // Both clients try to send under different ids, but the wallet holds one box, so
                // at most one may succeed.
                engine::Json gift = Body(R"({"grade":0})");
                gift["request_id"] = id("gift", 0);
                if (Held(call("/guild/chat/sendGift", gift))) {
                    std::lock_guard lock(mine.mutex);
                    ++mine.giftsSent;
                }
                engine::Json line = engine::Json::MakeObject();
                line["message"] = "hello from " + std::to_string(i);
                line["request_id"] = id("chat", 0);
                call("/guild/chat/sendChat", line);
                // Every path above leads here, refused calls included. A thread that returned
                // early would leave the latch short and all the others waiting.
                donationsDone.arrive_and_wait();

                // Then every box is claimed from both clients while the leader removes members, those
                // left out apply for the freed places, and every member raids.
                claimsStart.arrive_and_wait();
                engine::Json claim = engine::Json::MakeObject();
                claim["gift_idxs"] = engine::Json::MakeArray();
                // All gifts were sent before donationsDone opened, so each client finds them here.
                // Starting the list afresh inside the body keeps it free of duplicates should the
                // body run more than once.
                db.ReadingTransaction([&] {
                    claim["gift_idxs"] = engine::Json::MakeArray();
                    auto read =
                        db.Prepare("SELECT gift_idx FROM guild_gifts WHERE guild_idx = ? ORDER BY gift_idx");
                    read.Bind(1, guildIdx);
                    while (read.Step()) claim["gift_idxs"].Push(read.Int(0));
                });
                const engine::Json claimed = call("/guild/chat/claimGiftMulti", claim);
                if (Held(claimed))
                    for (const engine::Json& result : claimed["data"]["results"].AsArray()) {
                        if (!result["success"].AsBool()) continue;
                        std::lock_guard lock(mine.mutex);
                        // The map is shared by the account's two clients, so this also catches a
                        // box that each of them was granted once.
                        EXPECT_FALSE(mine.claimed.contains(result["gift_idx"].AsInt()))
                            << "a box claimed twice";
                        mine.claimed[result["gift_idx"].AsInt()] = result["claimedAmount"].AsInt();
                    }
                // One raid from each client makes two for the account, the free one and the paid
                // one.
                engine::Json raid = Body(R"({"damage":1000,"atk":100})");
                raid["request_id"] = id("raid", 0);
                if (Held(call("/guild/raid/clear", raid))) {
                    std::lock_guard lock(mine.mutex);
                    ++mine.raids;
                }
                const engine::Json again = call("/guild/joinGuild", Body(join));
                if (Held(again) && again["data"]["guild"]["members"].size() > kLargestSize) ++overfull;
            });

    // Once this opens, every client stands at claimsStart, so the member list read next can't
    // change under the test.
    donationsDone.arrive_and_wait();
    const engine::Json members =
        leader.Call(leaderToken, "/guild/getMyGuild", Body("{}"))["data"]["guild"]["members"];
    ASSERT_EQ(members.size(), static_cast<size_t>(kLargestSize)) << "fifty applicants fill every place";
    std::vector<std::string> removed;
    for (const engine::Json& member : members.AsArray())
        if (member["rank"].AsString() != "LEADER" && removed.size() < kKicked)
            removed.push_back(member["gamerId"].AsString());
    // This arrival is the last one claimsStart needs, so the removals begin together with the
    // claims and raids.
    std::thread kicks([&] {
        claimsStart.arrive_and_wait();
        Client client(server.Port());
        for (const std::string& target : removed) {
            engine::Json body = engine::Json::MakeObject();
            body["target_gamer_id"] = target;
            EXPECT_TRUE(Held(client.Call(leaderToken, "/guild/management/kickMember", body))) << target;
        }
    });
    kicks.join();
    for (auto& thread : threads) thread.join();

    // A lost reply could hide a deed the server did carry out, and the exact sums below would then
    // mean nothing.
    EXPECT_EQ(noReply, 0);
    EXPECT_EQ(overfull, 0);
    // Not an equality: a freed place stays empty if the applicants all asked before the removal.
    EXPECT_LE(Scalar(db, "SELECT COUNT(*) FROM guild_members WHERE guild_idx = ?", guildIdx), kLargestSize);

    int64_t currency = 0, contribution = 0, donations = 0, raids = 0;
    std::map<int64_t, int64_t> claimedOfBox, claimsOfBox;
    for (int i = 0; i < kAccounts; ++i) {
        Acknowledged& mine = acknowledged[i];
        const std::string& gamerId = gamerIds[i];
        EXPECT_LE(mine.donations, kDonationLimit);
        // The sum is null for an account that never donated, and COALESCE turns it into the zero
        // the tally holds.
        EXPECT_EQ(
            Scalar(db, "SELECT COALESCE(SUM(count), 0) FROM guild_donations WHERE gamer_id = ?", gamerId),
            mine.donations)
            << "account " << i;
        EXPECT_LE(mine.giftsSent, 1);
        EXPECT_LE(mine.raids, kRaidsADay);
        donations += mine.donations;
        raids += mine.raids;
        currency += mine.currency;
        contribution += mine.contribution;
        for (const auto& [box, amount] : mine.claimed) {
            claimedOfBox[box] += amount;
            ++claimsOfBox[box];
        }
        // What was paid came from the stored wallet, once for each acknowledged deed.
        const engine::Json wallet = leader.StoredWallet(tokens[i]);
        // Three gem donations and two raids leave 1000 - 300 - 50 = 650. Without the max, an
        // account with no raid would be expected to gain 50.
        EXPECT_EQ(wallet["gem"].AsInt(),
                  kGemsEach - kGemsADonation * mine.gemDonations - kGemsARaid * std::max(mine.raids - 1, 0))
            << "account " << i;
        EXPECT_EQ(wallet["additionalCurrencies"][2]["amount"].AsInt(), 1 - mine.giftsSent) << "account " << i;
    }
    // The crowd did what it came for: every place's donations, boxes claimed, raids fought.
    EXPECT_GE(donations, (kLargestSize - 1) * kDonationLimit);
    // Of 24 members besides the leader, five may be removed before their raid, which leaves at
    // least 19.
    EXPECT_GE(raids, kLargestSize - 1 - kKicked);
    // With no box claimed, the loop at the end would pass without checking anything.
    EXPECT_FALSE(claimedOfBox.empty());
    EXPECT_EQ(Scalar(db, "SELECT currency FROM guilds WHERE guild_idx = ?", guildIdx) - currencyBefore,
              currency);
    EXPECT_EQ(Scalar(db, "SELECT total_contribution FROM guilds WHERE guild_idx = ?", guildIdx) -
                  contributionBefore,
              contribution);
    for (const auto& [box, amount] : claimedOfBox) {
        // For each box, the accounts' successes stay within its recipients, the store's claims add
        // up to exactly what the clients were told, and the sum stays within what the box held.
        EXPECT_LE(claimsOfBox[box],
                  Scalar(db, "SELECT max_recipients FROM guild_gifts WHERE gift_idx = ?", box));
        EXPECT_EQ(
            Scalar(db, "SELECT COALESCE(SUM(amount), 0) FROM guild_gift_claims WHERE gift_idx = ?", box),
            amount);
        EXPECT_LE(amount, Scalar(db, "SELECT total_amount FROM guild_gifts WHERE gift_idx = ?", box));
    }
}

}  // namespace
}  // namespace cb::local
