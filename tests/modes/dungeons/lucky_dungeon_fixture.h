// A lucky dungeon manager on the real wallet and save service, on the server clock.
#pragma once
#include "modes/lucky_dungeon/lucky_dungeon_manager.h"
#include "player/player_fixture.h"

namespace cb::testing {

using C = ECurrencyType;

// A fixed instant well away from UTC midnight, so a test stays within one server day until it
// calls NextDay.
inline const engine::DateTime kNoon = engine::DateTime::FromUnixSeconds(1790000000);  // 2026-09-21 14:13 UTC
inline constexpr C kBox = C::lucky_special_6;

class LuckyDungeonTest : public PlayerTest {
protected:
    LuckyDungeonTest() {
        // The account kind and the clock are set before StartUp, so start-up and the manager's
        // initialization already see them.
        server->newAccount = true;
        clock->ApplyServerTime(kNoon);
        StartUp();
        lucky = engine::Ref<LuckyDungeonManager>(root->CreateManager<LuckyDungeonManager>(336, false));
        auto init = lucky->InitializeAsync();
        RunUntilDone(init);
        EXPECT_TRUE(init.Succeeded());
    }
    void NextDay() { clock->ApplyServerTime(clock->NowUnscaled() + engine::TimeSpan::FromDays(1)); }
    // Only stage 5006 gets a box here, so any other stage, such as 5001, has none.
    void UseGroup(std::vector<LuckyDungeonSpecialBoxGroupDataData> rows) {
        lucky->Data()->UseTables({{5006, kBox}}, rows);
    }

    engine::Ref<LuckyDungeonManager> lucky;
};

}  // namespace cb::testing
