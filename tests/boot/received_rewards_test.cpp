// The settings screen's grants (a mail, all mail, a coupon) handed to the wallet: a grant of
// nothing is settled, and one that finds no wallet stays written down for the next launch.
#include "boot/screens/received_rewards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/device/device.h"
#include "player/currency/pending_grants.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

TEST(ReceivedRewardsTest, AGrantThatFindsNoWalletIsAskedAgainAndOneOfNothingIsNot) {
    const testing::ScratchFolder folder("received-rewards", testing::ScratchFolder::Made::Later);
    std::string error;
    auto device = engine::Device::Open(folder.String(), &error);
    ASSERT_TRUE(device) << error;
    const std::string items = PendingGrants::BeginReceiveMail("7");
    const std::string nothing = PendingGrants::BeginUseCoupon("NOPE");

    EXPECT_TRUE(GrantedRewards::Apply({RewardItem{"Gold", 100, ""}}, items).Empty()) << "no wallet";
    EXPECT_TRUE(GrantedRewards::Apply({}, nothing).Empty());
    const std::vector<PendingGrants::Request> left = PendingGrants::All();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].requestId, items);
    device.reset();
}

}  // namespace
}  // namespace cb::testing
