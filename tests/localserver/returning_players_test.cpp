// The server's returning players: the absence that opens a window, its end at 00:00 UTC seven days
// on, the window repeated at every login until then, one window per account, and the development
// control that opens another.
#include <gtest/gtest.h>

#include "localserver/families/returning_players.h"
#include "localserver/local_controls.h"
#include "localserver/local_database.h"
#include "localserver/local_endpoints.h"

namespace cb::local {
namespace {

// Plays one account's logins in order of time, handing ReturningAtLogin the previous login and the
// present moment, so the test picks both. The calls share one in-memory database, and later
// answers depend on what earlier ones left there, so their order matters.
class ReturningPlayersTest : public ::testing::Test {
protected:
    ReturningPlayersTest() {
        for (const std::string& schema : LocalEndpoints::Schemas()) db.Execute(schema);
    }
    static engine::DateTime At(int day, int hour = 10) {
        return engine::DateTime::Make(2030, 3, day, hour, 0, 0);
    }
    static std::string Iso(engine::DateTime time) { return IsoText(time); }
    LocalDatabase db{":memory:"};
};

TEST_F(ReturningPlayersTest, AnAbsenceOfTwoWeeksOpensAWindowRepeatedUntilItsEnd) {
    EXPECT_FALSE(ReturningAtLogin(db, "new", "", At(1)).returned) << "a new account never returns";
    EXPECT_FALSE(ReturningAtLogin(db, "a", Iso(At(1)), At(14, 9)).returned) << "13 days and 23 hours";

    const ReturningState back = ReturningAtLogin(db, "a", Iso(At(1)), At(15, 11));
    ASSERT_TRUE(back.returned);
    EXPECT_EQ(back.expiresAt, Iso(engine::DateTime::Make(2030, 3, 22))) << "00:00 UTC, seven days on";
    // The last login is only six days back here, so the window comes from what the login on the
    // 15th stored, not from a new absence.
    EXPECT_EQ(ReturningAtLogin(db, "a", Iso(At(15, 11)), At(21, 23)).expiresAt, back.expiresAt)
        << "every login of the window carries it";
    // The end is exclusive: a login at exactly 00:00 on the 22nd is already outside.
    const ReturningState after = ReturningAtLogin(db, "a", Iso(At(21)), engine::DateTime::Make(2030, 3, 22));
    EXPECT_FALSE(after.returned);
    EXPECT_EQ(after.expiresAt, "");
    EXPECT_FALSE(ReturningAtLogin(db, "a", Iso(At(1)), engine::DateTime::Make(2030, 4, 20)).returned)
        << "one window per account";

    // Days count from midnight of the opening day: 20 April 08:00 plus 3 gives 23 April 00:00.
    OpenReturningWindow(db, "a", 3, engine::DateTime::Make(2030, 4, 20, 8));
    EXPECT_EQ(ReturningAtLogin(db, "a", Iso(At(21)), engine::DateTime::Make(2030, 4, 20, 9)).expiresAt,
              Iso(engine::DateTime::Make(2030, 4, 23)))
        << "the development control opens another";

    // Account "b" has had no window yet; its absence of 3 days and 1 hour passes only under the
    // lowered setting.
    LocalControls::SetInt(db, LocalControls::kReturningAbsenceDays, 3);
    EXPECT_TRUE(ReturningAtLogin(db, "b", Iso(At(1)), At(4, 11)).returned) << "the absence is a control";
}

}  // namespace
}  // namespace cb::local
