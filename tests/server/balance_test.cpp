/*
 * Checks how the client finds out which balance tables are outdated, by comparing the server's
 * hashes with those in the device settings, and how it fetches the tables by name.
 */
#include "server_fixture.h"

namespace cb::testing {
namespace {

using BalanceTest = ServerTest;

TEST_F(BalanceTest, OutdatedTablesAreFetchedInBatchesAndMergedInOrder) {
    ServerManager* manager = Launch();
    auto hashes = Await(manager->GetBalanceHashAsync());
    ASSERT_TRUE(hashes && hashes->data);
    ASSERT_FALSE(hashes->data->empty());
    std::vector<std::string> outdated = manager->GetUpdateRequiredTables(*hashes->data);
    EXPECT_EQ(outdated.size(), hashes->data->size()) << "nothing is stored yet";

    const BalanceHashData& first = hashes->data->front();
    // Storing the server's hash under this key marks the table as current, so exactly one name
    // drops out of the list.
    device_->Settings().SetString("balance_" + first.tableName, first.hash);
    EXPECT_EQ(manager->GetUpdateRequiredTables(*hashes->data).size(), hashes->data->size() - 1);

    // More than one batch of ten: the unknown names simply bring nothing back.
    std::vector<std::string> names = outdated;
    while (names.size() < 12) names.push_back("NoSuchTable" + std::to_string(names.size()));
    auto tables = Await(manager->GetBalanceDataAsync(names));
    ASSERT_TRUE(tables && tables->data);
    EXPECT_FALSE(tables->hasError);
    // The unknown names are left out without an error, and the first table returned matches the
    // first name asked for.
    ASSERT_EQ(tables->data->size(), outdated.size());
    EXPECT_EQ(tables->data->front().balance_name, outdated.front());
    EXPECT_NE(tables->data->front().jsonData.find("datas"), std::string::npos);
}

TEST_F(BalanceTest, NoNamesSendsNothing) {
    ServerManager* manager = Launch();
    // Counted after Launch(), whose own requests would otherwise blur the comparison.
    int before = server_->RequestCount();
    auto none = Await(manager->GetBalanceDataAsync({}));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->hasError);
    EXPECT_EQ(server_->RequestCount(), before);
}

}  // namespace
}  // namespace cb::testing
