// The duel mode's warning before a purchase: skipped for the rest of the server's UTC day once the
// player chose so, and asked again on the next date.
#include <gtest/gtest.h>

#include "core/time/server_time_manager.h"
#include "engine/device/device.h"
#include "engine/device/key_value_store.h"
#include "modes/vanguard/screens/vanguard_hint_popup.h"
#include "player/player_fixture.h"
#include "support/scratch_folder.h"

namespace cb::testing {
namespace {

class VanguardHintSkip : public PlayerTest {
protected:
    VanguardHintSkip() {
        std::string error;
        device_ = engine::Device::Open(folder_.String(), &error);
    }
    ~VanguardHintSkip() override {
        app_.reset();
        device_.reset();
    }

    ScratchFolder folder_{"vanguard_hint", ScratchFolder::Made::Later};
    std::unique_ptr<engine::Device> device_;
};

TEST_F(VanguardHintSkip, ASkipChosenTodayHoldsUntilTheServersDateMoves) {
    engine::KeyValueStore* store = engine::Device::CurrentSettings();
    ASSERT_NE(store, nullptr);
    clock->ApplyServerTime(engine::DateTime::Make(2027, 1, 5, 23, 30));
    store->SetString(std::string(VanguardHintPopup::SkipDateKey), "2027-01-05");
    int confirmed = 0;
    VanguardHintPopup::Confirm("buy?", [&confirmed] { ++confirmed; }, std::nullopt);
    EXPECT_EQ(confirmed, 1) << "skipped today: the purchase goes on at once";

    clock->ApplyServerTime(engine::DateTime::Make(2027, 1, 6, 0, 10));
    EXPECT_FALSE(VanguardHintPopup::IsSkippedToday());
    VanguardHintPopup::Confirm("buy?", [&confirmed] { ++confirmed; }, std::nullopt);
    EXPECT_EQ(confirmed, 1) << "a new server date asks again";
}

}  // namespace
}  // namespace cb::testing
