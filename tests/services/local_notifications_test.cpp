/*
 * Drives the local notification manager against the desktop notification service and reads back
 * what that service then holds as pending. A subclass lets each test set by hand whether the
 * server clock counts as synchronised, because the scheduling on exit does nothing without it. The
 * tests go through leaving and returning, the switch in the device settings, the rows that fire by
 * hour and the table those rows come from. The service is reached through engine::OutsideWorld and
 * keeps its list between calls, so the order of calls inside a test matters.
 */
#include <gtest/gtest.h>

#include "engine/device/outside_world.h"
#include "player/currency/currency_manager.h"
#include "player/currency/currency_type.h"
#include "services/notifications/local_push_notification_manager.h"
#include "services_fixture.h"

namespace cb {
namespace {

// The server clock as the test says it stands.
class NotificationsUnderTest : public LocalPushNotificationManager {
public:
    // Starts false, so a test that expects the exit call to do anything sets it first.
    bool synced = false;

private:
    bool IsServerClockSynced() const override { return synced; }
};

class LocalNotificationsTest : public testing::ServicesTest {
protected:
    LocalNotificationsTest() {
        // The initialisation is not awaited; the two frames that follow give it time to run before
        // the test body begins.
        notes = root_->CreateManager<NotificationsUnderTest>(350, false);
        notes->InitializeAsync().Forget();
        Frames(2);
    }
    engine::DesktopLocalNotifications& service() {
        return dynamic_cast<engine::DesktopLocalNotifications&>(engine::OutsideWorld::Notifications());
    }
    // Seconds from now to each pending notification, in order.
    std::vector<double> PendingInSeconds(engine::DateTime from) {
        // The offsets are relative to the caller's moment, which is therefore taken before
        // scheduling; the time spent in between is absorbed by the tolerance of the comparison.
        std::vector<double> out;
        for (const auto& p : service().Pending())
            out.push_back((p.notification.fireTime - from).TotalSeconds());
        return out;
    }

    NotificationsUnderTest* notes = nullptr;
};

TEST_F(LocalNotificationsTest, NothingHappensBeforeTheServerClockSynchronises) {
    notes->ScheduleComebackNotification();
    ASSERT_EQ(service().Pending().size(), 1u);
    // One entry is already pending, so both mistakes would show: cancelling before looking at the
    // clock would leave 0, and scheduling regardless would leave more than 1.
    notes->ScheduleDynamicNotificationsOnAppExit();
    EXPECT_EQ(service().Pending().size(), 1u);  // neither removed nor added
}

TEST_F(LocalNotificationsTest, LeavingSchedulesStaminaAndComebackAndReturningRemovesThem) {
    notes->synced = true;
    auto* wallet = root_->CreateManager<CurrencyManager>(295, false);
    // Three points below the maximum make the expected wait three recovery periods: at 300 s a
    // point, for example, 900 s.
    wallet->SetCurrency(ECurrencyType::Stamina, wallet->MaxStamina() - 3);
    ASSERT_TRUE(notes->_isStaminaRecoveryTimeCached);
    int perStamina = notes->_cachedRecoveryTimePerStaminaSeconds;
    EXPECT_GE(perStamina, 1);

    engine::DateTime before = LocalPushNotificationManager::UtcNow();
    notes->ScheduleDynamicNotificationsOnAppExit();
    std::vector<double> in = PendingInSeconds(before);
    ASSERT_EQ(in.size(), 2u);  // no patrol runs, so no patrol notification
    EXPECT_NEAR(in[0], 3.0 * perStamina, 2);
    EXPECT_NEAR(in[1], 24 * 3600, 2);
    EXPECT_EQ(service().Pending()[0].channel, LocalPushNotificationManager::kDynamicChannel);
    EXPECT_EQ(service().Pending()[0].notification.smallIcon, "icon_0");

    notes->CancelDynamicNotifications();
    EXPECT_TRUE(service().Pending().empty());
}

TEST_F(LocalNotificationsTest, SwitchedOffLeavingOnlyRemoves) {
    notes->synced = true;
    // Scheduled while notifications are still on, so the exit call has something to remove after
    // the switch goes to 0.
    notes->ScheduleComebackNotification();
    device_->Settings().SetInt(LocalPushNotificationManager::kEnabledKey, 0);
    notes->ScheduleDynamicNotificationsOnAppExit();
    EXPECT_TRUE(service().Pending().empty());
}

TEST_F(LocalNotificationsTest, FixedRowsFireAtTheirHourOfTheNextDay) {
    engine::DateTime now = LocalPushNotificationManager::UtcNow();
    // The last argument picks the meaning of the 20. At 15:00 on the 10th, true gives 20:00 on the
    // 11th, although 20:00 today is still ahead, and false gives 20 hours from now, 11:00 on the
    // 11th.
    notes->ScheduleNotification("daily", "Title", "Text", 20, true);
    notes->ScheduleNotification("later", "Title", "Text", 20, false);
    ASSERT_EQ(service().Pending().size(), 2u);
    EXPECT_EQ(service().Pending()[0].notification.fireTime, now.Date().AddDays(1).AddHours(20));
    EXPECT_NEAR((service().Pending()[1].notification.fireTime - now).TotalHours(), 20, 0.01);
    EXPECT_EQ(service().Pending()[0].channel, LocalPushNotificationManager::kDefaultChannel);

    PushNotificationDataSO table;
    EXPECT_FALSE(table.GetData("none"));
    EXPECT_TRUE(table.GetActiveData().empty());
    // Only GetActiveData() looks at isActive; GetData() still finds the inactive row "a" by its
    // id.
    table.dataList = {{.pushNoteID = "a", .isActive = false}, {.pushNoteID = "b", .isActive = true}};
    EXPECT_EQ(table.GetActiveData().size(), 1u);
    EXPECT_EQ(table.GetData("a")->pushNoteID, "a");
}

}  // namespace
}  // namespace cb
