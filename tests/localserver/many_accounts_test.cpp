#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <thread>

#include "core/data/sv_crypt.h"
#include "engine/records/json.h"
#include "localserver/local_server.h"
#include "support/scratch_folder.h"

namespace cb::local {
namespace {

constexpr const char* kKey = "T3stKey-16chars!";
constexpr int kAccounts = 200;
constexpr time_t kReplyLimitSeconds = 30;

// One player's game: signs in as a new guest, saves two documents of its own and reads them back.
class Player {
public:
    Player(int port, int index) : client_("127.0.0.1", port), index_(index) {
        client_.set_connection_timeout(kReplyLimitSeconds);
        client_.set_read_timeout(kReplyLimitSeconds);
        client_.set_write_timeout(kReplyLimitSeconds);
    }

    bool SignIn() {
        engine::Json body = engine::Json::MakeObject();
        body["platform_type"] = "GUEST";
        body["platform_data"] = "device-" + std::to_string(index_);
        auto reply =
            client_.Post("/v1/account/createAccountOrLogin", SVCrypt::AESEncrypt256(body.Dump(), kKey, 16),
                         "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200) return false;
        engine::Json envelope = engine::Json::Parse(SVCrypt::AESDecrypt256(reply->body, kKey, 16));
        token_ = envelope["data"]["userData"]["access_token"].AsString();
        return !token_.empty();
    }
    bool Save() {
        engine::Json all = engine::Json::MakeArray();
        for (const char* key : {"player", "progress"}) {
            engine::Json document = engine::Json::MakeObject();
            document[key] = Document(key).Dump();
            all.Push(std::move(document));
        }
        engine::Json body = engine::Json::MakeObject();
        body["allData"] = std::move(all);
        auto envelope = Plain("/gameData/saveAll", body);
        return envelope && !(*envelope)["hasError"].AsBool();
    }
    // The documents that came back, keyed as saved; empty on any failure.
    engine::Json Load() {
        auto envelope = Plain("/gameData/loadAll", engine::Json::MakeObject());
        engine::Json documents = engine::Json::MakeObject();
        if (!envelope || (*envelope)["hasError"].AsBool()) return documents;
        for (const engine::Json& item : (*envelope)["data"].AsArray())
            documents[item["key"].AsString()] = item["data"];
        return documents;
    }
    engine::Json Document(const std::string& key) const {
        engine::Json document = engine::Json::MakeObject();
        document["owner"] = index_;
        document["key"] = key;
        return document;
    }

private:
    std::optional<engine::Json> Plain(const char* path, const engine::Json& body) {
        httplib::Headers headers{{"Authorization", "Bearer " + token_}};
        auto reply = client_.Post((std::string("/v1") + path).c_str(), headers, body.Dump(),
                                  "application/x-www-form-urlencoded");
        if (!reply || reply->status != 200) return std::nullopt;
        return engine::Json::Parse(reply->body);
    }

    httplib::Client client_;
    int index_;
    std::string token_;
};

TEST(ManyAccounts, TwoHundredAccountsSaveAtOnceAndEachReadsBackItsOwn) {
    const cb::testing::ScratchFolder folder("many-accounts");
    {
        LocalServer server(
            LocalServerOptions{.databaseFile = (folder / "server.db").string(), .encryptKey = kKey});
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;

        std::vector<std::unique_ptr<Player>> players;
        for (int i = 0; i < kAccounts; ++i) players.push_back(std::make_unique<Player>(server.Port(), i));
        std::atomic<int> signedIn = 0, saved = 0, readBack = 0;
        std::latch start(kAccounts);
        std::vector<std::thread> threads;
        for (auto& player : players) {
            threads.emplace_back([&, p = player.get()] {
                bool ok = p->SignIn();
                start.arrive_and_wait();  // every account saves at the same moment
                if (!ok) return;
                ++signedIn;
                if (!p->Save()) return;
                ++saved;
                engine::Json documents = p->Load();
                bool own = documents.IsObject() && documents.size() == 2;
                for (const char* key : {"player", "progress"})
                    own = own && documents.Find(key) && documents[key] == p->Document(key);
                if (own) ++readBack;
            });
        }
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(signedIn, kAccounts);
        EXPECT_EQ(saved, kAccounts);
        EXPECT_EQ(readBack, kAccounts);
    }
}

}  // namespace
}  // namespace cb::local
