#include <gtest/gtest.h>

#include <map>

#include "core/data/balance_data_manager.h"
#include "core/data/balance_source.h"
#include "core/data/balance_value_manager.h"
#include "core/data/sv_crypt.h"
#include "core/managers/managers.h"
#include "core_fixture.h"
#include "engine/device/key_value_store.h"
#include "engine/scene/node.h"

namespace cb {
namespace {

// The server's side of the tables, as the game server would answer.
struct FakeBalanceServer : BaseManager, IBalanceSource {
    std::map<std::string, std::pair<std::string, std::string>> tables;  // name -> (hash, json)
    // One entry per data request, with the names it asked for. A sync that needs nothing adds no
    // entry, so the size tells as much as the last entry.
    std::vector<std::vector<std::string>> dataRequests;
    bool failData = false;

    engine::Task<std::optional<BalanceReply<BalanceHashData>>> GetBalanceHashAsync() override {
        BalanceReply<BalanceHashData> reply;
        // The list has to exist before the loop dereferences it. With no tables the reply carries
        // an empty list rather than none.
        reply.data.emplace();
        for (auto& [name, table] : tables) reply.data->push_back({name, table.first});
        co_return reply;
    }
    // The key must be the one the manager records its hashes under; otherwise every table would
    // look outdated on every sync.
    std::vector<std::string> GetUpdateRequiredTables(const std::vector<BalanceHashData>& hashes) override {
        std::vector<std::string> names;
        for (const auto& entry : hashes) {
            std::string stored =
                engine::Device::Current()->Settings().GetString("balance_" + entry.tableName);
            // An empty string stands for "no hash recorded", which is how a new table or one whose
            // hash was dropped gets requested.
            if (stored.empty() || stored != entry.hash) names.push_back(entry.tableName);
        }
        return names;
    }
    engine::Task<std::optional<BalanceReply<BalanceData>>> GetBalanceDataAsync(
        std::vector<std::string> names) override {
        dataRequests.push_back(names);
        // The request is logged before this point, so a failed download still shows in
        // dataRequests.
        if (failData) co_return std::nullopt;
        BalanceReply<BalanceData> reply;
        reply.data.emplace();
        for (const std::string& name : names)
            reply.data->push_back({name, tables[name].first, tables[name].second});
        co_return reply;
    }
};

class BalanceTablesTest : public testing::CoreTest {
protected:
    BalanceTablesTest() {
        // The root is given the list's address, so the list is static and outlives this
        // constructor. It has to be set before the Managers component is added, and being empty it
        // leaves the tests to create the managers they need.
        static const std::vector<ManagerDefinition> none;
        Managers::UseDefinitionsForNextRoot(&none);
        root = engine::Node::Create("Managers")->AddComponent<Managers>();
        server = root->CreateManager<FakeBalanceServer>(170, false);
        tables = root->CreateManager<BalanceDataManager>(171, false);
        server->tables["StageData"] = {"h1", R"({"datas":[{"stageID":1001}]})"};
        server->tables["BalanceData"] = {"h1", R"({"datas":[{"id":13,"name":"x","value":7}]})"};
    }
    bool Sync() {
        auto task = tables->SyncBalanceDataAsync();
        Frames(1);
        return task.IsDone() && task.Result();
    }
    std::filesystem::path FileOf(std::string_view name) {
        return folder_ / "BalanceData" / std::string(name);
    }

    Managers* root = nullptr;
    FakeBalanceServer* server = nullptr;
    BalanceDataManager* tables = nullptr;
};

TEST_F(BalanceTablesTest, DownloadsOnlyWhatChangedAndStoresItEnciphered) {
    ASSERT_TRUE(Sync());
    EXPECT_EQ(server->dataRequests.back().size(), 2u);
    ASSERT_TRUE(std::filesystem::exists(FileOf("StageData")));
    std::string stored = *engine::Device::Current()->Folder().ReadFile("BalanceData/StageData");
    EXPECT_EQ(stored.find("stageID"), std::string::npos);  // unreadable text on disk
    // The key must stay the same text that CoreTest passes to SetPayloadKey.
    EXPECT_EQ(SVCrypt::AESDecrypt256(stored, "Kp7wQ2zX9mLr4TbV", 16), server->tables["StageData"].second);

    server->tables["StageData"] = {"h2", R"({"datas":[{"stageID":2001}]})"};
    ASSERT_TRUE(Sync());
    EXPECT_EQ(server->dataRequests.back(), std::vector<std::string>{"StageData"});
    EXPECT_EQ(tables->LoadBalanceData("StageData"), server->tables["StageData"].second);
    // The count is compared because back() could not tell a repeated request for StageData from no
    // request.
    size_t requests = server->dataRequests.size();
    ASSERT_TRUE(Sync());
    EXPECT_EQ(server->dataRequests.size(), requests);  // every hash matches: no data request
}

TEST_F(BalanceTablesTest, TablesTheServerDropsAreDeleted) {
    ASSERT_TRUE(Sync());
    // The next hash answer no longer names the table, and that absence alone makes the sync remove
    // the file, the hash and the copy in memory.
    server->tables.erase("StageData");
    ASSERT_TRUE(Sync());
    EXPECT_FALSE(std::filesystem::exists(FileOf("StageData")));
    EXPECT_EQ(tables->GetBalanceHash("StageData"), "");
    EXPECT_EQ(tables->LoadBalanceData("StageData"), std::nullopt);
}

TEST_F(BalanceTablesTest, AFailedWriteRecordsNoHashSoTheTableIsFetchedAgain) {
    // A folder where the file should be makes the write fail.
    std::filesystem::create_directories(FileOf("StageData") / "blocked");
    // A failed write does not fail the sync: the other table is stored as usual, and StageData is
    // merely left without a hash.
    ASSERT_TRUE(Sync());
    EXPECT_EQ(tables->GetBalanceHash("StageData"), "");
    EXPECT_EQ(tables->GetBalanceHash("BalanceData"), "h1");
    EXPECT_FALSE(TakeErrors().empty());  // the failed write is reported
    std::filesystem::remove_all(FileOf("StageData"));
    // The server's hash is still h1, so only the missing local hash can cause this second request.
    ASSERT_TRUE(Sync());
    EXPECT_EQ(server->dataRequests.back(), std::vector<std::string>{"StageData"});
}

TEST_F(BalanceTablesTest, AnUnreadableFileDropsItsHash) {
    ASSERT_TRUE(Sync());
    // The old manager could answer from memory. A new one has to read the file that is overwritten
    // below.
    root->RemoveManager(tables);
    Frames(1);
    tables = root->CreateManager<BalanceDataManager>(171, false);  // no memory copy
    ASSERT_TRUE(engine::Device::Current()->Folder().WriteFile("BalanceData/StageData", "garbage"));
    EXPECT_EQ(tables->LoadBalanceData("StageData"), std::nullopt);
    // The server's table has not changed, so the new request shows that the failed load also
    // dropped the recorded hash.
    ASSERT_TRUE(Sync());
    EXPECT_EQ(server->dataRequests.back(), std::vector<std::string>{"StageData"});
    EXPECT_EQ(tables->LoadBalanceData("StageData"), server->tables["StageData"].second);
}

TEST_F(BalanceTablesTest, NamesThatAreNotPlainFileNamesNeverTouchTheDisk) {
    // Seen from the BalanceData folder this name points one level up, to folder_ / "escape". The
    // sync skips it and still succeeds.
    server->tables["../escape"] = {"h1", R"({"datas":[]})"};
    ASSERT_TRUE(Sync());
    EXPECT_FALSE(std::filesystem::exists(folder_ / "escape"));
    EXPECT_EQ(tables->GetBalanceHash("../escape"), "");
    EXPECT_EQ(tables->LoadBalanceData("../settings.json"), std::nullopt);
    EXPECT_FALSE(BalanceDataManager::IsPlainFileName(".."));
    EXPECT_TRUE(BalanceDataManager::IsPlainFileName("StageData"));
}

TEST_F(BalanceTablesTest, AFailedDownloadLeavesTheOutdatedTablesDeleted) {
    ASSERT_TRUE(Sync());
    server->tables["StageData"].first = "h2";
    server->failData = true;
    EXPECT_FALSE(Sync());
    // The h1 copy is removed before the download is attempted, so a failure leaves no table rather
    // than an outdated one. BalanceData, whose hash still matched, is untouched.
    EXPECT_EQ(tables->LoadBalanceData("StageData"), std::nullopt);
    EXPECT_TRUE(tables->LoadBalanceData("BalanceData").has_value());
}

TEST_F(BalanceTablesTest, BalanceValuesPreferTheServerCopyAndReadZeroWhenAbsent) {
    ASSERT_TRUE(Sync());
    tables->InitializeAsync().Forget();
    Frames(2);
    auto* values = root->CreateManager<BalanceValueManager>(172, false);
    values->InitializeAsync().Forget();
    Frames(1);
    EXPECT_EQ(values->GetValue(13), 7.0f);
    // The packed table does hold id 23, as the next test shows. Its absence here means the
    // server's table replaces the packed one as a whole and is not merged over it.
    EXPECT_FALSE(values->HasData(23));
    EXPECT_EQ(values->GetValue(23), 0.0f);
    values->ParseBalanceData(R"({"nothing":1})");
    EXPECT_EQ(values->GetValue(13), 7.0f);  // a text without rows keeps what was read
    values->ParseBalanceData(R"({"datas":[{"id":1,"name":"a","value":1},{"id":1,"name":"b","value":2}]})");
    // Both rows have id 1 and the first one wins, so the value is 1. The second row can still be
    // reached by its name and gives 2.
    EXPECT_EQ(values->GetValue(1), 1.0f);
    EXPECT_EQ(values->GetValueByName("b"), 2.0f);
}

TEST_F(BalanceTablesTest, PackedBalanceValuesCoverTheIdsCallersRead) {
    // Nothing is synced in this test, so the values can only come from the packed table.
    auto* values = root->CreateManager<BalanceValueManager>(172, false);
    values->InitializeAsync().Forget();
    Frames(1);
    for (int id : {1, 2, 3, 4, 5, 6, 7, 9, 11, 13, 14, 15, 19, 20, 21, 22, 23, 26})
        EXPECT_TRUE(values->HasData(id)) << id;
    EXPECT_EQ(values->GetValue(23), 3.0f);
}

}  // namespace
}  // namespace cb
