// What the battle fixtures say when a service they reach for is not running.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "battle/flow/stage/stage_manager.h"
#include "support/running_manager.h"

namespace cb {
namespace {

TEST(RunningManagerTest, AMissingManagerIsNamedAsWritten) {
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(testing::RunningManager<StageManager>(), nullptr),
                            "no StageManager is running");
}

}  // namespace
}  // namespace cb
