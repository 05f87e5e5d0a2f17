// The chip badges as the chip manager's own signals drive them.
#include "lobby/badges/red_dot_manager.h"
#include "meta/chips/chips_fixture.h"

namespace cb::testing {
namespace {

constexpr int32_t kAttackFlat = 50303;

class ChipBadgesTest : public ChipsTest {
protected:
    ChipBadgesTest() {
        dots = root->CreateManager<RedDotManager>(355, false);
        auto init = dots->InitializeAsync();
        RunUntilDone(init);
        dots->BuildTreeForTest(nullptr);
    }

    RedDotManager* dots = nullptr;
};

// A chip that fills a free socket lights the chip tab; once the badges are cleaned up, the chip
// manager's signals no longer reach them.
TEST_F(ChipBadgesTest, AFreeSocketLightsTheChipTabUntilTheBadgesAreCleanedUp) {
    Give(kAttackFlat);
    EXPECT_TRUE(dots->IsRedDotActive("Lobby.Character.ChipTab"));

    dots->Cleanup();
    dots->BuildTreeForTest(nullptr);
    Give(kAttackFlat);
    EXPECT_FALSE(dots->IsRedDotActive("Lobby.Character.ChipTab"));
}

}  // namespace
}  // namespace cb::testing
